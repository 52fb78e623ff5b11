#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace x58316_menu
{
// One command's entry: its display text, its category and its default key
// press (key code 0 for none).
struct CommandTableEntry
{
    juce::String text;
    juce::String category;
    int keyCode = 0;
    juce::ModifierKeys modifiers;
};

// The entry of a command (1 to 37); an empty entry for any other number.
// The table is filled on the first call, with the localised texts as they
// are then, and is never refreshed: the texts must be loaded before.
const CommandTableEntry& getCommandTableEntry(int commandId);

// The text key of a command's display text; empty for command 37, whose
// text is fixed, and for numbers outside 1 to 37.
juce::String getCommandTextKey(int commandId);
} // namespace x58316_menu

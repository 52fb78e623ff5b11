#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// The program's dialogs share two widget styles. Message thread only.

// Labels: 15 points in the registry's typeface, centred left, not editable,
// black text on a transparent editor when edited text is shown.
void styleDialogLabel(juce::Label& label);

// Drop-down lists: no typing, text centred left, empty while nothing is
// chosen, "(no choices)" (translated) without items.
void styleDialogList(juce::ComboBox& list);
} // namespace ui

/*
 * Holds each command's text key, category and default key in a fixed array. On first use it is
 * turned into entries indexed by command number, with localised texts and JUCE modifier keys.
 * getCommandTableEntry reads the built table. getCommandTextKey reads the definitions directly by
 * position, so the rows must follow the enum order.
 */
#include "menu/CommandTable.h"

#include <array>

#include "menu/CommandIds.h"
#include "ui/CDWXResource.h"

namespace x58316_menu
{
namespace
{
// noKey is 0, so a definition without a key has both key and modifiers at zero.
enum Keys
{
    noKey,
    command,      // the command modifier (Ctrl here)
    shiftCommand, // Shift and the command modifier
};

struct CommandDefinition
{
    int id;
    const char* textKey;
    const char* category;
    // 0 means no default key press; getCommandInfo skips adding one.
    char key;
    Keys modifiers;
};

// Row i must hold command i + 1. findDefinition indexes by position, while buildTable indexes by
// definition.id, so a misplaced row would give getCommandTextKey another command's key.
const CommandDefinition definitions[] = {
    { fileNew, "MenuFileNew", "File", 'n', command },
    { fileOpen, "MenuFileOpen", "File", 'o', command },
    { fileSave, "MenuFileSave", "File", 's', command },
    { fileSaveAs, "MenuFileSaveAs", "File", 's', shiftCommand },
    { fileLoadProgram, "MenuFileLoadProgram", "File", 0, noKey },
    { fileSaveProgram, "MenuFileSaveProgram", "File", 0, noKey },
    { fileLoadTuning, "MenuFileLoadTuning", "File", 0, noKey },
    { fileSaveTuning, "MenuFileSaveTuning", "File", 0, noKey },
    { fileImportTuningWindow, "MenuFileImportTuningWindow", "File", 0, noKey },
    { fileImportTuning, "MenuFileImportTuning", "File", 0, noKey },
    { fileImportTuningMap, "MenuFileImportTuningMap", "File", 0, noKey },
    { fileExportTuning, "MenuFileExportTuning", "File", 0, noKey },
    { fileImportPresetFile, "MenuFileImportPresetFile", "File", 0, noKey },
    { fileImportVoicingEditorFile, "MenuFileImportVoicingEditorFile", "File", 0, noKey },
    { fileSavePreset, "MenuFileSavePreset", "File", 0, noKey },
    { fileExit, "MenuFileExit", "File", 'q', command },
    { fileTuningTemplate, "MenuFileTuningTemplate", "File", 0, noKey },
    { editUndo, "MenuEditUndo", "Edit", 'z', command },
    { editRedo, "MenuEditRedo", "Edit", 'z', shiftCommand },
    { editCut, "MenuEditCut", "Edit", 'x', command },
    { editCopy, "MenuEditCopy", "Edit", 'c', command },
    { editPaste, "MenuEditPaste", "Edit", 'v', command },
    { editClear, "MenuEditClear", "Edit", 0, noKey },
    { editProgramName, "MenuEditProgramName", "Edit", 0, noKey },
    { editProgramTuning, "MenuEditProgramTuning", "Edit", 0, noKey },
    { midiReceiveLibrary, "MenuMidiReceiveLibrary", "MIDI", 'l', command },
    { midiWriteLibrary, "MenuMidiWriteLibrary", "MIDI", 't', command },
    { midiReceiveProgram, "MenuMidiReceiveProgram", "MIDI", 0, noKey },
    { midiWriteProgram, "MenuMidiWriteProgram", "MIDI", 0, noKey },
    { midiReceiveTuning, "MenuMidiReceiveTuning", "MIDI", 0, noKey },
    { midiWriteTuning, "MenuMidiWriteTuning", "MIDI", 0, noKey },
    { midiTransCurrentTuning, "MenuMidiTransCurrentTuning", "MIDI", 0, noKey },
    { optionPreferences, "MenuOptionPreferences", "Option", ',', command },
    { optionOpenPresetWindow, "MenuOptionOpenPresetWindow", "Option", 'p', command },
    { optionAbout, "MenuOptionAbout", "Option", 0, noKey },
    { optionInit, "MenuOptionInit", "Option", 0, noKey },
    { openDebugWindow, nullptr, "Option", 0, noKey },
};

// Checks only the number of rows, not their order.
static_assert(std::size(definitions) == lastCommandId, "one definition per command");

// The debug window's text is fixed English and is not looked up in CDWXResource.
const char* const debugWindowText = "Open Debug Window";

const CommandDefinition* findDefinition(int commandId)
{
    if (commandId < firstCommandId || commandId > lastCommandId)
        return nullptr;
    // For example, fileSave (3) gives definitions[2].
    return &definitions[commandId - firstCommandId];
}

using Table = std::array<CommandTableEntry, lastCommandId + 1>;

Table buildTable()
{
    // The loop never fills slot 0, which serves as the entry returned for unknown numbers.
    Table table;
    for (const auto& definition : definitions)
    {
        auto& entry = table[(size_t) definition.id];
        // Texts are read from CDWXResource when the table is first built, so later text changes
        // are not picked up.
        entry.text = definition.textKey != nullptr ? CDWXResource::getString(definition.textKey)
                                                   : juce::String(debugWindowText);
        entry.category = definition.category;
        entry.keyCode = (int) definition.key;
        // With noKey, entry.modifiers keeps the value it was constructed with.
        if (definition.modifiers == command)
            entry.modifiers = juce::ModifierKeys(juce::ModifierKeys::commandModifier);
        else if (definition.modifiers == shiftCommand)
            entry.modifiers = juce::ModifierKeys(juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
    }
    return table;
}
} // namespace

const CommandTableEntry& getCommandTableEntry(int commandId)
{
    // Built once, on the first call.
    static const Table table = buildTable();
    const bool known = commandId >= firstCommandId && commandId <= lastCommandId;
    // Unknown numbers map to slot 0 instead of indexing outside the array.
    return table[known ? (size_t) commandId : 0];
}

juce::String getCommandTextKey(int commandId)
{
    const auto* definition = findDefinition(commandId);
    // Returns an empty string for unknown numbers and for openDebugWindow, which has no text key.
    return definition != nullptr && definition->textKey != nullptr ? juce::String(definition->textKey)
                                                                   : juce::String();
}
} // namespace x58316_menu

/*
 * Each operation builds a fresh PrivatePasteboard over the folder and always passes the same type,
 * programDataType. write, hasProgramData and read therefore all work on one item, and the object
 * itself keeps only the folder.
 */
#include "ui/CDWXClipboard.h"

#include "platform/PrivatePasteboard.h"
#include "preferences/PreferencesData.h"

const juce::String CDWXClipboard::programDataType("x58316_ProgramData");

juce::File CDWXClipboard::getPasteboardFolder()
{
    return x58316_preferences::PreferencesData::getPreferencesFolder().getChildFile("Pasteboard");
}

// Delegates to the folder constructor with the preferences-folder location.
CDWXClipboard::CDWXClipboard() : CDWXClipboard(getPasteboardFolder()) {}

CDWXClipboard::CDWXClipboard(juce::File pasteboardFolder) : folder(std::move(pasteboardFolder)) {}

CDWXClipboard::~CDWXClipboard() = default;

bool CDWXClipboard::write(const juce::MemoryBlock& bytes, file::WriteError* error)
{
    return platform::PrivatePasteboard(folder).write(programDataType, bytes, error);
}

bool CDWXClipboard::hasProgramData() const
{
    return platform::PrivatePasteboard(folder).hasItem(programDataType);
}

bool CDWXClipboard::read(juce::MemoryBlock& bytes) const
{
    return platform::PrivatePasteboard(folder).read(programDataType, bytes);
}

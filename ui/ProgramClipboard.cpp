/*
 * Copying serialises one library program taken from the data centre and writes the resulting block
 * to the clipboard. Pasting reads the clipboard's bytes, checks that they form a program container
 * with an image section of the right size, and deserialises them into a fresh program. It then
 * hands that program to the application undo manager as a set-program action. The overloads
 * without a clipboard argument make a local clipboard and forward to the others.
 */
#include "ui/ProgramClipboard.h"

#include "application/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/DeserializeResult.h"
#include "data/LibraryData.h"
#include "data/ProgramDataSerializer.h"
#include "data/SerializedSectionData.h"
#include "data/SetProgramDataAction.h"

namespace x58316_ui
{
namespace
{
bool isLibraryProgramIndex(int index)
{
    // The upper bound is exclusive, so an index equal to numPrograms fails.
    return index >= 0 && index < x58316_data::LibraryData::numPrograms;
}

// The deserialiser accepts a program container without an image section
// (it leaves the initial program); the clipboard only takes whole programs.
bool isWholeProgramContainer(const data::SerializedData& serialized)
{
    data::SerializedSectionDataReader reader(serialized);
    if (!reader.read() || reader.getIdentifier() != x58316_data::programContainerIdentifier)
        return false;
    // Only the first image section decides: if its size differs from imageSize, the container is
    // rejected even when a later image section would fit.
    for (const auto& section : reader.getSections())
        if (section.identifier == x58316_data::programImageSectionIdentifier)
            return section.data.getSize() == (size_t) x58316_data::ProgramData::imageSize;
    return false;
}
} // namespace

bool copyProgramToClipboard(int programIndex, CDWXClipboard& clipboard, file::WriteError* error)
{
    if (!isLibraryProgramIndex(programIndex))
        return false;
    const auto& program = x58316_data::DataCenter::getInstance()->getLibraryData().getProgramData(programIndex);
    return clipboard.write(program.serialize().getBlock(), error);
}

bool copyProgramToClipboard(int programIndex, file::WriteError* error)
{
    CDWXClipboard clipboard;
    return copyProgramToClipboard(programIndex, clipboard, error);
}

bool decodeClipboardProgram(const juce::MemoryBlock& bytes, x58316_data::ProgramData& program)
{
    const data::SerializedData serialized(bytes);
    if (!isWholeProgramContainer(serialized))
        return false;

    // Decoding goes into a fresh program, so a failed read never touches the caller's program, and
    // the hash is refreshed before the copy is handed out.
    x58316_data::ProgramData decoded;
    if (x58316_data::ProgramDataDeserializer(decoded).deserialize(serialized) != x58316_data::DeserializeResult::success)
        return false;
    decoded.updateHash();
    program = decoded;
    return true;
}

bool pasteProgramFromClipboard(int programIndex, const CDWXClipboard& clipboard)
{
    if (!isLibraryProgramIndex(programIndex))
        return false;

    juce::MemoryBlock bytes;
    x58316_data::ProgramData pasted;
    if (!clipboard.read(bytes) || !decodeClipboardProgram(bytes, pasted))
        return false;

    auto* undoManager = application::ApplicationUndoManager::getInstance();
    undoManager->beginNewTransaction("PasteProgramData");
    // The paste succeeds only as far as perform reports success for the action.
    return undoManager->perform(new x58316_action::SetProgramDataAction(programIndex, pasted));
}

bool pasteProgramFromClipboard(int programIndex)
{
    const CDWXClipboard clipboard;
    return pasteProgramFromClipboard(programIndex, clipboard);
}
} // namespace x58316_ui

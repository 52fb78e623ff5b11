#include "platform/PrivatePasteboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file/FileReplacement.h"
#include "platform/ClipboardOwner.h"
#include "platform/OutsideText.h"
#include "platform/RegularFileReading.h"

namespace platform
{
namespace
{
// The item file: a signature, then the type, the marker and the bytes, each
// as a little-endian 32-bit length followed by that many bytes.
constexpr char signature[8] = { 'S', 'Z', 'O', 'P', 'B', 'D', '0', '1' };
constexpr uint32_t maximumTextBytes = 1024;
constexpr juce::int64 maximumFileSize =
    (juce::int64) (sizeof(signature) + 3 * sizeof(uint32_t) + 2 * maximumTextBytes + PrivatePasteboard::maximumBlockSize);

void appendField(juce::MemoryOutputStream& out, const void* data, size_t size)
{
    out.writeInt((int) size);
    out.write(data, size);
}

// Reads one length-prefixed field; false when the length runs past the end
// or past limit.
bool readField(juce::MemoryInputStream& in, juce::MemoryBlock& field, size_t limit)
{
    if (in.getNumBytesRemaining() < 4)
        return false;
    const auto size = (uint32_t) in.readInt();
    if (size > limit || (juce::int64) size > in.getNumBytesRemaining())
        return false;
    field.setSize(size);
    return size == 0 || in.read(field.getData(), (int) size) == (int) size;
}

juce::String textOf(const juce::MemoryBlock& block)
{
    return textFromOutsideBytes(static_cast<const char*>(block.getData()), block.getSize());
}
} // namespace

const juce::String PrivatePasteboard::itemFileName("Pasteboard.bin");

PrivatePasteboard::PrivatePasteboard(juce::File folderToUse) : folder(std::move(folderToUse)) {}

bool PrivatePasteboard::write(const juce::String& type, const juce::MemoryBlock& bytes, file::WriteError* error)
{
    const auto fail = [error](file::WriteError code) {
        if (error != nullptr)
            *error = code;
        return false;
    };

    // A new marker for every write: an older copy of ours that a clipboard
    // manager may still hold must not reveal this item.
    const auto marker = type + " " + juce::Uuid().toDashedString();

    // Whatever happens below, the item copied before can no longer be pasted:
    // the user did not just copy it. Where its file cannot be touched, a
    // marker that names no stored item hides it.
    if (!discardStoredItem())
        putMarkerOnClipboard(marker);

    if (bytes.getSize() > maximumBlockSize || type.getNumBytesAsUTF8() > maximumTextBytes)
        return fail(file::WriteError::writeData);

    juce::MemoryOutputStream content;
    content.write(signature, sizeof(signature));
    appendField(content, type.toRawUTF8(), type.getNumBytesAsUTF8());
    appendField(content, marker.toRawUTF8(), marker.getNumBytesAsUTF8());
    appendField(content, bytes.getData(), bytes.getSize());

    if (!folder.createDirectory())
        return fail(file::WriteError::openFile);
    // What the user copied is nobody else's to read.
    const auto result = file::replacePrivateFileContents(folder.getChildFile(itemFileName), content.getMemoryBlock());
    if (result != file::WriteError::noError)
        return fail(result);

    putMarkerOnClipboard(marker);
    if (error != nullptr)
        *error = file::WriteError::noError;
    return true;
}

bool PrivatePasteboard::hasItem(const juce::String& type) const
{
    Item item;
    return readItem(item) && item.type == type && isStillOnClipboard(item.marker);
}

bool PrivatePasteboard::read(const juce::String& type, juce::MemoryBlock& bytes) const
{
    Item item;
    if (!readItem(item) || item.type != type || !isStillOnClipboard(item.marker))
        return false;
    bytes = std::move(item.bytes);
    return true;
}

juce::String PrivatePasteboard::getStoredMarker() const
{
    Item item;
    return readItem(item) ? item.marker : juce::String();
}

bool PrivatePasteboard::readItem(Item& item) const
{
    const auto file = folder.getChildFile(itemFileName);
    juce::MemoryBlock content;
    if (!readRegularFile(file, (size_t) maximumFileSize, content))
        return false;

    juce::MemoryInputStream in(content, false);
    char readSignature[sizeof(signature)] = {};
    if (in.read(readSignature, sizeof(readSignature)) != (int) sizeof(readSignature)
        || std::memcmp(readSignature, signature, sizeof(signature)) != 0)
        return false;

    juce::MemoryBlock type, marker, bytes;
    if (!readField(in, type, maximumTextBytes) || !readField(in, marker, maximumTextBytes)
        || !readField(in, bytes, maximumBlockSize) || in.getNumBytesRemaining() != 0)
        return false;

    item.type = textOf(type);
    item.marker = textOf(marker);
    item.bytes = std::move(bytes);
    return item.marker.isNotEmpty();
}

bool PrivatePasteboard::discardStoredItem() const
{
    const auto path = folder.getChildFile(itemFileName).getFullPathName();
    if (::unlink(path.toRawUTF8()) == 0 || errno == ENOENT || errno == ENOTDIR || errno == EISDIR)
        return true;

    // A folder that cannot be written keeps its files; one of them that can
    // be written is emptied, which reads as no item. Never through a link,
    // and only a regular file.
    const int descriptor = ::open(path.toRawUTF8(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info {};
    const bool emptied = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(descriptor, 0) == 0;
    ::close(descriptor);
    return emptied;
}

void PrivatePasteboard::putMarkerOnClipboard(const juce::String& marker)
{
    juce::SystemClipboard::copyTextToClipboard(marker);
    // Asking for the clipboard's text is a round trip to the display server,
    // which sends the claim on the clipboard now rather than at some later
    // flush, when another program may have claimed it in between.
    juce::SystemClipboard::getTextFromClipboard();
}

bool PrivatePasteboard::isStillOnClipboard(const juce::String& marker)
{
    switch (getClipboardOwner())
    {
        case ClipboardOwner::nobody:
            return true;
        case ClipboardOwner::thisApplication:
            // Our own clipboard text, answered without asking anyone.
            return juce::SystemClipboard::getTextFromClipboard() == marker;
        case ClipboardOwner::anotherProgram:
            break;
    }
    return false;
}
} // namespace platform

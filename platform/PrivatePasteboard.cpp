#include "platform/PrivatePasteboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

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
    return juce::String::fromUTF8(static_cast<const char*>(block.getData()), (int) block.getSize());
}
} // namespace

const juce::String PrivatePasteboard::itemFileName("Pasteboard.bin");

PrivatePasteboard::PrivatePasteboard(juce::File folderToUse) : folder(std::move(folderToUse)) {}

bool PrivatePasteboard::write(const juce::String& type, const juce::MemoryBlock& bytes)
{
    if (bytes.getSize() > maximumBlockSize || type.getNumBytesAsUTF8() > maximumTextBytes)
        return false;

    // A new marker for every write: an older copy of ours that a clipboard
    // manager may still hold must not reveal this item.
    const auto marker = type + " " + juce::Uuid().toDashedString();

    juce::MemoryOutputStream content;
    content.write(signature, sizeof(signature));
    appendField(content, type.toRawUTF8(), type.getNumBytesAsUTF8());
    appendField(content, marker.toRawUTF8(), marker.getNumBytesAsUTF8());
    appendField(content, bytes.getData(), bytes.getSize());

    if (!folder.createDirectory())
        return false;
    const auto target = folder.getChildFile(itemFileName);
    const juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);
    if (!temporary.getFile().replaceWithData(content.getData(), content.getDataSize()))
        return false;

    // The marker goes out before the file is replaced: should the rename
    // fail, the clipboard names an item that is not stored, which reads as
    // no item, never as the previous one.
    juce::SystemClipboard::copyTextToClipboard(marker);
    // Asking for the clipboard's text is a round trip to the display server,
    // which sends the claim on the clipboard now rather than at some later
    // flush, when another program may have claimed it in between.
    juce::SystemClipboard::getTextFromClipboard();
    return temporary.overwriteTargetFileWithTemporary();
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

bool PrivatePasteboard::isStillOnClipboard(const juce::String& marker)
{
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    return text.isEmpty() || text == marker;
}
} // namespace platform

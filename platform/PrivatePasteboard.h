#pragma once

#include <juce_core/juce_core.h>

#include "file/WriteError.h"

namespace platform
{
// A pasteboard for data only this application understands, kept under a
// private type name. The data lives in a file of ours in the given folder, so
// it survives the application's restart; a marker text of ours goes on the
// system clipboard beside it. Reading gives the data back only while this
// application owns the system clipboard and it still holds that marker, or
// while nobody owns the clipboard (on X11 the clipboard empties when its
// owner quits and no clipboard manager keeps a copy). Anything another
// program puts on the clipboard afterwards, text or not, and any text another
// part of this application copies hides the data.
//
// One item at a time: writing any type replaces what was there before, and
// a write that fails leaves no earlier item to be read.
// Message thread only (the system clipboard is).
class PrivatePasteboard
{
public:
    explicit PrivatePasteboard(juce::File folder);

    // Larger blocks are neither written nor read back.
    static constexpr size_t maximumBlockSize = 4 * 1024 * 1024;

    // The file in the folder that holds the item; only this user may read it.
    static const juce::String itemFileName; // "Pasteboard.bin"

    // Puts bytes on the pasteboard under type, replacing whatever the
    // pasteboard and the system clipboard held before. False when the item
    // could not be stored: too large (writeData), or the folder cannot be
    // written (the file replacement's code); error, when given, receives the
    // code. The earlier item is discarded first, so after a failure nothing
    // can be read; the system clipboard is then left alone unless the earlier
    // item's file could be neither removed nor emptied, when a marker of no
    // item takes its place to hide it.
    bool write(const juce::String& type, const juce::MemoryBlock& bytes, file::WriteError* error = nullptr);

    // Whether an item of the type can be read.
    bool hasItem(const juce::String& type) const;

    // The bytes stored under type; false, leaving bytes alone, when there is
    // no such item or it is hidden or damaged.
    bool read(const juce::String& type, juce::MemoryBlock& bytes) const;

    // The marker text of the item now stored; empty when there is none.
    juce::String getStoredMarker() const;

private:
    struct Item
    {
        juce::String type;
        juce::String marker;
        juce::MemoryBlock bytes;
    };

    bool readItem(Item& item) const;
    // Removes the item file, or empties it where it cannot be removed; false
    // when an item file stays as it was.
    bool discardStoredItem() const;
    static void putMarkerOnClipboard(const juce::String& marker);
    static bool isStillOnClipboard(const juce::String& marker);

    juce::File folder;
};
} // namespace platform

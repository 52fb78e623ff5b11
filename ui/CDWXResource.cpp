/*
 * Loads the string table from the bundle resource LocalizableStrings.xml, parses it, and looks
 * texts up by tag name. The constructor reads the resource twice: once to learn its size and once
 * into the buffer. getString reaches the table through getInstance, which it calls under a lock.
 */
#include "ui/CDWXResource.h"

#include <mutex>

#include "data/SafeXmlParser.h"
#include "platform/BundleResources.h"

const juce::String CDWXResource::tableName { "LocalizableStrings" };
const juce::String CDWXResource::tableType { "xml" };
const juce::String CDWXResource::textAttribute { "Text" };

CDWXResource::CDWXResource()
{
    int size = 0;
    // This pass passes no buffer, so the call only reports the size: -1 when the file is missing
    // or too large, 0 when it is empty.
    readBundleResource(tableName, tableType, nullptr, 0, size);
    if (size <= 0)
        return;

    if (bufferSize < size)
    {
        buffer.malloc((size_t) size);
        bufferSize = size;
    }

    int sizeRead = 0;
    readBundleResource(tableName, tableType, buffer.get(), bufferSize, sizeRead);
    // The file may have changed between the two reads; only bytes that were
    // really read are used.
    const int usable = juce::jmin(size, sizeRead, bufferSize);
    if (usable <= 0)
        return;

    const auto text = juce::String::fromUTF8(buffer.get(), usable);
    // When parsing fails, root stays null and every lookup gives an empty string.
    root = data::parseXmlSafely(text);
}

CDWXResource::~CDWXResource() = default;

juce::String CDWXResource::getString(const juce::String& key)
{
    // Worker threads look texts up too; only the creation needs the lock.
    static std::mutex creationLock;
    CDWXResource* table = nullptr;
    {
        const std::lock_guard<std::mutex> lock(creationLock);
        // Only getInstance runs under the lock; the lookup itself runs outside it.
        table = getInstance();
    }
    return table->findText(key);
}

juce::String CDWXResource::findText(const juce::String& key) const
{
    if (root == nullptr)
        return {};

    // Tags are matched ignoring case, and the first match wins. A matching tag with no Text
    // attribute gives an empty string.
    for (const auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase(key))
            return child->getStringAttribute(textAttribute);

    return {};
}

void CDWXResource::readBundleResource(const juce::String& name, const juce::String& type, void* buffer,
                                      int bufferSize, int& resourceSize)
{
    // The size stays -1 until the file is found and its size is within range.
    resourceSize = -1;

    const auto file = platform::findBundleResource(name, type);
    if (!file.existsAsFile())
        return;

    const auto size = file.getSize();
    if (size < 0 || size > maximumResourceSize)
        return;

    resourceSize = (int) size;
    // An empty file or a missing buffer reports the size only, without opening the file.
    if (size == 0 || buffer == nullptr || bufferSize <= 0)
        return;

    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return;

    // A short read lowers resourceSize to the bytes actually read. For example, 300 of 500 gives
    // 300, and a failed read of -1 gives 0.
    const int toRead = juce::jmin(bufferSize, resourceSize);
    const int read = stream.read(buffer, toRead);
    if (read < toRead)
        resourceSize = juce::jmax(0, read);
}

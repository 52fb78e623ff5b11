#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <memory>

#include "application/Singleton.h"

// The localisation table: every text the user sees is looked up here by key.
// The table is the bundle resource "LocalizableStrings.xml"; each direct child
// of its root is one text, the tag being the key and the attribute "Text" the
// text. It is read once, when the instance is created (by the start-up
// sequence, or by the first getString). A missing or unreadable resource
// leaves the table empty: every key then gives the empty string.
class CDWXResource : public Singleton<CDWXResource>, public juce::DeletedAtShutdown
{
public:
    CDWXResource();
    ~CDWXResource() override;

    static const juce::String tableName; // "LocalizableStrings"
    static const juce::String tableType; // "xml"
    static const juce::String textAttribute; // "Text"

    // The text of the first child of the table's root whose tag equals key
    // ignoring case; empty when there is none or it has no "Text". Creates
    // the table on first use (message thread); once it exists, lookups from
    // other threads only read it.
    static juce::String getString(const juce::String& key);

    // Reads up to bufferSize bytes of the bundle resource name.type into
    // buffer (nothing when buffer is null) and reports the resource's whole
    // size in resourceSize (the bytes really read when the read comes up
    // short), or -1 when it is not found or is larger than
    // maximumResourceSize.
    static void readBundleResource(const juce::String& name, const juce::String& type, void* buffer,
                                   int bufferSize, int& resourceSize);

    // Larger resources are refused before any memory is reserved for them.
    static constexpr int maximumResourceSize = 16 * 1024 * 1024;

    bool isLoaded() const noexcept { return root != nullptr; }

private:
    juce::String findText(const juce::String& key) const;

    std::unique_ptr<juce::XmlElement> root;
    juce::HeapBlock<char> buffer;
    int bufferSize = 0;
};

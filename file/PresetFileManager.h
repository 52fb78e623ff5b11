#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <memory>

#include "application/Singleton.h"

namespace x58316_file
{
// The preset store: the folder "Preset Data" in the preferences folder,
// holding one stored preset file (".iqarnpreset") per preset and the index
// "PresetFileInformation.xml", whose root "solvarine_PresetInformation"
// lists them in import order as "Preset" elements with the texts "DataID"
// (indexedDataID: the preset file keeps the whole one) and "File" (a file
// name in the folder, never a path).
//
// Created during start-up; keeps the index in memory for the whole run and
// changes it only by importing, writing it to disk at once. Message thread
// only.
class PresetFileManager : public Singleton<PresetFileManager>, public juce::DeletedAtShutdown
{
public:
    static const juce::String folderName;     // "Preset Data"
    static const juce::String indexFileName;  // "PresetFileInformation.xml"
    static const juce::String indexRootTag;   // "solvarine_PresetInformation"
    static const juce::String presetTag;      // "Preset"
    static const juce::String dataIDTag;      // "DataID"
    static const juce::String fileTag;        // "File"
    static const juce::String unreadableIndexSuffix; // ".unreadable"

    // The built-in factory preset among the bundle resources.
    static const juce::String factoryPresetResourceName; // "FactoryPresetData"
    static const juce::String factoryPresetResourceType; // "qarnpreset"

    // Loads the index. An index file that cannot be read is kept beside
    // itself (file/KeptCopies.h: its name plus ".unreadable", never in
    // place of an earlier copy; moved there when it is no regular file),
    // and the index is made again from the readable stored presets in the
    // folder, so none of them drops out of the list: in
    // import order as far as their files' modification times tell it (to
    // the nanosecond; a preset imported again keeps its file's time), then
    // by name.
    PresetFileManager();
    ~PresetFileManager() override = default;

    // The preset folder, created when missing.
    static juce::File getPresetFolder();
    static juce::File getPresetIndexFile();

    // The built-in factory preset file; a non-existent file when the
    // resources lack it.
    static juce::File findFactoryPresetFile();

    // Stores a copy of a preset file and records it in the index. A preset
    // whose DataID is already recorded (ignoring case) replaces that stored
    // file; a new one is stored under a file name made from its DataID and
    // appended to the index. The old stored file and the index are replaced
    // only by complete new ones. False, with the store as it was, when the
    // file is not a readable preset file or anything cannot be written.
    bool importPresetFile(const juce::File& file);

    // The index as loaded and extended by imports.
    const juce::XmlElement& getIndex() const { return *index; }

    // The stored preset files the index lists, in index order. Entries
    // without a usable "File" (missing, a path, or not a stored preset's
    // name) are skipped.
    juce::Array<juce::File> getStoredPresetFiles() const;

    // A stored preset's file name made from a DataID: the DataID with path
    // separators, control characters and characters other systems refuse
    // in file names replaced by "_", no leading ".", at most 200 bytes,
    // "Preset" when nothing is left, then ".iqarnpreset".
    static juce::String makeStoredFileName(const juce::String& dataID);

    // Whether an index entry's file name can be used: a plain name in the
    // preset folder ending with ".iqarnpreset".
    static bool isStoredFileName(const juce::String& name);

    // The DataID as the index records it: a DataID of at most
    // maximumIndexedDataIDBytes of UTF-8 as it is; a longer one cut to its
    // first characters, then "#" and the MD5 of the whole one in lower case,
    // so the index stays far within its reader's limit whatever the DataIDs
    // hold, while different DataIDs stay apart. Entries are matched on this
    // form, ignoring case.
    static constexpr int maximumIndexedDataIDBytes = 128;
    static juce::String indexedDataID(const juce::String& dataID);

private:
    void loadIndex();
    void rebuildIndexFromFolder();
    const juce::XmlElement* findEntry(const juce::String& dataID) const;
    juce::String chooseNewFileName(const juce::String& dataID) const;
    static bool writeIndex(const juce::XmlElement& newIndex);

    std::unique_ptr<juce::XmlElement> index;

    JUCE_DECLARE_NON_COPYABLE(PresetFileManager)
};
} // namespace x58316_file

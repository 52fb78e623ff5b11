#include "file/PresetFileManager.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "data/Md5Hash.h"
#include "data/PresetData.h"
#include "data/SafeXmlParser.h"
#include "file/FileExtensions.h"
#include "file/FileReplacement.h"
#include "file/KeptCopies.h"
#include "file/LibraryFileFormat.h"
#include "file/MemoryBasedZipUncompressor.h"
#include "file/PresetFileReader.h"
#include "platform/BundleResources.h"
#include "platform/FolderListing.h"
#include "platform/RegularFileReading.h"
#include "preferences/PreferencesData.h"

namespace x58316_file
{
const juce::String PresetFileManager::folderName("Preset Data");
const juce::String PresetFileManager::indexFileName("PresetFileInformation.xml");
const juce::String PresetFileManager::indexRootTag("solvarine_PresetInformation");
const juce::String PresetFileManager::presetTag("Preset");
const juce::String PresetFileManager::dataIDTag("DataID");
const juce::String PresetFileManager::fileTag("File");
const juce::String PresetFileManager::unreadableIndexSuffix(file::keptCopySuffix);
const juce::String PresetFileManager::factoryPresetResourceName("FactoryPresetData");
const juce::String PresetFileManager::factoryPresetResourceType("qarnpreset");

namespace
{
constexpr int maximumNameBytes = 200;
// An unreadable index larger than this is moved aside instead of copied.
constexpr size_t maximumCopiedIndexBytes = 64 * 1024 * 1024;

juce::String childText(const juce::XmlElement& entry, const juce::String& tag)
{
    const auto* child = LibraryFileFormat::findChildIgnoringCase(entry, tag);
    return child != nullptr ? child->getAllSubText() : juce::String();
}

juce::XmlElement* findMutableChildIgnoringCase(juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(tag))
            return child;
    return nullptr;
}

int positionOfChild(const juce::XmlElement& parent, const juce::XmlElement& child)
{
    int position = 0;
    for (const auto* candidate : parent.getChildIterator())
    {
        if (candidate == &child)
            return position;
        ++position;
    }
    return -1;
}

bool isRefusedCharacter(juce::juce_wchar c)
{
    return c < 0x20 || c == 0x7f || juce::String("/\\:*?\"<>|").containsChar(c);
}

// A usable stored file name (isStoredFileName) as a file in the folder.
juce::File storedFile(const juce::File& folder, const juce::String& name)
{
    const auto file = folder.getChildFile(name);
    jassert(file.getParentDirectory() == folder);
    return file;
}

// Keeps an index that cannot be read beside it, once per distinct content.
// What is no regular file, or too large to copy, is moved aside unread: a
// FIFO or a device there would block the start or never end.
void keepUnreadableIndex(const juce::File& indexFile)
{
    juce::MemoryBlock content;
    if (!platform::readRegularFile(indexFile, maximumCopiedIndexBytes, content))
    {
        if (const auto moved = file::moveAside(indexFile))
            std::printf("Unreadable preset index moved to %s\n", moved->getFullPathName().toRawUTF8());
        else
            std::printf("Unreadable preset index could not be moved aside\n");
        return;
    }
    if (const auto kept = file::keepCopyOf(indexFile, content))
        std::printf("Unreadable preset index kept as %s\n", kept->getFullPathName().toRawUTF8());
    else
        std::printf("Unreadable preset index could not be kept aside\n");
}

// Replaces a stored preset and gives it back its modification time: a
// rebuilt index orders the stored presets by it, and a preset imported again
// keeps its place in the index.
bool replaceKeepingModificationTime(const juce::File& stored, const juce::MemoryBlock& bytes)
{
    struct stat info {};
    const bool existed = ::stat(stored.getFullPathName().toRawUTF8(), &info) == 0;
    if (file::replaceFileContents(stored, bytes) != file::WriteError::noError)
        return false;
    if (existed)
    {
        const struct timespec times[2] = { { 0, UTIME_OMIT }, info.st_mtim };
        ::utimensat(AT_FDCWD, stored.getFullPathName().toRawUTF8(), times, 0);
    }
    return true;
}

// The elements, texts and attributes of a tree, as the reader counts them.
int countNodes(const juce::XmlElement& element)
{
    int count = 1 + element.getNumAttributes();
    for (const auto* child : element.getChildIterator())
        count += countNodes(*child);
    return count;
}
} // namespace

PresetFileManager::PresetFileManager()
{
    loadIndex();
}

juce::File PresetFileManager::getPresetFolder()
{
    const auto folder = x58316_preferences::PreferencesData::getPreferencesFolder().getChildFile(folderName);
    if (!folder.isDirectory())
        folder.createDirectory();
    return folder;
}

juce::File PresetFileManager::getPresetIndexFile()
{
    return getPresetFolder().getChildFile(indexFileName);
}

juce::File PresetFileManager::findFactoryPresetFile()
{
    return platform::findBundleResource(factoryPresetResourceName, factoryPresetResourceType);
}

void PresetFileManager::loadIndex()
{
    const auto file = getPresetIndexFile();
    if (file.exists())
    {
        auto parsed = data::parseXmlFileSafely(file);
        if (parsed != nullptr && parsed->getTagName().equalsIgnoreCase(indexRootTag))
        {
            index = std::move(parsed);
            return;
        }
        keepUnreadableIndex(file);
        rebuildIndexFromFolder();
        return;
    }
    index = std::make_unique<juce::XmlElement>(indexRootTag);
}

void PresetFileManager::rebuildIndexFromFolder()
{
    struct Found
    {
        juce::int64 modified;
        juce::String name;
        juce::String dataID;
    };
    std::vector<Found> found;
    const auto folder = getPresetFolder();
    // A name that is not well-formed UTF-8 is not listed: it is no stored
    // preset's, and no other file is read in its place.
    for (const auto& entry : platform::listFolder(folder))
    {
        if (entry.isFolder || !isStoredFileName(entry.name))
            continue;
        auto preset = std::make_unique<x58316_data::PresetData>();
        if (PresetFileReader(*preset).read(storedFile(folder, entry.name)) == file::ReadError::noError)
            found.push_back({ entry.modifiedNanoseconds, entry.name, preset->information.dataID });
    }
    // The order they were stored in, as far as the folder still tells it.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.modified != b.modified ? a.modified < b.modified : a.name.compareNatural(b.name) < 0;
    });

    index = std::make_unique<juce::XmlElement>(indexRootTag);
    for (const auto& preset : found)
    {
        if (findEntry(preset.dataID) != nullptr)
            continue;
        auto* entry = index->createNewChildElement(presetTag);
        entry->createNewChildElement(dataIDTag)->addTextElement(indexedDataID(preset.dataID));
        entry->createNewChildElement(fileTag)->addTextElement(preset.name);
    }
    if (!found.empty() && !writeIndex(*index))
        std::printf("The preset index rebuilt from %s could not be written\n", folder.getFullPathName().toRawUTF8());
}

juce::String PresetFileManager::indexedDataID(const juce::String& dataID)
{
    if (dataID.getNumBytesAsUTF8() <= (size_t) maximumIndexedDataIDBytes)
        return dataID;
    // Matched ignoring case, so the digest is of the lower-case form.
    const auto lowerCase = dataID.toLowerCase();
    const auto digest = data::md5Hex(lowerCase.toRawUTF8(), lowerCase.getNumBytesAsUTF8());
    const auto prefixBytes = (size_t) maximumIndexedDataIDBytes - 1 - (size_t) digest.length();
    juce::MemoryOutputStream prefix;
    for (auto c : dataID)
    {
        if (prefix.getDataSize() + juce::CharPointer_UTF8::getBytesRequiredFor(c) > prefixBytes)
            break;
        prefix.appendUTF8Char(c);
    }
    return prefix.toUTF8() + "#" + digest;
}

juce::String PresetFileManager::makeStoredFileName(const juce::String& dataID)
{
    // Built in one buffer and cut at a character boundary once the name's
    // UTF-8 is full, so a DataID of any length costs only the name's length.
    juce::MemoryOutputStream name;
    for (auto c : dataID)
    {
        const auto replaced = isRefusedCharacter(c) ? juce::juce_wchar('_') : c;
        if (name.getDataSize() == 0 && juce::CharacterFunctions::isWhitespace(replaced))
            continue;
        if (name.getDataSize() + juce::CharPointer_UTF8::getBytesRequiredFor(replaced) > (size_t) maximumNameBytes)
            break;
        name.appendUTF8Char(replaced);
    }
    auto stem = name.toUTF8().trimEnd();
    // "." would hide the file, "~" would make the name a path in home.
    if (stem.startsWithChar('.') || stem.startsWithChar('~'))
        stem = "_" + stem.substring(1);
    if (stem.isEmpty())
        stem = "Preset";
    return stem + FileExtensions::storedPreset;
}

bool PresetFileManager::isStoredFileName(const juce::String& name)
{
    const auto& extension = FileExtensions::storedPreset;
    if (!name.endsWith(extension) || name.length() <= extension.length() || name.startsWithChar('~'))
        return false;
    for (auto c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    return true;
}

const juce::XmlElement* PresetFileManager::findEntry(const juce::String& dataID) const
{
    const auto wanted = indexedDataID(dataID);
    for (const auto* entry : index->getChildIterator())
        if (!entry->isTextElement() && indexedDataID(childText(*entry, dataIDTag)).equalsIgnoreCase(wanted))
            return entry;
    return nullptr;
}

juce::String PresetFileManager::chooseNewFileName(const juce::String& dataID) const
{
    // Every name taken by a file in the folder or an index entry, gathered
    // once and compared ignoring case: the first free "name (k)" is then
    // found in at most one step per taken name.
    std::set<juce::String> taken;
    const auto take = [&](const juce::String& name) { taken.insert(name.toLowerCase()); };
    const auto folder = getPresetFolder();
    for (const auto& entry : platform::listFolder(folder))
        take(entry.name);
    for (const auto* entry : index->getChildIterator())
        if (!entry->isTextElement())
            take(childText(*entry, fileTag));

    const auto preferred = makeStoredFileName(dataID);
    const auto stem = preferred.dropLastCharacters(FileExtensions::storedPreset.length());
    auto name = preferred;
    for (int suffix = 2; taken.count(name.toLowerCase()) != 0; ++suffix)
        name = stem + " (" + juce::String(suffix) + ")" + FileExtensions::storedPreset;
    return name;
}

bool PresetFileManager::writeIndex(const juce::XmlElement& newIndex)
{
    // Never an index the reader would refuse at the next start.
    const auto bytes = LibraryFileFormat::xmlEntryBytes(newIndex);
    if (bytes.getSize() > data::XmlReadLimits::maximumDocumentBytes
        || countNodes(newIndex) > data::XmlReadLimits::maximumNodes)
        return false;
    return file::replaceFileContents(getPresetIndexFile(), bytes) == file::WriteError::noError;
}

bool PresetFileManager::importPresetFile(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!platform::readRegularFile(file, (size_t) MemoryBasedZipUncompressor::maximumArchiveSize, bytes))
        return false;
    const auto folder = getPresetFolder();
    if (!folder.isDirectory())
        return false;

    // The bytes that will be stored are the ones checked, read back from a
    // private copy in the folder. They are then written as any saved file:
    // a stored preset replaced keeps its permissions, a new one gets what
    // the umask allows.
    x58316_data::PresetData preset;
    {
        juce::TemporaryFile incoming(folder.getChildFile("Import.tmp"), juce::TemporaryFile::useHiddenFile);
        if (file::replacePrivateFileContents(incoming.getFile(), bytes) != file::WriteError::noError
            || PresetFileReader(preset).read(incoming.getFile()) != file::ReadError::noError)
            return false;
    }
    const auto& dataID = preset.information.dataID;

    const auto* entry = findEntry(dataID);
    if (entry != nullptr)
    {
        const auto storedName = childText(*entry, fileTag);
        if (isStoredFileName(storedName))
        {
            return replaceKeepingModificationTime(storedFile(folder, storedName), bytes);
        }
    }

    // A new preset, or a recorded one whose file name cannot be used: store
    // it under a new name and record that.
    const auto name = chooseNewFileName(dataID);
    const auto target = storedFile(folder, name);
    if (file::replaceFileContents(target, bytes) != file::WriteError::noError)
        return false;

    auto newIndex = std::make_unique<juce::XmlElement>(*index);
    if (entry != nullptr)
    {
        auto* newEntry = newIndex->getChildElement(positionOfChild(*index, *entry));
        auto* fileElement = findMutableChildIgnoringCase(*newEntry, fileTag);
        if (fileElement == nullptr)
            fileElement = newEntry->createNewChildElement(fileTag);
        fileElement->deleteAllChildElements();
        fileElement->addTextElement(name);
    }
    else
    {
        auto* newEntry = newIndex->createNewChildElement(presetTag);
        newEntry->createNewChildElement(dataIDTag)->addTextElement(indexedDataID(dataID));
        newEntry->createNewChildElement(fileTag)->addTextElement(name);
    }

    if (!writeIndex(*newIndex))
    {
        target.deleteFile();
        return false;
    }
    index = std::move(newIndex);
    return true;
}

juce::Array<juce::File> PresetFileManager::getStoredPresetFiles() const
{
    juce::Array<juce::File> files;
    const auto folder = getPresetFolder();
    for (const auto* entry : index->getChildIterator())
    {
        if (entry->isTextElement())
            continue;
        const auto name = childText(*entry, fileTag);
        if (isStoredFileName(name))
            files.add(storedFile(folder, name));
    }
    return files;
}
} // namespace x58316_file

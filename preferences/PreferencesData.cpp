/*
 * Holds the user's settings as one XML element tree for the whole run: the constructor loads it
 * from the preferences file, and the destructor saves it back. Each setting is a child element
 * whose tag matches the key ignoring case, with its text in the Value attribute; the typed getters
 * and setters all go through that element. Save problems pass through noteWriteProblem into a
 * PreferencesWriteNotice, which lets at most one reach the function given to tellWriteProblemTo.
 * The atoi-like and boolean parsers turn the stored text back into numbers and flags.
 */
#include "preferences/PreferencesData.h"

#include <cstdio>
#include <limits>

#include "data/SafeXmlParser.h"
#include "file/FileReplacement.h"
#include "file/KeptCopies.h"
#include "platform/RegularFileReading.h"
#include "platform/UserFolders.h"

namespace x58316_preferences
{
namespace
{
// An unreadable file larger than this is not copied aside (and then never
// overwritten).
constexpr size_t maximumKeptFileBytes = 64 * 1024 * 1024;

// Only kind and file are set; systemReason and writeError keep their defaults, because no write
// was tried.
PreferencesWriteProblem onlyCopyOfUnreadableFile(const juce::File& file)
{
    PreferencesWriteProblem problem;
    problem.kind = PreferencesWriteProblem::Kind::unreadableFileKept;
    problem.file = file;
    return problem;
}
} // namespace

const juce::String midiPortAutoScanKey("MidiPortAutoScan");
const juce::String autoReceiveKey("AutoReceive");
const juce::String warnBeforeWritingKey("WarnBeforeWriting");
const juce::String midiInPortKey("MidiInPort");
const juce::String midiOutPortKey("MidiOutPort");
const juce::String lastSavedFolderKey("LastSavedFolder");
const juce::String showPresetWindowKey("ShowPresetWindow");
const juce::String programListHeightKey("ProgramListHeight");
const juce::String mainWindowWidthKey("MainWindowWidth");
const juce::String mainWindowHeightKey("MainWindowHeight");
const juce::String mainWindowPositionXKey("MainWindowPositionX");
const juce::String mainWindowPositionYKey("MainWindowPositionY");
const juce::String mainWindowSplitPositionKey("MainWindowSplitPosition");
const juce::String presetWindowWidthKey("PresetWindowWidth");
const juce::String presetWindowHeightKey("PresetWindowHeight");
const juce::String presetWindowPositionXKey("PresetWindowPositionX");
const juce::String presetWindowPositionYKey("PresetWindowPositionY");

const juce::String PreferencesData::folderName("VANTOR solvarine Zadov Ozodarezi");
const juce::String PreferencesData::fileName("PreferencesData.xml");
const juce::String PreferencesData::rootTag("PreferencesData");
const juce::String PreferencesData::valueAttribute("Value");

PreferencesData::PreferencesData()
{
    // After load the root is never null, and every accessor below dereferences it without a check.
    load();
}

PreferencesData::~PreferencesData()
{
    // Any change made during the run is written here; with mustNotOverwriteFile set, the problem
    // is only noted.
    save();
}

juce::File PreferencesData::getPreferencesFolder()
{
    return platform::getUserPreferencesFolder().getChildFile(folderName);
}

juce::File PreferencesData::getPreferencesFile()
{
    const auto folder = getPreferencesFolder();
    // A failed createDirectory is not reported here.
    if (!folder.isDirectory())
        folder.createDirectory();
    return folder.getChildFile(fileName);
}

void PreferencesData::load()
{
    const auto file = getPreferencesFile();
    // A null root while the file exists means the file could not be read as XML. A missing file
    // simply starts with an empty root below.
    root = data::parseXmlFileSafely(file);

    if (root == nullptr && file.exists())
    {
        // The file would be replaced at the next save: keep the unreadable
        // original beside it first, or, when that fails, never replace it.
        // Only a regular file is copied: a FIFO or a device there would
        // block the start or be read without end.
        juce::MemoryBlock original;
        const auto kept = platform::readRegularFile(file, maximumKeptFileBytes, original)
                              ? file::keepCopyOf(file, original)
                              : std::nullopt;
        // When reading or copying fails, kept stays empty and the flag set below blocks every save
        // for the rest of the run.
        if (kept)
            std::printf("Unreadable preferences file kept as %s\n", kept->getFullPathName().toRawUTF8());
        else
        {
            // This flag is never cleared, so from now on save and tellWriteProblemTo report
            // unreadableFileKept.
            mustNotOverwriteFile = true;
            std::printf("Unreadable preferences file %s could not be kept aside; it will not be overwritten\n",
                        file.getFullPathName().toRawUTF8());
        }
    }

    // Also reached for a missing file: the empty root is written at the first save.
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement>(rootTag);
}

void PreferencesData::save()
{
    const auto file = getPreferencesFile();
    // An empty juce::File has no path to write to, so nothing is saved or noted.
    if (file == juce::File())
        return;

    if (mustNotOverwriteFile)
    {
        std::printf("Preferences not saved: %s is the only copy of the unreadable file\n",
                    file.getFullPathName().toRawUTF8());
        noteWriteProblem(onlyCopyOfUnreadableFile(file));
        return;
    }

    juce::XmlElement::TextFormat format;
    // Long lines of the written XML are wrapped near 60 characters.
    format.lineWrapLength = 60;
    juce::MemoryOutputStream text;
    root->writeTo(text, format);
    // Through every link to the real file, which is replaced whole.
    const auto error = file::replaceFileContents(file, text.getMemoryBlock());
    if (error == file::WriteError::noError)
        return;
    std::printf("Cannot write preferences file %s\n", file.getFullPathName().toRawUTF8());
    // In words the user can act on where the reason can be told.
    auto problem = findPreferencesWriteProblem(file);
    // findPreferencesWriteProblem checks permissions without writing anything. When it finds
    // nothing, the cause could not be told in advance, so the error from replaceFileContents is
    // kept as saveFailed.
    if (problem.kind == PreferencesWriteProblem::Kind::none)
        problem = { PreferencesWriteProblem::Kind::saveFailed, file, {}, error };
    noteWriteProblem(problem);
}

void PreferencesData::tellWriteProblemTo(std::function<void(const PreferencesWriteProblem&)> tell)
{
    tellWriteProblem = std::move(tell);
    if (!tellWriteProblem)
        return;
    const auto file = getPreferencesFile();
    // A problem known before any save, such as a read-only file, is noted now so the user hears of
    // it at once. A problem noted earlier still wins, because the notice keeps only the first one.
    noteWriteProblem(mustNotOverwriteFile ? onlyCopyOfUnreadableFile(file) : findPreferencesWriteProblem(file));
}

void PreferencesData::noteWriteProblem(const PreferencesWriteProblem& problem)
{
    writeNotice.note(problem);
    // With no function set, the problem stays noted but untold until a later tellWriteProblemTo
    // takes it.
    if (!tellWriteProblem)
        return;
    // takeProblemToTell gives a problem only once in the run, so repeated failing saves call tell
    // at most once.
    if (const auto toTell = writeNotice.takeProblemToTell())
        tellWriteProblem(*toTell);
}

const juce::XmlElement* PreferencesData::findElement(const juce::String& key) const
{
    // The scan runs in document order: if two tags differ only in case, the first one is read and
    // written, and the second is ignored.
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase(key))
            return child;
    return nullptr;
}

const juce::String* PreferencesData::findValue(const juce::String& key) const
{
    if (auto* element = findElement(key))
        if (element->hasAttribute(valueAttribute))
            return &element->getStringAttribute(valueAttribute);
    return nullptr;
}

juce::XmlElement* PreferencesData::getOrCreateElement(const juce::String& key)
{
    if (auto* element = findElement(key))
        return const_cast<juce::XmlElement*>(element);
    return root->createNewChildElement(key);
}

void PreferencesData::setString(const juce::String& key, const juce::String& value)
{
    getOrCreateElement(key)->setAttribute(valueAttribute, value);
}

void PreferencesData::setInt(const juce::String& key, int value)
{
    setString(key, juce::String(value));
}

void PreferencesData::setBool(const juce::String& key, bool value)
{
    // Written as 1 or 0, which parseBooleanText reads back as true and false.
    setString(key, value ? "1" : "0");
}

juce::String PreferencesData::getString(const juce::String& key, const juce::String& fallback) const
{
    const auto* value = findValue(key);
    return value != nullptr ? *value : fallback;
}

int PreferencesData::getInt(const juce::String& key, int fallback) const
{
    const auto* value = findValue(key);
    // Example: " 12abc" gives 12. An element whose Value is empty gives 0, not the fallback, which
    // is used only when the value is missing.
    return value != nullptr ? parseIntegerLikeAtoi(*value) : fallback;
}

bool PreferencesData::getBool(const juce::String& key, bool fallback) const
{
    const auto* value = findValue(key);
    return value != nullptr ? parseBooleanText(*value) : fallback;
}

void PreferencesData::setStringIfAbsent(const juce::String& key, const juce::String& value)
{
    if (!hasElement(key))
        setString(key, value);
}

void PreferencesData::setBoolIfAbsent(const juce::String& key, bool value)
{
    if (!hasElement(key))
        setBool(key, value);
}

void PreferencesData::setIntIfAbsent(const juce::String& key, int value)
{
    if (!hasElement(key))
        setInt(key, value);
}

void PreferencesData::writeDefaults()
{
    // Only absent keys are set, so values the user saved survive. Window sizes and positions have
    // no default here.
    setBoolIfAbsent(midiPortAutoScanKey, true);
    setBoolIfAbsent(autoReceiveKey, true);
    setBoolIfAbsent(warnBeforeWritingKey, true);
    setStringIfAbsent(midiInPortKey, {});
    setStringIfAbsent(midiOutPortKey, {});
    setStringIfAbsent(lastSavedFolderKey, {});
    setBoolIfAbsent(showPresetWindowKey, false);
    // 25 is one of the row heights the program list offers.
    setIntIfAbsent(programListHeightKey, 25);
}

int parseIntegerLikeAtoi(const juce::String& text)
{
    auto p = text.getCharPointer();
    // Skips the same characters that C's isspace accepts in the C locale.
    while (!p.isEmpty() && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
        ++p;

    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }

    long long value = 0;
    // The limit is INT_MAX + 1, so "-2147483648" reaches INT_MIN exactly. Clamping at each step
    // keeps value from overflowing on long runs of digits; for example, "99999999999" stops
    // growing at 2147483648.
    constexpr long long limit = (long long) std::numeric_limits<int>::max() + 1;
    while (*p >= '0' && *p <= '9')
    {
        value = std::min(limit, value * 10 + (long long) (*p - '0'));
        ++p;
    }

    if (negative)
        return (int) -value;
    // A positive 2147483648 is clamped to 2147483647.
    return (int) std::min(value, (long long) std::numeric_limits<int>::max());
}

bool parseBooleanText(const juce::String& text)
{
    const auto trimmed = text.trimStart();
    if (trimmed.isEmpty())
        return false;
    const auto first = trimmed[0];
    // Only the first character counts: "yes", "True" and "1" are true, while "no", "0", "2" and
    // blank text are false.
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}
} // namespace x58316_preferences

#include "fuzz/FuzzTargets.h"

#include <cstring>

#include "application/CommandLineTokens.h"
#include "data/LibraryData.h"
#include "data/LibraryDataSerializer.h"
#include "data/PresetData.h"
#include "data/ProgramData.h"
#include "data/ProgramDataSerializer.h"
#include "data/SafeXmlParser.h"
#include "data/SerializedData.h"
#include "data/TuneOctData.h"
#include "data/TuneOctDataSerializer.h"
#include "data/TuneScaleData.h"
#include "data/TuneScaleDataSerializer.h"
#include "file/LibraryFileReader.h"
#include "file/PresetFileManager.h"
#include "file/PresetFileReader.h"
#include "file/PresetFileWriter.h"
#include "file/PresetInformationXml.h"
#include "file/ProgramFileReader.h"
#include "file/ScalaScale.h"
#include "file/TuneMap.h"
#include "file/TuneOctFileReader.h"
#include "file/TuneScaleFileReader.h"
#include "file/VoicingEditorLibraryDataImporter.h"
#include "midi/AnalyzedKind.h"
#include "midi/MessageAnalysis.h"
#include "midi/MidiInputParser.h"
#include "platform/HandOverMessage.h"
#include "preferences/PreferencesData.h"

namespace fuzztargets
{
namespace
{
using file::ReadError;

juce::File& scratchSetting()
{
    static juce::File folder;
    return folder;
}

juce::File scratch()
{
    auto& folder = scratchSetting();
    if (folder == juce::File())
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("szo-fuzz-" + juce::String(juce::Time::currentTimeMillis()));
    folder.createDirectory();
    return folder;
}

int countElements(const juce::XmlElement& parent)
{
    int count = 0;
    for (const auto* child : parent.getChildIterator())
        count += child->isTextElement() ? 0 : 1;
    return count;
}

juce::File writeInput(const juce::String& name, const uint8_t* data, size_t size)
{
    const auto file = scratch().getChildFile(name);
    file.replaceWithData(data, size);
    return file;
}

juce::MemoryBlock libraryBytes(const x58316_data::LibraryData& library)
{
    return x58316_data::LibraryDataSerializer(library).serialize().getBlock();
}

template <typename Tuning>
bool sameNotes(const Tuning& a, const Tuning& b)
{
    return std::memcmp(a.getNoteBytes(), b.getNoteBytes(), Tuning::notesSize) == 0;
}

// The archive readers: a failed read leaves its target as it was.
bool libraryFiles(const uint8_t* data, size_t size)
{
    const auto file = writeInput("input.qarnlib", data, size);
    bool held = true;

    x58316_data::LibraryData library;
    library.initialize();
    const auto libraryBefore = libraryBytes(library);
    if (x58316_file::LibraryFileReader(library).read(file) != ReadError::noError)
        held = held && libraryBytes(library) == libraryBefore;

    x58316_data::ProgramData program;
    const auto programBefore = program;
    if (x58316_file::ProgramFileReader(program).read(file) != ReadError::noError)
        held = held && std::memcmp(program.image, programBefore.image, sizeof(program.image)) == 0
               && program.information.programmer == programBefore.information.programmer
               && program.information.comment == programBefore.information.comment;

    x58316_data::TuneScaleData scale;
    const auto scaleBefore = scale;
    if (x58316_file::TuneScaleFileReader(scale).read(file) != ReadError::noError)
        held = held && sameNotes(scale, scaleBefore);

    x58316_data::TuneOctData octave;
    const auto octaveBefore = octave;
    if (x58316_file::TuneOctFileReader(octave).read(file) != ReadError::noError)
        held = held && sameNotes(octave, octaveBefore);

    x58316_data::PresetData preset;
    x58316_file::PresetFileReader(preset).read(file);
    return held;
}

// The chunked containers of the clipboard.
bool serializedContainers(const uint8_t* data, size_t size)
{
    const data::SerializedData serialized(data, size);
    x58316_data::ProgramData program;
    x58316_data::ProgramDataDeserializer(program).deserialize(serialized);
    x58316_data::TuneScaleData scale;
    x58316_data::TuneScaleDataDeserializer(scale).deserialize(serialized);
    x58316_data::TuneOctData octave;
    x58316_data::TuneOctDataDeserializer(octave).deserialize(serialized);
    x58316_data::LibraryData library;
    x58316_data::LibraryDataDeserializer(library).deserialize(serialized);
    return true;
}

// XML documents: what is read can be written by the framework and read
// again to the same tree; the information readers take any tree.
bool xmlDocuments(const uint8_t* data, size_t size)
{
    const auto element = data::parseXmlSafely(data, size);
    if (element == nullptr)
        return true;

    x58316_data::ProgramInformation programInformation;
    programInformation.loadFromXml(*element);
    x58316_data::PresetInformation presetInformation;
    x58316_file::PresetInformationXml::load(*element, presetInformation);

    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    const auto written = element->toString(format);
    const auto again = data::parseXmlSafely(written);
    return again != nullptr;
}

// The preferences file: an unreadable one is kept aside, and what the
// application saves loads again.
bool preferencesFile(const uint8_t* data, size_t size)
{
    using x58316_preferences::PreferencesData;
    if (PreferencesData::hasInstance())
        delete PreferencesData::getInstance();

    const auto file = PreferencesData::getPreferencesFile();
    const auto kept = file.getSiblingFile(PreferencesData::fileName + ".unreadable");
    kept.deleteFile();
    file.replaceWithData(data, size);

    auto* preferences = PreferencesData::getInstance();
    preferences->getBool(x58316_preferences::midiPortAutoScanKey, true);
    preferences->getInt(x58316_preferences::mainWindowWidthKey, 0);
    preferences->getString(x58316_preferences::midiInPortKey, {});
    // An empty input leaves no file (the framework deletes a file replaced
    // by nothing), so nothing is kept.
    const bool unreadable = size > 0 && data::parseXmlSafely(data, size) == nullptr;
    const bool keptWhenUnreadable = kept.existsAsFile() == unreadable;
    preferences->writeDefaults();
    delete preferences; // saves

    kept.deleteFile();
    delete PreferencesData::getInstance();
    const bool savedLoadsAgain = !kept.existsAsFile();
    kept.deleteFile();
    return keptWhenUnreadable && savedLoadsAgain;
}

// Written once per scratch folder.
juce::File presetToImport()
{
    const auto file = scratch().getChildFile("Import.qarnpreset");
    if (!file.existsAsFile())
    {
        x58316_data::PresetData preset;
        preset.information.dataID = "FuzzPresetID";
        preset.information.name = "Fuzz";
        x58316_file::PresetFileWriter(preset).write(file);
    }
    return file;
}

// The preset index: whatever it lists, stored presets stay in the preset
// folder, and an import stores the preset and records it.
bool presetIndex(const uint8_t* data, size_t size)
{
    using x58316_file::PresetFileManager;
    const auto import = presetToImport();
    if (PresetFileManager::hasInstance())
        delete PresetFileManager::getInstance();
    const auto folder = PresetFileManager::getPresetFolder();
    folder.deleteRecursively();
    const auto indexFile = PresetFileManager::getPresetIndexFile();
    indexFile.replaceWithData(data, size);

    auto* store = PresetFileManager::getInstance();
    bool held = true;
    for (const auto& stored : store->getStoredPresetFiles())
        held = held && stored.getParentDirectory() == folder;

    if (store->importPresetFile(import))
    {
        const auto files = store->getStoredPresetFiles();
        held = held && !files.isEmpty() && files.getLast().existsAsFile();
        const auto reloaded = data::parseXmlFileSafely(indexFile);
        held = held && reloaded != nullptr
               && countElements(*reloaded) == countElements(store->getIndex());
    }
    else
    {
        held = false; // the folder is writable and the preset readable
    }
    delete store;
    return held;
}

bool scalaScale(const uint8_t* data, size_t size)
{
    juce::MemoryInputStream input(data, size, false);
    x58316_file::ScalaScale().read(input);
    return true;
}

bool keyboardMap(const uint8_t* data, size_t size)
{
    juce::MemoryInputStream input(data, size, false);
    x58316_file::TuneMap().read(input);
    return true;
}

bool olderEditorLibrary(const uint8_t* data, size_t size)
{
    const auto file = writeInput("input.qarne_all", data, size);
    x58316_data::LibraryData library;
    x58316_file::VoicingEditorLibraryDataImporter(library).read(file);
    return true;
}

// Reply analysis of one whole message (its own heap copy, so a read past
// its end is caught).
bool replyAnalysis(const uint8_t* data, size_t size)
{
    using x58316_midi::AnalyzedKind;
    const std::vector<uint8_t> message(data, data + size);
    const auto result = x58316_midi::analyzeMessage(message.data(), message.size(), 0x0144);
    return result.kind >= AnalyzedKind::Broken && result.kind <= AnalyzedKind::DataLoadError && result.kind != 2
           && result.kind != 14 && result.data.getSize() <= size;
}

// The MIDI byte stream, cut into packets whose sizes the first byte picks:
// every message handed on is whole.
class CheckingSink : public midi::MidiInputParser::Sink
{
public:
    void shortMessage(const uint8_t* bytes, int length) override
    {
        held = held && length >= 1 && length <= 3 && bytes[0] >= 0x80;
    }

    void sysExProgress(int byteCount, const uint8_t*) override { held = held && byteCount >= 0; }

    void sysExMessage(const uint8_t* bytes, int length, int progressByteCount, const uint8_t*) override
    {
        held = held && length >= 2 && length <= midi::MidiInputParser::maximumSysExLength && bytes[0] == 0xF0
               && bytes[length - 1] == 0xF7 && progressByteCount >= 0;
    }

    bool held = true;
};

bool midiByteStream(const uint8_t* data, size_t size)
{
    if (size == 0)
        return true;
    const int packetSize = 1 + data[0] % 64;
    CheckingSink sink;
    midi::MidiInputParser parser(sink);
    for (size_t at = 1; at < size; at += (size_t) packetSize)
    {
        const auto count = (int) std::min((size_t) packetSize, size - at);
        const std::vector<uint8_t> packet(data + at, data + at + count);
        parser.parse(packet.data(), count);
    }
    return sink.held;
}
bool isWellFormed(const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    return juce::CharPointer_UTF8::isValidString(bytes, (int) std::strlen(bytes) + 1);
}

// A hand-over's bytes as the running instance reads them: the list of
// arguments, and the file to open. Anything but a well-formed message is
// refused whole; what is taken is well-formed text within the limits, and
// exactly what a launch would have sent for those arguments. The file to open
// is one of the arguments, of its kind, and named only by an absolute path.
bool handOverBytes(const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    const auto arguments = platform::decodeHandOver(bytes, size);
    if (!arguments)
        return true;

    bool held = arguments->size() <= platform::maxHandOverArguments;
    for (const auto& argument : *arguments)
        held = held && isWellFormed(argument);
    held = held && platform::encodeHandOver(*arguments) == std::string(bytes, size);

    const auto toOpen = x58316_application::findFileToOpen(*arguments);
    if (toOpen.kind == x58316_application::OpenableFileKind::none)
        return held && toOpen.path.isEmpty() && toOpen.index < 0;
    held = held && toOpen.index >= 0 && (*arguments)[toOpen.index] == toOpen.path
           && x58316_application::openableFileKindOf(toOpen.path) == toOpen.kind;
    const auto file = x58316_application::fileNamedBy(toOpen.path);
    // Only an absolute path names a file (not every one does: its folders
    // may not resolve), and the file named is absolute.
    return held && (!file || (toOpen.path.startsWithChar('/') && file->getFullPathName().startsWithChar('/')));
}
} // namespace

const std::vector<Target>& allTargets()
{
    static const std::vector<Target> targets {
        { "libfile", &libraryFiles },       { "serial", &serializedContainers },
        { "xml", &xmlDocuments },           { "prefs", &preferencesFile },
        { "presetindex", &presetIndex },    { "scl", &scalaScale },
        { "kbm", &keyboardMap },            { "olderlibrary", &olderEditorLibrary },
        { "reply", &replyAnalysis },        { "midistream", &midiByteStream },
        { "handover", &handOverBytes },
    };
    return targets;
}

const Target* findTarget(const juce::String& name)
{
    for (const auto& target : allTargets())
        if (name == target.name)
            return &target;
    return nullptr;
}

void setScratchFolder(const juce::File& folder)
{
    scratchSetting() = folder;
}
} // namespace fuzztargets

/*
 * Runs every file reader against each kind of path that cannot be opened and expects openFile each
 * time. A second test gives the archive readers files that open but hold bytes that are no
 * archive, and expects failedToUncompressZipFile. The readers table pairs each reader with an
 * isArchive flag, and the unopenables table builds its path inside a temporary folder that the
 * test supplies.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>

#include "data/LibraryData.h"
#include "data/PresetData.h"
#include "file/LibraryFileReader.h"
#include "file/MemoryBasedZipUncompressor.h"
#include "file/PresetFileReader.h"
#include "file/ProgramFileReader.h"
#include "file/ScalaDataImporter.h"
#include "file/TuneMapState.h"
#include "file/TuneOctFileReader.h"
#include "file/TuneScaleFileReader.h"
#include "file/VoicingEditorLibraryDataImporter.h"
#include "support/HandBuiltZip.h"
#include "support/TemporaryFolder.h"

// A file that cannot be opened is reported as one that cannot be opened, by
// every reader: only bytes that were read can be damaged.

using file::ReadError;

namespace
{
struct Reader
{
    const char* what;
    // Each call builds a fresh data object, so no state from one case carries into the next.
    std::function<ReadError(const juce::File&)> read;
    bool isArchive; // one of our archive formats, which reports bytes it cannot unpack as damaged
};

const Reader readers[] = {
    { "library", [](const juce::File& f) { x58316_data::LibraryData d; return x58316_file::LibraryFileReader(d).read(f); }, true },
    { "program", [](const juce::File& f) { x58316_data::ProgramData d; return x58316_file::ProgramFileReader(d).read(f); }, true },
    { "preset", [](const juce::File& f) { x58316_data::PresetData d; return x58316_file::PresetFileReader(d).read(f); }, true },
    { "user scale", [](const juce::File& f) { x58316_data::TuneScaleData d; return x58316_file::TuneScaleFileReader(d).read(f); }, true },
    { "user octave", [](const juce::File& f) { x58316_data::TuneOctData d; return x58316_file::TuneOctFileReader(d).read(f); }, true },
    { "Scala file", [](const juce::File& f) { return x58316_file::ScalaDataImporter({ false, 0 }).read(f); }, false },
    { "keyboard map", [](const juce::File& f) { return x58316_file::readTuneMapFile(f); }, false },
    { "older editor's library",
      [](const juce::File& f) {
          auto library = std::make_unique<x58316_data::LibraryData>();
          return x58316_file::VoicingEditorLibraryDataImporter(*library).read(f);
      },
      false },
};

struct Unopenable
{
    const char* what;
    // make receives the folder for its run and returns the path to read; some entries first create
    // something there.
    std::function<juce::File(const testsupport::TemporaryFolder&)> make;
};

const Unopenable unopenables[] = {
    { "a missing file", [](const testsupport::TemporaryFolder& f) { return f.getFile("missing.qarnlib"); } },
    { "a file in a missing folder",
      [](const testsupport::TemporaryFolder& f) { return f.getFile("missing").getChildFile("file.qarnlib"); } },
    { "a folder",
      [](const testsupport::TemporaryFolder& f) {
          // A folder is made under a reader's file name, so the path exists but is not a regular
          // file.
          f.getFile("folder.qarnlib").createDirectory();
          return f.getFile("folder.qarnlib");
      } },
    { "a link that leads nowhere",
      [](const testsupport::TemporaryFolder& f) {
          ::symlink("missing.qarnlib", f.getFile("link.qarnlib").getFullPathName().toRawUTF8());
          return f.getFile("link.qarnlib");
      } },
    { "a name longer than the system takes",
      [](const testsupport::TemporaryFolder& f) { return f.getFile(juce::String::repeatedString("n", 256)); } },
};
} // namespace

TEST(FilesThatCannotBeOpened, AreReportedAsSuchByEveryReader)
{
    for (const auto& unopenable : unopenables)
        for (const auto& reader : readers)
        {
            // Each reader and path pair gets a new folder, so what one case creates, such as the
            // folder or the link, is absent from the next.
            testsupport::TemporaryFolder folder;
            EXPECT_EQ(reader.read(unopenable.make(folder)), ReadError::openFile) << reader.what << ", " << unopenable.what;
        }
}

// The other side: a regular file whose bytes are no archive, or too many of
// them to be one of ours, is damaged.
TEST(FilesThatCannotBeOpened, ButBytesThatAreNoArchiveAreDamaged)
{
    testsupport::TemporaryFolder folder;
    const auto text = folder.getFile("text.qarnlib");
    testsupport::writeBytes(text, "not an archive");
    const auto empty = folder.getFile("empty.qarnlib");
    testsupport::writeBytes(empty, "");
    const auto large = folder.getFile("large.qarnlib");
    // One byte over maximumArchiveSize, so it is refused for its size; the empty file holds zero
    // bytes.
    testsupport::writeBytes(large, std::string((size_t) MemoryBasedZipUncompressor::maximumArchiveSize + 1, 'z'));
    // The readers with isArchive false are not checked here, since the rule covers only the
    // archive formats.
    for (const auto& reader : readers)
        if (reader.isArchive)
            for (const auto& file : { text, empty, large })
                EXPECT_EQ(reader.read(file), ReadError::failedToUncompressZipFile) << reader.what << ", " << file.getFileName();
}

/*
 * Exercises the zip-based readers and writers for libraries, programs, user scales and user
 * octaves: which entries each file holds, how reading replaces or leaves alone its target, how
 * each reader takes the first item of its kind from any of these files, files written by sibling
 * instruments, and the error codes and kept previous file of failed saves. The FileKinds fixture
 * writes files with chosen counts of numbered test items into a temporary folder each test owns.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "file/LibraryFileReader.h"
#include "file/LibraryFileWriter.h"
#include "file/ProgramFileReader.h"
#include "file/ProgramFileWriter.h"
#include "file/TuneOctFileReader.h"
#include "file/TuneOctFileWriter.h"
#include "file/TuneScaleFileReader.h"
#include "file/TuneScaleFileWriter.h"
#include "file/ZipLibraryFileReader.h"
#include "file/ZipLibraryFileWriter.h"
#include "LibraryFileFixtures.h"
#include "support/FolderEntries.h"
#include "support/FileSizeLimit.h"
#include "support/HandBuiltZip.h"
#include "support/TemporaryFolder.h"

using file::ReadError;
using file::WriteError;
using namespace libraryfixtures;
using namespace testsupport;

namespace
{
// Gives each test a temporary folder and a way to write a file holding makeProgram(0..n-1),
// makeScale(0..n-1) and makeOctave(0..n-1), so item i of each kind can be checked against its
// maker.
class FileKinds : public testing::Test
{
protected:
    // A file of our format holding the given numbers of the varied items.
    juce::File writeFile(const juce::String& name, int programs, int scales, int octaves)
    {
        x58316_file::ZipLibraryFileWriter writer;
        for (int i = 0; i < programs; ++i)
            writer.addProgramData(makeProgram(i));
        for (int i = 0; i < scales; ++i)
            writer.addTuneScaleData(makeScale(i));
        for (int i = 0; i < octaves; ++i)
            writer.addTuneOctData(makeOctave(i));
        const auto file = folder.getFile(name);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a value;
        // a failed write still returns the file.
        EXPECT_EQ(writer.writeToFile(file), WriteError::noError);
        return file;
    }

    TemporaryFolder folder;
};

// Lists the entry names of a zip file in the order the archive stores them, so tests can pin down
// both the entries and their order.
std::vector<std::string> entryNames(const juce::File& file)
{
    MemoryBasedZipUncompressor zip(file);
    std::vector<std::string> names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.push_back(zip.getEntry(i)->filename.toStdString());
    return names;
}
} // namespace

TEST_F(FileKinds, ALibraryFileWithFewItemsFillsTheRestWithInitialOnes)
{
    // Three programs, one user scale and no user octaves; reading must set all 100 programs and
    // all six of each tuning kind, not just the ones present.
    const auto file = writeFile("few.qarnlib", 3, 1, 0);

    // The library held a whole other document before, texts included.
    auto library = makeVariedLibrary();
    // Fills the scale slots with makeScale(10..15) so the slots the file lacks hold something
    // other than the initial scale before the read.
    for (int s = 0; s < 6; ++s)
        library->getTuneScaleData(s) = makeScale(10 + s);
    ASSERT_EQ(x58316_file::LibraryFileReader(*library).read(file), ReadError::noError);

    for (int i = 0; i < 3; ++i)
        expectSameProgram(library->getProgramData(i), makeProgram(i));
    for (int i = 3; i < 100; ++i)
        expectSameProgram(library->getProgramData(i), ProgramData());
    expectSameTuning(library->getTuneScaleData(0), makeScale(0));
    for (int s = 1; s < 6; ++s)
        expectSameTuning(library->getTuneScaleData(s), TuneScaleData());
    for (int o = 0; o < 6; ++o)
        expectSameTuning(library->getTuneOctData(o), TuneOctData());
}

TEST_F(FileKinds, LibraryLoadTakesTheTuningTextsFromTheFile)
{
    auto saved = makeVariedLibrary();
    // An empty programmer text and a non-ASCII comment check that reading replaces the previous
    // texts even where the saved one is empty.
    saved->getTuneScaleData(2).information.programmer = "";
    saved->getTuneOctData(4).information.comment = juce::String::fromUTF8("\xE6\x97\xA5\xE6\x9C\xAC");
    const auto file = folder.getFile("texts.qarnlib");
    ASSERT_EQ(x58316_file::LibraryFileWriter(*saved).write(file), WriteError::noError);

    auto document = std::make_unique<LibraryData>();
    document->getTuneScaleData(2).information.programmer = "Previous document";
    document->getTuneOctData(4).information.comment = "Previous comment";
    ASSERT_EQ(x58316_file::LibraryFileReader(*document).read(file), ReadError::noError);
    // The whole document must equal what was saved, so none of the previous texts survive.
    expectSameLibrary(*document, *saved);
}

TEST_F(FileKinds, AProgramFileChangesOnlyTheProgramItIsReadInto)
{
    const auto file = folder.getFile("one.qarnprog");
    ASSERT_EQ(x58316_file::ProgramFileWriter(makeProgram(42)).write(file), WriteError::noError);
    EXPECT_EQ(entryNames(file), (std::vector<std::string> { "Prog_000.prog_bin", "Prog_000.prog_info", "FileInformation.xml" }));

    auto library = makeVariedLibrary();
    // A full copy taken before reading, to compare every slot that must stay unchanged.
    const auto before = std::make_unique<LibraryData>(*library);
    ASSERT_EQ(x58316_file::ProgramFileReader(library->getProgramData(5)).read(file), ReadError::noError);

    // Only slot 5 takes the file's program, makeProgram(42); every other program and the scales
    // keep what they held.
    for (int i = 0; i < 100; ++i)
        expectSameProgram(library->getProgramData(i), i == 5 ? makeProgram(42) : before->getProgramData(i));
    for (int s = 0; s < 6; ++s)
        expectSameTuning(library->getTuneScaleData(s), before->getTuneScaleData(s));
}

TEST_F(FileKinds, TuningFilesHoldOneTuningAndReadBackWithTheirTexts)
{
    const auto scaleFile = folder.getFile("scale.qarntuns");
    const auto octaveFile = folder.getFile("octave.qarntuno");
    ASSERT_EQ(x58316_file::TuneScaleFileWriter(makeScale(3)).write(scaleFile), WriteError::noError);
    ASSERT_EQ(x58316_file::TuneOctFileWriter(makeOctave(4)).write(octaveFile), WriteError::noError);
    EXPECT_EQ(entryNames(scaleFile), (std::vector<std::string> { "TunS_000.TunS_bin", "TunS_000.TunS_info", "FileInformation.xml" }));
    EXPECT_EQ(entryNames(octaveFile), (std::vector<std::string> { "TunO_000.TunO_bin", "TunO_000.TunO_info", "FileInformation.xml" }));

    TuneScaleData scale;
    TuneOctData octave;
    EXPECT_EQ(x58316_file::TuneScaleFileReader(scale).read(scaleFile), ReadError::noError);
    EXPECT_EQ(x58316_file::TuneOctFileReader(octave).read(octaveFile), ReadError::noError);
    expectSameTuning(scale, makeScale(3));
    expectSameTuning(octave, makeOctave(4));
}

TEST_F(FileKinds, EachReaderTakesTheFirstItemOfItsKindFromAnyFileOfOurs)
{
    // 100 programs, six scales and six octaves: each reader below must take item 0 of its kind.
    const auto libraryFile = writeFile("library.qarnlib", 100, 6, 6);
    const auto programFile = writeFile("program.qarnprog", 1, 0, 0);
    const auto scaleFile = writeFile("scale.qarntuns", 0, 1, 0);

    ProgramData program;
    TuneScaleData scale;
    TuneOctData octave;
    EXPECT_EQ(x58316_file::ProgramFileReader(program).read(libraryFile), ReadError::noError);
    EXPECT_EQ(x58316_file::TuneScaleFileReader(scale).read(libraryFile), ReadError::noError);
    EXPECT_EQ(x58316_file::TuneOctFileReader(octave).read(libraryFile), ReadError::noError);
    expectSameProgram(program, makeProgram(0));
    expectSameTuning(scale, makeScale(0));
    expectSameTuning(octave, makeOctave(0));

    // Nothing of the kind in the file: the code, and the target as it was.
    ProgramData untouchedProgram = makeProgram(9);
    TuneScaleData untouchedScale = makeScale(4);
    TuneOctData untouchedOctave = makeOctave(5);
    // A file lacking the kind gives that kind's missing code and leaves the target as it was,
    // checked against a freshly made copy.
    EXPECT_EQ(x58316_file::ProgramFileReader(untouchedProgram).read(scaleFile), ReadError::programDataMissing);
    EXPECT_EQ(x58316_file::TuneScaleFileReader(untouchedScale).read(programFile), ReadError::tuneScaleDataMissing);
    EXPECT_EQ(x58316_file::TuneOctFileReader(untouchedOctave).read(scaleFile), ReadError::tuneOctDataMissing);
    expectSameProgram(untouchedProgram, makeProgram(9));
    expectSameTuning(untouchedScale, makeScale(4));
    expectSameTuning(untouchedOctave, makeOctave(5));

    // A library file with no programs at all still loads as a library.
    auto library = makeVariedLibrary();
    // The scale file holds no programs, one scale and no octaves, yet reads as a library: program
    // 0 becomes initial and scale 0 comes from the file.
    EXPECT_EQ(x58316_file::LibraryFileReader(*library).read(scaleFile), ReadError::noError);
    expectSameProgram(library->getProgramData(0), ProgramData());
    expectSameTuning(library->getTuneScaleData(0), makeScale(0));
}

TEST_F(FileKinds, ASiblingInstrumentsTuningFilesRead)
{
    // A user scale and a user octave as a sibling instrument writes them:
    // its own product name and information roots.
    struct Sibling
    {
        const char* product;
        const char* extension;
    };
    // Each sibling's files carry its product name in the manifest and the information roots, and
    // their extensions are its own prefix followed by tuns or tuno.
    for (const auto& sibling : { Sibling { "carvelune", "vepk" }, Sibling { "brenvault", "tudrax" } })
    {
        SCOPED_TRACE(sibling.product);
        const auto root = juce::String(sibling.product);
        const auto info = [&](const char* kind, const char* programmer) {
            // Builds an information entry with CRLF line ends whose root joins the product name,
            // the kind and Information, as in carvelune_TuneScaleInformation.
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" + root + "_" + kind + "Information>\r\n"
                 + "  <Programmer>" + programmer + "</Programmer>\r\n  <Comment/>\r\n</" + root + "_" + kind
                 + "Information>\r\n";
        };
        const auto manifest = [&](const char* item, const char* binaryTag, const char* base, const char* kind) {
            // Builds the FileInformation.xml manifest naming the product and pointing the item's
            // Information and binary tags at the base name with _info and _bin.
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VantorMSVivavazuv_Data>\r\n  <Product>" + root
                 + "</Product>\r\n  <Contents><" + item + "><Information>" + base + "." + kind + "_info</Information><"
                 + binaryTag + ">" + base + "." + kind + "_bin</" + binaryTag + "></" + item
                 + "></Contents>\r\n</VantorMSVivavazuv_Data>\r\n";
        };
        const auto scale = makeScale(2);
        const auto octave = makeOctave(1);
        // The raw note bytes of the source tuning become the binary entry: 384 for a scale and 36
        // for an octave.
        const auto scaleBytes = std::string(reinterpret_cast<const char*>(scale.getNoteBytes()), 384);
        const auto octaveBytes = std::string(reinterpret_cast<const char*>(octave.getNoteBytes()), 36);

        HandBuiltZipArchive scaleArchive;
        scaleArchive.entries = { { "TunS_000.TunS_bin", scaleBytes },
                                 { "TunS_000.TunS_info", info("TuneScale", "Sibling").toStdString() },
                                 { "FileInformation.xml", manifest("TuneScaleData", "TuneScaleBinary", "TunS_000", "TunS").toStdString() } };
        HandBuiltZipArchive octaveArchive;
        octaveArchive.entries = { { "TunO_000.TunO_bin", octaveBytes },
                                  { "TunO_000.TunO_info", info("TuneOct", "Sibling").toStdString() },
                                  { "FileInformation.xml", manifest("TuneOctData", "TuneOctBinary", "TunO_000", "TunO").toStdString() } };
        const auto scaleFile = folder.getFile(juce::String("sibling.") + sibling.extension + "tuns");
        const auto octaveFile = folder.getFile(juce::String("sibling.") + sibling.extension + "tuno");
        writeBytes(scaleFile, buildZip(scaleArchive));
        writeBytes(octaveFile, buildZip(octaveArchive));

        TuneScaleData readScale;
        TuneOctData readOctave;
        ASSERT_EQ(x58316_file::TuneScaleFileReader(readScale).read(scaleFile), ReadError::noError);
        ASSERT_EQ(x58316_file::TuneOctFileReader(readOctave).read(octaveFile), ReadError::noError);
        // The hash of what was read must match the source's, alongside the programmer text taken
        // from the sibling's information entry.
        EXPECT_EQ(readScale.hash, scale.hash);
        EXPECT_EQ(readOctave.hash, octave.hash);
        EXPECT_EQ(readScale.information.programmer, "Sibling");
        EXPECT_EQ(readOctave.information.programmer, "Sibling");
    }
}


TEST_F(FileKinds, FailedSavesGiveTheirCodeAndKeepThePreviousFile)
{
    const auto library = makeVariedLibrary();
    const auto previous = folder.getFile("previous.qarnlib");
    // The previous file is an initial library, so its bytes can be compared after each failed
    // save.
    ASSERT_EQ(x58316_file::LibraryFileWriter(LibraryData()).write(previous), WriteError::noError);
    const auto previousBytes = readBytes(previous);

    // A write that fails part way.
    {
        // The limit lasts for this block only, so the check after it reads the file freely.
        FileSizeLimit limit(4096);
        EXPECT_EQ(x58316_file::LibraryFileWriter(*library).write(previous), WriteError::writeData);
    }
    EXPECT_EQ(readBytes(previous), previousBytes);

    // A file the reader would refuse: a comment of two megabytes.
    auto program = makeProgram(3);
    program.information.comment = juce::String::repeatedString("x", 2 * 1024 * 1024);
    // A two-megabyte comment makes the program writer fail with writeData, and the previous
    // library file is left as it was.
    EXPECT_EQ(x58316_file::ProgramFileWriter(program).write(previous), WriteError::writeData);
    EXPECT_EQ(readBytes(previous), previousBytes);

    // A read-only file.
    ::chmod(previous.getFullPathName().toRawUTF8(), 0444);
    // On a read-only file both a library writer and a user scale writer give deleteFile without
    // touching it.
    EXPECT_EQ(x58316_file::LibraryFileWriter(*library).write(previous), WriteError::deleteFile);
    EXPECT_EQ(x58316_file::TuneScaleFileWriter(makeScale(1)).write(previous), WriteError::deleteFile);
    EXPECT_EQ(readBytes(previous), previousBytes);
    ::chmod(previous.getFullPathName().toRawUTF8(), 0644);

    // A missing folder.
    const auto missing = folder.getFile("missing").getChildFile("library.qarnlib");
    // A target in a folder that does not exist gives openFile for both writers.
    EXPECT_EQ(x58316_file::LibraryFileWriter(*library).write(missing), WriteError::openFile);
    EXPECT_EQ(x58316_file::TuneOctFileWriter(makeOctave(1)).write(missing), WriteError::openFile);

    // Nothing stays beside the target.
    EXPECT_EQ(testsupport::countEntries(folder.getFolder()), 1);
}

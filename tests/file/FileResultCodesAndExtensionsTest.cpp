/*
 * Checks that each read and write result code maps to its own key string, that codes outside the
 * range map to "CommonUnknownError", and that certain codes keep fixed numbers. It also checks how
 * FileExtensionChecker normalises an extension and puts it on a chosen file, and which extension
 * strings FileExtensions holds.
 */
#include <gtest/gtest.h>

#include "file/FileExtensionChecker.h"
#include "file/FileExtensions.h"
#include "file/ReadError.h"
#include "file/WriteError.h"

TEST(FileResultCodes, EveryReadErrorCodeHasItsKey)
{
    // Index i holds the key for read code i, so the order here must follow the enum, from noError
    // at 0 to failedToImportMapData at 31.
    const char* const keys[] = {
        "ReadErrorNoError", "ReadErrorOpenFile", "ReadErrorInvalidType", "ReadErrorInvalidType1",
        "ReadErrorInvalidType2", "ReadErrorInvalidType3", "ReadErrorInvalidType4", "ReadErrorInvalidType5",
        "ReadErrorInvalidType6", "ReadErrorInvalidType7", "ReadErrorInvalidType8", "ReadErrorReadData",
        "ReadErrorInvalidProgramNumber", "ReadErrorDifferentTargetDevice", "ReadErrorFailedToUncompressZipFile",
        "ReadErrorFailedToParseXmlDocument", "ReadErrorInvalidXmlDocument", "ReadErrorProgramDataMissing",
        "ReadErrorTuneScaleDataMissing", "ReadErrorTuneOctDataMissing", "ReadErrorScalaDataMissing",
        "ReadErrorPresetInformationMissing", "ReadErrorFailedToReadProgramBinary",
        "ReadErrorFailedToReadTuneScaleBinary", "ReadErrorFailedToReadTuneOctBinary",
        "ReadErrorFailedToReadProgramInformation", "ReadErrorFailedToReadTuneScaleInformation",
        "ReadErrorFailedToReadTuneOctInformation", "ReadErrorFailedToReadPresetInformation",
        "ReadErrorFailedToImportPresetData", "ReadErrorFailedToImportScalaData", "ReadErrorFailedToImportMapData",
    };
    // With 32 keys this pins numReadErrors to 32, so a code added without a key here fails before
    // the loop runs.
    ASSERT_EQ(std::size(keys), (size_t) file::numReadErrors);
    for (int code = 0; code < file::numReadErrors; ++code)
        EXPECT_EQ(file::getReadErrorKey(static_cast<file::ReadError>(code)), keys[code]) << code;
    // 32 is one past the last code and -1 is one before the first; both fall outside the table and
    // get the shared unknown key.
    EXPECT_EQ(file::getReadErrorKey(static_cast<file::ReadError>(32)), "CommonUnknownError");
    EXPECT_EQ(file::getReadErrorKey(static_cast<file::ReadError>(-1)), "CommonUnknownError");

    // The codes the zip-based files give.
    using file::ReadError;
    // Pinning these numbers catches a code inserted ahead of them, which would renumber them even
    // if the key table were updated in step.
    EXPECT_EQ((int) ReadError::differentTargetDevice, 13);
    EXPECT_EQ((int) ReadError::failedToUncompressZipFile, 14);
    EXPECT_EQ((int) ReadError::failedToReadPresetInformation, 28);
}

TEST(FileResultCodes, EveryWriteErrorCodeHasItsKey)
{
    const char* const keys[] = { "WriteErrorNoError",           "WriteErrorDeleteFile",
                                 "WriteErrorOpenFile",          "WriteErrorWriteData",
                                 "WriteErrorNotWritableByUser", "WriteErrorOnlyOwnerMayReplace",
                                 "WriteErrorNotReadableByUser" };
    // Seven keys make numWriteErrors 7, so codes run from 0 to 6.
    ASSERT_EQ(std::size(keys), (size_t) file::numWriteErrors);
    for (int code = 0; code < file::numWriteErrors; ++code)
        EXPECT_EQ(file::getWriteErrorKey(static_cast<file::WriteError>(code)), keys[code]) << code;
    // 7 is the first code past notReadableByUser (6).
    EXPECT_EQ(file::getWriteErrorKey(static_cast<file::WriteError>(7)), "CommonUnknownError");
    EXPECT_EQ(file::getWriteErrorKey(static_cast<file::WriteError>(-1)), "CommonUnknownError");
    // The codes the design fixes, then the reasons a save is refused.
    EXPECT_EQ((int) file::WriteError::writeData, 3);
    EXPECT_EQ((int) file::WriteError::notWritableByUser, 4);
    EXPECT_EQ((int) file::WriteError::onlyOwnerMayReplace, 5);
    EXPECT_EQ((int) file::WriteError::notReadableByUser, 6);
}

TEST(FileExtensionChecker, GivesTheChosenFileTheExtension)
{
    // Each row gives the extension the checker is built with, the name the user chose and the name
    // expected back.
    struct Case
    {
        const char* extension;
        const char* name;
        const char* result;
    };
    // Only the last extension is replaced: "my.library.backup" keeps "my.library", and "Bass
    // 1.qarnprog.txt" loses only ".txt", so it gains a second ".qarnprog"; "Library.QARNLIB" is
    // given the checker's own lower-case spelling.
    const Case cases[] = {
        { "scl", "Tuning.txt", "Tuning.scl" },
        { "scl", "Tuning", "Tuning.scl" },
        { ".scl", "Tuning.scl", "Tuning.scl" },
        { ".qarnlib", "my.library.backup", "my.library.qarnlib" },
        { ".qarnlib", "Library.QARNLIB", "Library.qarnlib" },
        { ".qarnprog", "Bass 1.qarnprog.txt", "Bass 1.qarnprog.qarnprog" },
    };
    const auto folder = juce::File("/some/folder");
    for (const auto& c : cases)
    {
        const file::FileExtensionChecker checker(c.extension);
        // The expected extension strips any leading dots and adds exactly one, so "scl" and ".scl"
        // both give ".scl".
        EXPECT_EQ(checker.getExtension(), juce::String(".") + juce::String(c.extension).trimCharactersAtStart("."));
        EXPECT_EQ(checker.getFileWithExtension(folder.getChildFile(c.name)), folder.getChildFile(c.result)) << c.name;
    }
}

TEST(FileExtensions, AreTheApplicationsOwnAndTheSiblingInstrumentsOnes)
{
    namespace extensions = x58316_file::FileExtensions;
    EXPECT_EQ(extensions::library, ".qarnlib");
    EXPECT_EQ(extensions::program, ".qarnprog");
    EXPECT_EQ(extensions::preset, ".qarnpreset");
    EXPECT_EQ(extensions::storedPreset, ".iqarnpreset");
    EXPECT_EQ(extensions::tuneScale, ".qarntuns");
    EXPECT_EQ(extensions::tuneOct, ".qarntuno");
    EXPECT_EQ(extensions::olderEditorLibrary, ".qarne_all");
    EXPECT_EQ(extensions::scalaScale, ".scl");
    EXPECT_EQ(extensions::scalaKeyboardMapping, ".kbm");
    // The lists join in order, so the application's own extension comes first in each.
    EXPECT_EQ(extensions::tuneScaleFiles.joinIntoString(";"), ".qarntuns;.vepktuns;.hobztuns;.tudraxtuns");
    EXPECT_EQ(extensions::tuneOctFiles.joinIntoString(";"), ".qarntuno;.vepktuno;.hobztuno;.tudraxtuno");
}

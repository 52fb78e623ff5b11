/*
 * Gathers texts of every kind: the shared fixture's texts, each control character below 0x20, and
 * characters XML 1.0 refuses. It places them in programs, user scales, user octaves and presets,
 * writes each with its file writer, reads it back with the matching reader, and also passes each
 * through serialize and deserialize. Each test compares what comes back with what went in, either
 * field by field or with testsupport::firstDifference, which the tests expect to return an empty
 * string. The last test opens stored fixture files and expects them to equal the library the
 * fixture builds in code.
 */
#include <gtest/gtest.h>

#include "EveryKindOfText.h"
#include "data/PresetData.h"
#include "file/LibraryFileReader.h"
#include "file/LibraryFileWriter.h"
#include "file/PresetFileReader.h"
#include "file/PresetFileWriter.h"
#include "file/ProgramFileReader.h"
#include "file/ProgramFileWriter.h"
#include "file/TuneOctFileReader.h"
#include "file/TuneOctFileWriter.h"
#include "file/TuneScaleFileReader.h"
#include "file/TuneScaleFileWriter.h"
#include "support/LibraryEditFixture.h"
#include "support/TemporaryFolder.h"

// Whatever text a program, tuning or preset holds comes back unchanged from
// every file and container the application writes, read by the readers the
// application reads them with.

using file::ReadError;
using file::WriteError;
using x58316_data::LibraryData;

namespace
{
juce::String text(const char* utf8)
{
    // Decodes the literal as UTF-8, so each multi-byte sequence below becomes a single character
    // rather than several.
    return juce::String::fromUTF8(utf8);
}

// The fixture's texts, each control character alone and between others,
// and the characters XML 1.0 refuses beyond them.
juce::StringArray everyText()
{
    auto texts = everykindoftext::informationTexts();
    // Covers codes 1 to 0x1F; code 0 is left out. That gives 31 characters, each adding two texts:
    // one alone and one between words.
    for (juce::juce_wchar c = 1; c < 0x20; ++c)
    {
        texts.add(juce::String::charToString(c));
        texts.add("before" + juce::String::charToString(c) + "after");
    }
    // Carriage returns and line feeds in mixed orders must come back exactly, not merged into one
    // kind of line end.
    texts.add("\r\n");
    texts.add("\r\r\n\n\r");
    texts.add(text("non-characters \xEF\xBF\xBE and \xEF\xBF\xBF"));
    // The first private use character, alone and followed by letters.
    texts.add(text("\xEE\x80\x80"));
    texts.add(text("\xEE\x80\x80" "A\xEE\x80\x80" "0\xEE\x80\x80" "a\xEE\x80\x80"));
    // Text that reads like markup references must come back character for character as typed, not
    // as the characters it names.
    texts.add(text("&#7; &amp; &#xE000; as typed"));
    return texts;
}

std::unique_ptr<LibraryData> libraryWithEveryText()
{
    const auto texts = everyText();
    // Wraps the index, so any number of slots can draw from the list, whatever its size.
    const auto textAt = [&](int n) { return texts[n % texts.size()]; };
    auto library = std::make_unique<LibraryData>();
    // Program i gets texts[i] as programmer and texts[(i + 37) % size] as comment. Scales and
    // octaves use other offsets (1 and 100, 2 and 200), so the three kinds hold shifted runs of
    // texts, not the same ones.
    for (int i = 0; i < LibraryData::numPrograms; ++i)
    {
        auto& program = library->getProgramData(i);
        program.information.programmer = textAt(i);
        program.information.comment = textAt(i + 37);
    }
    for (int s = 0; s < LibraryData::numTuneScales; ++s)
    {
        library->getTuneScaleData(s).information.programmer = textAt(s + 1);
        library->getTuneScaleData(s).information.comment = textAt(s + 100);
    }
    for (int o = 0; o < LibraryData::numTuneOcts; ++o)
    {
        library->getTuneOctData(o).information.programmer = textAt(o + 2);
        library->getTuneOctData(o).information.comment = textAt(o + 200);
    }
    return library;
}

template <typename Information>
void expectSameTexts(const Information& actual, const juce::String& programmer, const juce::String& comment,
                     const std::string& where)
{
    // The where text names the kind and the text index, so a failure inside a long loop can be
    // traced to its case.
    EXPECT_EQ(actual.programmer, programmer) << where;
    EXPECT_EQ(actual.comment, comment) << where;
}

// One program, user scale or user octave with the texts, through its file
// and through its clipboard container.
template <typename Data, typename Writer, typename Reader>
void expectTextsComeBack(const juce::File& file, const juce::String& programmer, const juce::String& comment,
                         const std::string& where)
{
    // One Data object is both written to the file and serialized, so the file and the container
    // are checked against the same source. ASSERT only returns from this helper, so the caller's
    // loop goes on with the next kind.
    Data written;
    written.information.programmer = programmer;
    written.information.comment = comment;
    ASSERT_EQ(Writer(written).write(file), WriteError::noError) << where;

    Data read;
    ASSERT_EQ(Reader(read).read(file), ReadError::noError) << where;
    expectSameTexts(read.information, programmer, comment, "file, " + where);

    Data pasted;
    // deserialize returns false when it refuses the bytes; the paste is then not compared.
    ASSERT_TRUE(pasted.deserialize(written.serialize())) << where;
    expectSameTexts(pasted.information, programmer, comment, "container, " + where);
}

class TextRoundTrip : public testing::Test
{
protected:
    // Each test gets its own temporary folder, so the file names reused below never meet files
    // from another test.
    testsupport::TemporaryFolder folder;
};
} // namespace

TEST_F(TextRoundTrip, EveryTextComesBackFromALibraryFileAndItsClipboardContainer)
{
    // Writes the whole library in one file and compares every field at once. The container is
    // built from the same library, not from the file.
    const auto library = libraryWithEveryText();
    const auto file = folder.getFile("texts.qarnlib");
    ASSERT_EQ(x58316_file::LibraryFileWriter(*library).write(file), WriteError::noError);

    LibraryData fromFile;
    ASSERT_EQ(x58316_file::LibraryFileReader(fromFile).read(file), ReadError::noError);
    EXPECT_EQ(testsupport::firstDifference(fromFile, *library), "");

    LibraryData fromContainer;
    ASSERT_TRUE(fromContainer.deserialize(library->serialize()));
    EXPECT_EQ(testsupport::firstDifference(fromContainer, *library), "");
}

TEST_F(TextRoundTrip, EveryTextComesBackFromProgramAndTuningFilesAndContainers)
{
    const auto texts = everyText();
    for (int i = 0; i < texts.size(); ++i)
    {
        // Text i is the programmer and text i + 1 the comment, wrapping to text 0 after the last,
        // so across the loop every text fills both fields.
        const auto programmer = texts[i];
        const auto comment = texts[(i + 1) % texts.size()];
        const auto where = "text " + std::to_string(i) + ": " + programmer.toStdString();
        // Each kind reuses one file name, so each round's write replaces the file of the round
        // before.
        expectTextsComeBack<x58316_data::ProgramData, x58316_file::ProgramFileWriter, x58316_file::ProgramFileReader>(
            folder.getFile("text.qarnprog"), programmer, comment, "program, " + where);
        expectTextsComeBack<x58316_data::TuneScaleData, x58316_file::TuneScaleFileWriter,
                            x58316_file::TuneScaleFileReader>(folder.getFile("text.qarntuns"), programmer, comment,
                                                              "user scale, " + where);
        expectTextsComeBack<x58316_data::TuneOctData, x58316_file::TuneOctFileWriter, x58316_file::TuneOctFileReader>(
            folder.getFile("text.qarntuno"), programmer, comment, "user octave, " + where);
    }
}

TEST_F(TextRoundTrip, EveryTextComesBackFromAPresetFile)
{
    const auto texts = everyText();
    const auto textAt = [&](int n) { return texts[n % texts.size()]; };
    // One preset per text. Its own fields take texts i to i + 5, and program p takes texts i + p
    // and i + p + 7, so each preset carries many texts and the next preset shifts them all by one.
    for (int i = 0; i < texts.size(); ++i)
    {
        auto preset = std::make_unique<x58316_data::PresetData>();
        // The DataID names the stored file and must not be empty.
        preset->information.dataID = "id " + textAt(i);
        preset->information.name = textAt(i + 1);
        preset->information.author = textAt(i + 2);
        preset->information.copyright = textAt(i + 3);
        preset->information.date = textAt(i + 4);
        preset->information.prefix = textAt(i + 5);
        for (int p = 0; p < x58316_data::PresetData::numPrograms; ++p)
        {
            preset->getProgramData(p).information.programmer = textAt(i + p);
            preset->getProgramData(p).information.comment = textAt(i + p + 7);
        }
        // The same file is rewritten each round, so each read sees only this round's preset.
        const auto file = folder.getFile("text.qarnpreset");
        ASSERT_EQ(x58316_file::PresetFileWriter(*preset).write(file), WriteError::noError);

        auto read = std::make_unique<x58316_data::PresetData>();
        ASSERT_EQ(x58316_file::PresetFileReader(*read).read(file), ReadError::noError) << i;
        const auto where = "preset " + std::to_string(i);
        EXPECT_EQ(read->information.dataID, preset->information.dataID) << where;
        EXPECT_EQ(read->information.name, preset->information.name) << where;
        EXPECT_EQ(read->information.author, preset->information.author) << where;
        EXPECT_EQ(read->information.copyright, preset->information.copyright) << where;
        EXPECT_EQ(read->information.date, preset->information.date) << where;
        EXPECT_EQ(read->information.prefix, preset->information.prefix) << where;
        // Every program slot is compared, not only the first, because each slot holds a different
        // pair of texts.
        for (int p = 0; p < x58316_data::PresetData::numPrograms; ++p)
            expectSameTexts(read->getProgramData(p).information, textAt(i + p), textAt(i + p + 7),
                            where + ", program " + std::to_string(p));
    }
}

TEST_F(TextRoundTrip, TheFixtureWrittenByAnEarlierBuildOpensWithItsTexts)
{
    // Written before the reader read control characters back: files of that
    // time open with the texts they were saved with.
    LibraryData read;
    // The stored library file and the stored container must both equal libraryWithEveryKindOfText.
    ASSERT_EQ(x58316_file::LibraryFileReader(read).read(everykindoftext::fixture("every-kind-of-text.qarnlib")),
              ReadError::noError);
    EXPECT_EQ(testsupport::firstDifference(read, *everykindoftext::libraryWithEveryKindOfText()), "");

    LibraryData pasted;
    juce::MemoryBlock container;
    ASSERT_TRUE(everykindoftext::fixture("every-kind-of-text.container").loadFileAsData(container));
    // Wraps the raw bytes loaded from disk so they take the same deserialize path as a paste.
    ASSERT_TRUE(pasted.deserialize(data::SerializedData(container)));
    EXPECT_EQ(testsupport::firstDifference(pasted, *everykindoftext::libraryWithEveryKindOfText()), "");
}

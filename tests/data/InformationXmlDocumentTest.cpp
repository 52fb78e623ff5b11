/*
 * Checks that data::writeInformationXmlDocument yields byte for byte what the framework's
 * XmlElement writer produces for the same information element. frameworkDocument builds the
 * element with createInformationXml and writes it with a default TextFormat, while ourDocument
 * copies the returned memory block into a string. The two are compared for each of the three
 * information root tags over a fixed set of texts and 500 random ones. The last test covers each
 * information class's createXmlDocument and the clipboard section built from that document.
 */
#include <gtest/gtest.h>

#include <random>

#include "data/InformationXml.h"
#include "data/ProgramInformation.h"
#include "data/SerializedSectionData.h"
#include "data/TuneOctInformation.h"
#include "data/TuneScaleInformation.h"

// The information documents are written without the framework's XML writer;
// every byte must still be the framework's, because files and clipboard
// contents written earlier hold exactly those bytes. The framework writing
// the same element is the reference.

namespace
{
std::string frameworkDocument(const juce::String& root, const juce::String& programmer, const juce::String& comment)
{
    juce::MemoryOutputStream out;
    data::createInformationXml(root, programmer, comment)->writeTo(out, juce::XmlElement::TextFormat());
    return out.toString().toStdString();
}

std::string ourDocument(const juce::String& root, const juce::String& programmer, const juce::String& comment)
{
    const auto block = data::writeInformationXmlDocument(root, programmer, comment);
    // Uses the block's size as the length, since the block has no terminator.
    return std::string(static_cast<const char*>(block.getData()), block.getSize());
}

juce::String fromCodePoints(std::initializer_list<juce::juce_wchar> codePoints)
{
    juce::String text;
    // Appends one character per code point, so values above 0xFFFF enter as single characters.
    for (auto c : codePoints)
        text += juce::String::charToString(c);
    return text;
}

juce::StringArray roots()
{
    return { x58316_data::ProgramInformation::rootTag, x58316_data::TuneScaleInformation::rootTag,
             x58316_data::TuneOctInformation::rootTag };
}
} // namespace

TEST(InformationXmlDocument, IsTheFrameworksDocumentForEveryKindOfText)
{
    juce::String everyAsciiCharacter;
    // Starts at 1, leaving the null character out.
    for (juce::juce_wchar c = 1; c < 128; ++c)
        everyAsciiCharacter += juce::String::charToString(c);

    const std::pair<const char*, juce::String> texts[] = {
        { "empty", "" },
        { "plain", "Program 12 (bass), by A.B. - 100% [v2] {x} ~/|*@#$!?;:=+_'\\" },
        { "every ASCII character", everyAsciiCharacter },
        { "named references", "<a href=\"x\">&amp;</a>" },
        { "line ends kept, tab referenced", "one\r\ntwo\nthree\rfour\tfive" },
        { "two-byte characters", fromCodePoints({ 0xE4, 0xF6, 0xFC, 0xDF, 0x7FF }) },
        { "three-byte characters", fromCodePoints({ 0x65E5, 0x672C, 0x8A9E, 0x800, 0xFFFD, 0xFFFF }) },
        { "four-byte characters", fromCodePoints({ 0x1D11E, 0x1F3B9, 0x10000, 0x10FFFF }) },
        { "references between plain runs", fromCodePoints({ 'a', 0xE9, 'b', '&', 'c', 0x1F3B9, 'd' }) },
        { "long", juce::String::repeatedString("A longer comment & more, ", 200) },
    };

    for (const auto& root : roots())
        for (const auto& [name, text] : texts)
        {
            SCOPED_TRACE(root + ": " + name);
            // Each text is tried once as programmer and once as comment, with the other text held
            // to a single letter.
            EXPECT_EQ(ourDocument(root, text, "c"), frameworkDocument(root, text, "c"));
            EXPECT_EQ(ourDocument(root, "p", text), frameworkDocument(root, "p", text));
        }
}

TEST(InformationXmlDocument, IsTheFrameworksDocumentForRandomTexts)
{
    // A fixed seed makes a reported case number reproduce the same texts.
    std::mt19937 random(20240611);
    const auto randomCodePoint = [&]() -> juce::juce_wchar {
        // Four equally likely classes, one per UTF-8 encoded length: 1 to 127, 0x80 to 0x7FF,
        // 0x800 to 0xFFFF, and 0x10000 to 0x10FFFF.
        switch (random() % 4)
        {
            case 0: return 1 + random() % 127;
            case 1: return 0x80 + random() % (0x800 - 0x80);
            case 2:
            {
                const auto c = 0x800 + random() % (0x10000 - 0x800);
                // Values from 0xD800 to 0xDFFF move down by 0x800, so 0xD900 becomes 0xD100 and
                // stays in the three-byte range.
                return c >= 0xD800 && c < 0xE000 ? c - 0x800 : c; // no surrogates
            }
            default: return 0x10000 + random() % (0x110000 - 0x10000);
        }
    };

    for (int n = 0; n < 500; ++n)
    {
        juce::String programmer, comment;
        // Programmers get up to 39 and comments up to 199 code points; either may be empty.
        for (auto i = random() % 40; i > 0; --i)
            programmer += juce::String::charToString(randomCodePoint());
        for (auto i = random() % 200; i > 0; --i)
            comment += juce::String::charToString(randomCodePoint());
        // Cycles through the three roots, one per case.
        const auto root = roots()[n % 3];
        // ASSERT stops the loop at the first mismatch, so only one failing case is reported.
        ASSERT_EQ(ourDocument(root, programmer, comment), frameworkDocument(root, programmer, comment))
            << "case " << n;
    }
}

TEST(InformationXmlDocument, EachInformationWritesItsOwnRootAndTexts)
{
    x58316_data::ProgramInformation program;
    program.programmer = "P & Q";
    program.comment = "one\r\ntwo";
    x58316_data::TuneScaleInformation scale;
    scale.comment = "scale";
    x58316_data::TuneOctInformation octave;
    octave.programmer = "octave";

    const auto bytes = [](const juce::MemoryBlock& block) { return block.toString().toStdString(); };
    // Texts left unset are written as empty, matching the framework document built with an empty
    // string.
    EXPECT_EQ(bytes(program.createXmlDocument()), frameworkDocument(program.rootTag, "P & Q", "one\r\ntwo"));
    EXPECT_EQ(bytes(scale.createXmlDocument()), frameworkDocument(scale.rootTag, "", "scale"));
    EXPECT_EQ(bytes(octave.createXmlDocument()), frameworkDocument(octave.rootTag, "octave", ""));

    // The clipboard's information section: the same document and one zero byte.
    EXPECT_EQ(data::informationSectionFromDocument(program.createXmlDocument()),
              data::informationSectionFromXml(*program.createXml()));
    // The size check pins the difference to exactly one appended byte.
    EXPECT_EQ(data::informationSectionFromDocument(program.createXmlDocument()).getSize(),
              program.createXmlDocument().getSize() + 1);
}

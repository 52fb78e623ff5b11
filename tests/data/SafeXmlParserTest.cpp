/*
 * Tests data::parseXmlSafely and data::holdsDocumentTypeDeclaration. Documents are refused when
 * they hold DOCTYPE or ENTITY declarations in any letter case, malformed UTF-8, unknown entities,
 * processing instructions other than the XML declaration, or more than XmlReadLimits allows in
 * depth, nodes, attributes or bytes; otherwise the parser must build the same tree as
 * juce::XmlDocument. Further cases fix behaviour the application's own writers rely on: reading
 * stops at the first zero byte, control characters written as numeric references come back,
 * carriage returns inside text survive, and white space between elements is dropped.
 */
#include <gtest/gtest.h>

#include "data/SafeXmlParser.h"

namespace
{
// When refused is true, the case also expects parseXmlSafely to return null for the same text.
struct DeclarationCase
{
    const char* text;
    bool refused;
};

class DocumentTypeDeclarations : public testing::TestWithParam<DeclarationCase>
{
};
} // namespace

TEST_P(DocumentTypeDeclarations, AreFoundInAnyLetterCase)
{
    const auto& c = GetParam();
    EXPECT_EQ(data::holdsDocumentTypeDeclaration(juce::String::fromUTF8(c.text)), c.refused) << c.text;
    if (c.refused)
        EXPECT_EQ(data::parseXmlSafely(juce::String::fromUTF8(c.text)), nullptr) << c.text;
}

// A "<!" followed by DOCTYPE or ENTITY in any letter case counts, even after the root or after a
// comment that itself holds "<!"; the words inside CDATA, after "< !" with a space, the cut-off
// "<!DOCTYP", a lone "<!" at the end and the empty text do not.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentTypeDeclarations,
    testing::Values(DeclarationCase { "<!DOCTYPE a [<!ENTITY b \"c\">]><a/>", true },
                    DeclarationCase { "<?xml version=\"1.0\"?>\n<!doctype a><a/>", true },
                    DeclarationCase { "<a/><!DocType a>", true },
                    DeclarationCase { "<!ENTITY x \"y\"><a/>", true },
                    DeclarationCase { "<a><!-- <! --><!entity x \"y\"></a>", true },
                    DeclarationCase { "<a><!-- a comment --></a>", false },
                    DeclarationCase { "<a><![CDATA[ DOCTYPE ENTITY ]]></a>", false },
                    DeclarationCase { "<a>< !DOCTYPE</a>", false },
                    DeclarationCase { "<a>\xc3\x9c" "ber</a><!", false },
                    DeclarationCase { "<!DOCTYP", false },
                    DeclarationCase { "", false }));

// An XML declaration followed by CRLF is accepted; plain text gives null.
TEST(SafeXmlParser, ParsesOrdinaryDocuments)
{
    auto element = data::parseXmlSafely("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root><Child>text</Child></Root>");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getTagName(), "Root");
    EXPECT_EQ(element->getChildByName("Child")->getAllSubText(), "text");
    EXPECT_EQ(data::parseXmlSafely("not xml"), nullptr);
}

namespace
{
// The explicit length lets zero bytes and invalid UTF-8 reach the parser unchanged.
std::unique_ptr<juce::XmlElement> parseBytes(const std::string& bytes)
{
    return data::parseXmlSafely(bytes.data(), bytes.size());
}

std::string repeated(const std::string& text, int times)
{
    std::string result;
    result.reserve(text.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// nested(2) gives "<a><a></a></a>", a document exactly two elements deep.
std::string nested(int depth)
{
    return repeated("<a>", depth) + repeated("</a>", depth);
}

// The framework's own parser builds the tree the readers were written for:
// on well-formed documents ours must build the same one.
class SameTreeAsTheFrameworkParser : public testing::TestWithParam<const char*>
{
};
} // namespace

TEST_P(SameTreeAsTheFrameworkParser, OnWellFormedDocuments)
{
    const juce::String text = juce::String::fromUTF8(GetParam());
    const auto expected = juce::XmlDocument(text).getDocumentElement();
    ASSERT_NE(expected, nullptr) << GetParam();
    const auto parsed = data::parseXmlSafely(text);
    ASSERT_NE(parsed, nullptr) << GetParam();
    // false asks isEquivalentTo to compare attributes in order as well.
    EXPECT_TRUE(parsed->isEquivalentTo(expected.get(), false))
        << GetParam() << "\nours:\n" << parsed->toString() << "\nframework's:\n" << expected->toString();
}

// Covers entity and character references, comments and CDATA inside text, both quote styles, UTF-8
// text, dotted and coloned tag names, and text after the root element, which is not read.
INSTANTIATE_TEST_SUITE_P(Documents, SameTreeAsTheFrameworkParser, testing::Values(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Root>\r\n  <Child>text</Child>\r\n  <Empty/>\r\n</Root>\r\n",
    "<a>  spaced  words \n second line </a>",
    "<a>&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#169;</a>",
    "<a>before<b>inside</b>after<c/></a>",
    "<a>one<!-- a comment -->run</a>",
    "<a>text<![CDATA[<raw> & ]]>more</a>",
    "<a><![CDATA[ ]]></a>",
    "<a x=\"1\" y='two &amp; &#10;' z=\"\"/>",
    "<!-- before --><a>\xc3\x9c" "ber \xe2\x82\xac</a>",
    "<a><b><c><d>deep</d></c></b></a>",
    "<a>x</a>  trailing text is not read",
    "<A.b-c_d:e>colon and points</A.b-c_d:e>"));

namespace
{
struct RefusedDocument
{
    const char* description;
    std::string bytes;
};

class RefusedDocuments : public testing::TestWithParam<RefusedDocument>
{
};
} // namespace

TEST_P(RefusedDocuments, GiveNoElement)
{
    // A refused document must give null, never a partial tree.
    EXPECT_EQ(parseBytes(GetParam().bytes), nullptr);
}

// At the limits: maximumDepth + 1 nested elements is one level too deep; maximumNodes children
// plus the root is one node too many; maximumDocumentBytes - 6 letters plus 7 bytes of tags is one
// byte over. The zero-byte case stops reading inside an open element, leaving it unclosed.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedDocuments, testing::Values(
    RefusedDocument { "malformed UTF-8 at the end", "<a>\xff" },
    RefusedDocument { "malformed UTF-8 inside a text", "<a>x\xff y</a>" },
    RefusedDocument { "an overlong UTF-8 tag name", "<\xc1\x83/>" },
    RefusedDocument { "an unfinished character reference", "<a>&#x" },
    RefusedDocument { "an unknown entity", "<a>&unknown;</a>" },
    RefusedDocument { "a reference to a character XML forbids", "<a>&#0;</a>" },
    RefusedDocument { "a processing instruction inside an element", "<a><?x?>b</a>" },
    RefusedDocument { "an unterminated processing instruction", "<a><?x b</a>" },
    RefusedDocument { "a processing instruction before the element", "<?style x?><a/>" },
    RefusedDocument { "nesting 30000 deep", repeated("<a>", 30000) },
    RefusedDocument { "nesting one deeper than allowed", nested(data::XmlReadLimits::maximumDepth + 1) },
    RefusedDocument { "a long close tag under deep nesting", repeated("<a>", 3000) + "</" + std::string(100000, 'x') },
    RefusedDocument { "one node more than allowed", "<r>" + repeated("<b/>", data::XmlReadLimits::maximumNodes) + "</r>" },
    RefusedDocument { "too many attributes", "<r" + [] {
                          // 300 empty attributes named a0 to a299 on one element, which the parser
                          // refuses.
                          std::string attributes;
                          for (int i = 0; i < 300; ++i)
                              attributes += " a" + std::to_string(i) + "=\"\"";
                          return attributes;
                      }() + "/>" },
    RefusedDocument { "a document one byte above the limit",
                      "<a>" + std::string(data::XmlReadLimits::maximumDocumentBytes - 6, 'x') + "</a>" },
    RefusedDocument { "a zero byte inside the element", std::string("<a>x\0</a>", 9) },
    RefusedDocument { "an unclosed element", "<a><b></a>" },
    RefusedDocument { "text only", "just text" },
    RefusedDocument { "nothing", "" }));

TEST(SafeXmlParser, AcceptsDocumentsAtItsLimits)
{
    using Limits = data::XmlReadLimits;
    // Each limit is met exactly: nested(maximumDepth) is allowed.
    EXPECT_NE(parseBytes(nested(Limits::maximumDepth)), nullptr);
    // The root and its children are the nodes.
    const auto wide = parseBytes("<r>" + repeated("<b/>", Limits::maximumNodes - 1) + "</r>");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getNumChildElements(), Limits::maximumNodes - 1);
    // 7 bytes of tags plus maximumDocumentBytes - 7 letters is exactly the byte limit.
    const auto large = parseBytes("<a>" + std::string(Limits::maximumDocumentBytes - 7, 'x') + "</a>");
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->getAllSubText().length(), (int) Limits::maximumDocumentBytes - 7);
}

TEST(SafeXmlParser, ReadsBytesUpToTheirFirstZeroByte)
{
    // An information section on the clipboard ends with a zero byte.
    const auto element = parseBytes(std::string("<a>x</a>\0<b>", 12));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getAllSubText(), "x");
}

TEST(SafeXmlParser, WhatItReadsTheFrameworkWritesReadablyAgain)
{
    // A loaded document is saved again by the framework's writer (the
    // preferences are): the saved text must load to the same tree.
    const std::string texts[] = {
        "<\xc3\x9c" "ber a=\"line&#10;next&#9;tab\">\xe2\x82\xac &amp; <i>x</i></\xc3\x9c" "ber>",
        "<a><b c='&lt;&quot;'/>t &gt; u</a>",
    };
    for (const auto& text : texts)
    {
        const auto first = parseBytes(text);
        ASSERT_NE(first, nullptr) << text;
        juce::XmlElement::TextFormat format;
        // A short wrap length makes the writer break long lines, so its line breaking must read
        // back to the same tree.
        format.lineWrapLength = 60;
        const auto written = first->toString(format);
        const auto second = data::parseXmlSafely(written);
        ASSERT_NE(second, nullptr) << written;
        EXPECT_TRUE(second->isEquivalentTo(first.get(), false)) << written;
    }
}

namespace
{
struct ReadBackCase
{
    const char* description;
    std::string document;
    // Both read back through getAllSubText and getStringAttribute, converted to UTF-8 for
    // comparison.
    std::string text;      // of the document element, as UTF-8
    std::string attribute; // its attribute "v", as UTF-8
};

class TextsWrittenByTheApplication : public testing::TestWithParam<ReadBackCase>
{
};
} // namespace

// The writers write control characters as numbered references and carriage
// returns as they are; XML 1.0 forbids the one and turns the other into a
// line feed. Both come back as they were written.
TEST_P(TextsWrittenByTheApplication, ComeBackAsTheyWereWritten)
{
    const auto& c = GetParam();
    const auto element = parseBytes(c.document);
    ASSERT_NE(element, nullptr) << c.description;
    EXPECT_EQ(element->getAllSubText().toStdString(), c.text) << c.description;
    EXPECT_EQ(element->getStringAttribute("v").toStdString(), c.attribute) << c.description;
}

// Worked cases: &#13; gives a carriage return, and a raw one inside text is kept as written, but a
// raw one inside an attribute becomes a space, so "1\r2" reads "1 2". White space between child
// elements is dropped, while an element holding only white space keeps it. References inside CDATA
// or a comment stay literal text, and U+FFFE, U+FFFF and U+E000 pass through as written or
// referenced.
INSTANTIATE_TEST_SUITE_P(Cases, TextsWrittenByTheApplication, testing::Values(
    ReadBackCase { "every forbidden control character, decimal",
                   "<a v=\"&#1;&#8;&#11;&#12;&#14;&#31;\">&#1;&#2;&#3;&#4;&#5;&#6;&#7;&#8;&#11;&#12;&#14;&#15;&#16;"
                   "&#17;&#18;&#19;&#20;&#21;&#22;&#23;&#24;&#25;&#26;&#27;&#28;&#29;&#30;&#31;</a>",
                   "\x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0c\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a"
                   "\x1b\x1c\x1d\x1e\x1f",
                   "\x01\x08\x0b\x0c\x0e\x1f" },
    ReadBackCase { "hexadecimal and padded references", "<a v='&#x7;'>&#x1F;&#x0001;&#0000027;</a>",
                   "\x1f\x01\x1b", "\x07" },
    ReadBackCase { "references to tab, line feed and carriage return",
                   "<a v=\"&#9;&#10;&#13;\">&#9;x&#10;&#13;</a>", "\tx\n\r", "\t\n\r" },
    ReadBackCase { "carriage returns inside a text", "<a>one\r\ntwo\rthree\n\r</a>", "one\r\ntwo\rthree\n\r", "" },
    ReadBackCase { "line ends between elements are no text", "<a>\r\n  <b>x\ry</b>\r\n</a>", "x\ry", "" },
    ReadBackCase { "a raw carriage return in a value is white space", "<a v=\"1\r2\"/>", "", "1 2" },
    ReadBackCase { "the non-characters U+FFFE and U+FFFF", "<a v=\"&#65535;\">&#65534;&#xFFFF;</a>",
                   "\xef\xbf\xbe\xef\xbf\xbf", "\xef\xbf\xbf" },
    ReadBackCase { "U+E000 written as it is or as a reference, before letters",
                   "<a v=\"\xee\x80\x80" "A\">\xee\x80\x80" "0&#57344;G&#xe000;a\xee\x80\x80</a>",
                   "\xee\x80\x80" "0\xee\x80\x80G\xee\x80\x80" "a\xee\x80\x80", "\xee\x80\x80" "A" },
    ReadBackCase { "references inside a CDATA section are text",
                   "<a><![CDATA[&#7;\r\n]]></a>", "&#7;\r\n", "" },
    ReadBackCase { "a comment between protected texts", "<a>&#7;<!-- &#8; \xee\x80\x80 -->&#9;</a>", "\x07\t", "" },
    ReadBackCase { "an element whose text is only white space", "<a v=\" \">\r\n\t </a>", "\r\n\t ", " " },
    ReadBackCase { "an element whose text is a reference to white space", "<a>&#10;</a>", "\n", "" },
    ReadBackCase { "white space around and between elements is layout",
                   "<a> <b/> <c>x</c>\t<!-- c --> &#10;&#32;<d/>\r\n</a>", "x", "" },
    ReadBackCase { "raw control characters", "<a v=\"\x02\">\x01\x1f</a>", "\x01\x1f", "\x02" },
    ReadBackCase { "a declaration and line ends before the element",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<a>&#7;</a>\r\n", "\x07", "" }));

TEST(SafeXmlParser, StillRefusesWhatNoTextCanHold)
{
    // Even with control character references accepted, these are refused: NUL, a surrogate, a code
    // point above U+10FFFF, a number too long to hold, references in a tag or attribute name, a
    // missing semicolon and an empty reference.
    for (const char* document : { "<a>&#0;</a>", "<a>&#xD800;</a>", "<a>&#1114112;</a>", "<a>&#99999999999999999999;</a>",
                                  "<&#7;/>", "<a &#7;=\"\"/>", "<a>&#7</a>", "<a>&#;</a>" })
        EXPECT_EQ(parseBytes(document), nullptr) << document;
}

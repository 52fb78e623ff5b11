#include <gtest/gtest.h>

#include "data/SafeXmlParser.h"

namespace
{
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

TEST(SafeXmlParser, ParsesOrdinaryDocuments)
{
    auto element = data::parseXmlSafely("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root><Child>text</Child></Root>");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getTagName(), "Root");
    EXPECT_EQ(element->getChildByName("Child")->getAllSubText(), "text");
    EXPECT_EQ(data::parseXmlSafely("not xml"), nullptr);
}

/*
 * Checks how CDWXResource reads the localisation table and other bundle resources. Keys are looked
 * up among the root's direct children, ignoring case, and the first of equal tags wins. A broken,
 * missing or oversized table gives empty texts. readBundleResource reports the whole size but
 * fills at most the buffer, and the first folder holding a resource wins. The fixture points the
 * bundle folders at a new temporary folder and deletes the CDWXResource instance before and after
 * each test. Then the next lookup reads the table written by that test, not one loaded before.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/BundleResources.h"
#include "ui/CDWXResource.h"

namespace
{
// A localisation table of its own in a temporary bundle folder; the real one
// is restored afterwards.
class LocalisationTable : public testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name; the folder itself is made on the next line.
        folder = juce::File::createTempFile("bundle");
        ASSERT_TRUE(folder.createDirectory());
        platform::setBundleResourceFoldersForTesting({ folder });
        deleteTable();
    }

    void TearDown() override
    {
        deleteTable();
        platform::setBundleResourceFoldersForTesting({});
        folder.deleteRecursively();
    }

    static void deleteTable()
    {
        // hasInstance is checked first, so that deleting never goes through getInstance when no
        // instance exists.
        if (CDWXResource::hasInstance())
            delete CDWXResource::getInstance();
    }

    juce::File tableFile() const { return folder.getChildFile("LocalizableStrings.xml"); }

    void writeTable(const juce::String& xml) { ASSERT_TRUE(tableFile().replaceWithText(xml)); }

    juce::File folder;
};
} // namespace

TEST_F(LocalisationTable, KeysMatchIgnoringCaseAndTheFirstOfEqualTagsWins)
{
    writeTable("<AnyRoot>"
               "<commonok Text=\"Okay\"/>"
               "<CommonCancel Text=\"First\"/>"
               "<COMMONCANCEL Text=\"Second\"/>"
               "<Holder><NestedKey Text=\"Hidden\"/></Holder>"
               "<NoText Other=\"x\"/>"
               "<Accented Text=\"Caf&#233; &lt;1&gt; &amp; &#26085;&#26412;&#35486;\"/>"
               "</AnyRoot>");

    struct Case
    {
        const char* key;
        juce::String expected;
    };
    const Case cases[] = {
        { "CommonOK", "Okay" },
        { "COMMONok", "Okay" },
        { "commoncancel", "First" },
        { "NestedKey", "" }, // only direct children of the root count
        { "Holder", "" },    // a child without "Text"
        { "NoText", "" },
        { "Missing", "" },
        { "", "" },
        { "Accented", juce::String(juce::CharPointer_UTF8("Caf\xc3\xa9 <1> & \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e")) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDWXResource::getString(c.key), c.expected) << c.key;
    // The table counts as loaded even though several keys have no text.
    EXPECT_TRUE(CDWXResource::getInstance()->isLoaded());
}

TEST_F(LocalisationTable, ABrokenOrMissingTableGivesEmptyTextsAndTheProgramGoesOn)
{
    struct Case
    {
        const char* name;
        const char* content; // null: no file at all
    };
    const Case cases[] = {
        { "missing", nullptr },
        { "empty", "" },
        { "not xml", "CommonOK = OK" },
        { "unclosed", "<Root><CommonOK Text=\"OK\"/>" },
        { "entity bomb", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                         "<Root><CommonOK Text=\"&b;\"/></Root>" },
    };
    for (const auto& c : cases)
    {
        // Deleting the instance and the file before each case makes the lookup read this case's
        // content afresh.
        deleteTable();
        tableFile().deleteFile();
        if (c.content != nullptr)
            writeTable(c.content);

        EXPECT_EQ(CDWXResource::getString("CommonOK"), "") << c.name;
        EXPECT_FALSE(CDWXResource::getInstance()->isLoaded()) << c.name;
    }
}

TEST_F(LocalisationTable, ReadingABundleResourceReportsItsSizeAndFillsAtMostTheBuffer)
{
    ASSERT_TRUE(folder.getChildFile("Sample.bin").replaceWithText("0123456789"));

    int size = 0;
    // A null buffer of length 0 asks for the size alone.
    CDWXResource::readBundleResource("Sample", "bin", nullptr, 0, size);
    EXPECT_EQ(size, 10);

    char small[4] = { 'x', 'x', 'x', 'x' };
    // Only three bytes are copied and no terminator is written, so the fourth 'x' stays; the size
    // is still the whole file's 10.
    CDWXResource::readBundleResource("Sample", "bin", small, 3, size);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(juce::String(small, 4), "012x");

    char large[16] = {};
    CDWXResource::readBundleResource("Sample", "bin", large, (int) sizeof(large), size);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(juce::String(large, 10), "0123456789");

    CDWXResource::readBundleResource("Missing", "bin", large, (int) sizeof(large), size);
    EXPECT_EQ(size, -1);
    // A name that leads out of the folder gives -1 too.
    CDWXResource::readBundleResource("../Sample", "bin", large, (int) sizeof(large), size);
    EXPECT_EQ(size, -1);
}

TEST_F(LocalisationTable, AnOversizedTableIsRefusedBeforeAnythingIsReserved)
{
    writeTable("<Root><CommonOK Text=\"OK\"/></Root>");
    // The table keeps its text but grows one byte past the limit, and the rest is filled with
    // zeros.
    std::filesystem::resize_file(tableFile().getFullPathName().toStdString(),
                                 (std::uintmax_t) CDWXResource::maximumResourceSize + 1);

    int size = 0;
    CDWXResource::readBundleResource("LocalizableStrings", "xml", nullptr, 0, size);
    EXPECT_EQ(size, -1);
    EXPECT_EQ(CDWXResource::getString("CommonOK"), "");
}

TEST_F(LocalisationTable, TheFirstFolderHoldingTheResourceWins)
{
    auto second = folder.getChildFile("second");
    ASSERT_TRUE(second.createDirectory());
    // The absent folder is skipped. Both second and folder hold a table, and second comes first in
    // the list, so its text wins.
    platform::setBundleResourceFoldersForTesting({ folder.getChildFile("absent"), second, folder });
    ASSERT_TRUE(second.getChildFile("LocalizableStrings.xml").replaceWithText("<R><Key Text=\"second\"/></R>"));
    writeTable("<R><Key Text=\"third\"/></R>");

    EXPECT_EQ(CDWXResource::getString("Key"), "second");
}

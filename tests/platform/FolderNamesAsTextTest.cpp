#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "support/MalformedUtf8.h"
#include "support/TemporaryFolder.h"

namespace
{
// The framework's own listings (its directory iterator, which its file
// browser and file searches use) see only the names that are well-formed
// UTF-8. Read as text, the others would name other files, and the framework
// writes beyond its buffer making text of them (AddressSanitizer reports it).
TEST(FolderNamesAsText, TheFrameworksListingsLeaveOutNamesThatAreNoText)
{
    testsupport::TemporaryFolder folder;
    const auto top = folder.getFolder().getFullPathName().toStdString();
    const std::set<std::string> wellFormed { "kept.txt", "\xe3\x83\x80.qarnlib", "..x" };
    for (const auto& name : wellFormed)
        ASSERT_TRUE(folder.getFile(juce::String::fromUTF8(name.c_str())).create());
    for (const auto& c : testsupport::malformedUtf8())
    {
        std::FILE* file = std::fopen((top + "/a" + c.bytes + "b.qarnlib").c_str(), "wb");
        ASSERT_NE(file, nullptr) << c.what;
        std::fclose(file);
    }

    std::set<std::string> listed;
    for (const auto& entry : juce::RangedDirectoryIterator(folder.getFolder(), false, "*",
                                                           juce::File::findFilesAndDirectories))
        listed.insert(entry.getFile().getFileName().toStdString());
    EXPECT_EQ(listed, wellFormed);

    const auto found = folder.getFolder().findChildFiles(juce::File::findFiles, false, "*.qarnlib");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].getFileName(), juce::String::fromUTF8("\xe3\x83\x80.qarnlib"));
}
} // namespace

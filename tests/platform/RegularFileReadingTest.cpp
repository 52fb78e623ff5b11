#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/RegularFileReading.h"
#include "support/TemporaryFolder.h"

// What the application reads of its own files is read only when it is a
// regular file, and never beyond the limit. A FIFO opened for reading the
// usual way waits for a writer: were it opened so, these tests would hang.

namespace
{
std::string asString(const juce::MemoryBlock& bytes)
{
    return std::string(static_cast<const char*>(bytes.getData()), bytes.getSize());
}
} // namespace

TEST(RegularFileReading, ReadsARegularFileUpToItsLimit)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.getFile("ten.bin");
    ASSERT_TRUE(file.replaceWithText("0123456789"));

    juce::MemoryBlock bytes;
    EXPECT_TRUE(platform::readRegularFile(file, 10, bytes));
    EXPECT_EQ(asString(bytes), "0123456789");
    EXPECT_FALSE(platform::readRegularFile(file, 9, bytes));
    EXPECT_EQ(bytes.getSize(), 0u);

    const auto empty = folder.getFile("empty.bin");
    ASSERT_TRUE(empty.create());
    EXPECT_TRUE(platform::readRegularFile(empty, 10, bytes));
    EXPECT_EQ(bytes.getSize(), 0u);

    // Through a link to a regular file.
    const auto link = folder.getFile("link.bin");
    ASSERT_EQ(::symlink(file.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    EXPECT_TRUE(platform::readRegularFile(link, 10, bytes));
    EXPECT_EQ(asString(bytes), "0123456789");
}

TEST(RegularFileReading, ReadsWhatAFileHoldsWhateverSizeItReports)
{
    // A regular file that reports the size 0 yet holds text.
    const juce::File status("/proc/self/status");
    struct stat info {};
    ASSERT_EQ(::stat("/proc/self/status", &info), 0);
    ASSERT_EQ(info.st_size, 0);

    juce::MemoryBlock bytes;
    ASSERT_TRUE(platform::readRegularFile(status, 1 << 20, bytes));
    EXPECT_EQ(asString(bytes).rfind("Name:", 0), 0u) << asString(bytes);
    EXPECT_FALSE(platform::readRegularFile(status, 16, bytes));
}

TEST(RegularFileReading, RefusesEverythingElseWithoutWaiting)
{
    testsupport::TemporaryFolder folder;
    const auto fifo = folder.getFile("fifo");
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto zeroes = folder.getFile("zeroes");
    ASSERT_EQ(::symlink("/dev/zero", zeroes.getFullPathName().toRawUTF8()), 0);
    const auto dangling = folder.getFile("dangling");
    ASSERT_EQ(::symlink(folder.getFile("nothing").getFullPathName().toRawUTF8(),
                        dangling.getFullPathName().toRawUTF8()), 0);
    const auto subfolder = folder.getFile("folder");
    ASSERT_TRUE(subfolder.createDirectory());

    for (const auto& file : { fifo, zeroes, dangling, subfolder, folder.getFile("missing"), juce::File() })
    {
        juce::MemoryBlock bytes("left over", 9);
        EXPECT_FALSE(platform::readRegularFile(file, 1 << 20, bytes)) << file.getFullPathName();
        EXPECT_EQ(bytes.getSize(), 0u) << file.getFullPathName();
    }
}

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "platform/BrokenPipes.h"
#include "support/HelperProcess.h"

namespace
{
// Run in a process of its own, which starts with the system's default for
// broken pipes (the test program, like the application, has turned it off):
// a write whose reader has gone.
TEST(BrokenPipesHelper, DISABLED_WritesToAPipeWithoutAReader)
{
    std::signal(SIGPIPE, SIG_DFL);
    platform::keepBrokenPipesFromEndingTheProcess();

    int ends[2] = { -1, -1 };
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const char byte = 1;
    errno = 0;
    EXPECT_EQ(::write(ends[1], &byte, 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);
}

TEST(BrokenPipes, AWriteWithoutAReaderFailsInsteadOfEndingTheProcess)
{
    testsupport::HelperProcess helper("BrokenPipesHelper.DISABLED_WritesToAPipeWithoutAReader", {});
    ASSERT_TRUE(helper.hasStarted());
    EXPECT_TRUE(helper.finishedWell());
}
} // namespace

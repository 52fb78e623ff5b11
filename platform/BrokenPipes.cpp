/*
 * Ignores SIGPIPE for the whole process, so writes to a broken pipe fail with an error instead.
 */
#include "platform/BrokenPipes.h"

#include <csignal>

namespace platform
{
void keepBrokenPipesFromEndingTheProcess()
{
    std::signal(SIGPIPE, SIG_IGN);
}
} // namespace platform

#pragma once

namespace platform
{
// Makes a write to a pipe or socket whose reading end has gone fail with
// EPIPE instead of ending the process with SIGPIPE. The framework's message
// queue is such a pair of sockets, and its destructor closes the reading end
// first: a thread that posts a message at that moment, as the program ends,
// would otherwise kill the process at its very end. Call it before any thread
// runs.
void keepBrokenPipesFromEndingTheProcess();
} // namespace platform

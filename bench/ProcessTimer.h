#pragma once

#include <optional>
#include <string>
#include <vector>

namespace processtimer
{
// Runs a program (looked up on PATH) with the arguments and waits for it:
// the wall-clock seconds from starting it to its end, start-up and exit
// included. Its standard output is discarded, its errors are shown. Nothing
// when it cannot be started or does not end with status 0.
std::optional<double> secondsToRun(const std::vector<std::string>& commandLine);

// The standard output of a command, or nothing when it fails.
std::optional<std::string> outputOf(const std::vector<std::string>& commandLine);
} // namespace processtimer

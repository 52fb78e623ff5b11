#pragma once

#include <optional>
#include <string>
#include <vector>

namespace processtimer
{
struct FinishedProcess
{
    double wallSeconds = 0; // from starting it to its end, start-up and exit included
    std::string output;     // what it wrote to standard output
};

// Runs a program (looked up on PATH) with the arguments and waits for it;
// its errors are shown. Nothing when it cannot be started or does not end
// with status 0.
std::optional<FinishedProcess> run(const std::vector<std::string>& commandLine);
} // namespace processtimer

/*
 * Remembers the first real write problem of the run and hands it out at most once, so the user is
 * told only a single time.
 */
#include "preferences/PreferencesWriteNotice.h"

namespace x58316_preferences
{
void PreferencesWriteNotice::note(const PreferencesWriteProblem& problem)
{
    if (problem.kind != PreferencesWriteProblem::Kind::none && !noted)
        noted = problem;
}

std::optional<PreferencesWriteProblem> PreferencesWriteNotice::takeProblemToTell()
{
    if (told || !noted)
        return std::nullopt;
    told = true;
    return noted;
}
} // namespace x58316_preferences

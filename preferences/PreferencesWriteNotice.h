#pragma once

#include <optional>

#include "preferences/PreferencesWriteProblem.h"

namespace x58316_preferences
{
// Which problem the user is told of: the first one noted in the run, once.
class PreferencesWriteNotice
{
public:
    // Keeps the problem unless one was noted before; none is not noted.
    void note(const PreferencesWriteProblem& problem);

    // The problem noted first, the first time it is asked for after it was
    // noted; nothing before that and ever after.
    std::optional<PreferencesWriteProblem> takeProblemToTell();

private:
    std::optional<PreferencesWriteProblem> noted;
    bool told = false;
};
} // namespace x58316_preferences

/*
 * Lets GoogleTest print a PreferencesWriteProblem::Kind by its name in failure messages; it is
 * found through the kind's namespace.
 */
#pragma once

#include <ostream>

#include "preferences/PreferencesWriteProblem.h"

// Failures name the kind of problem rather than its bytes.
namespace x58316_preferences
{
inline void PrintTo(PreferencesWriteProblem::Kind kind, std::ostream* out)
{
    using Kind = PreferencesWriteProblem::Kind;
    // Each listed kind returns after printing its name. Any other value leaves the switch and is
    // printed as its integer, e.g. "kind 9".
    switch (kind)
    {
        case Kind::none: *out << "none"; return;
        case Kind::readOnlyFile: *out << "readOnlyFile"; return;
        case Kind::notAFile: *out << "notAFile"; return;
        case Kind::othersFile: *out << "othersFile"; return;
        case Kind::folderNotWritable: *out << "folderNotWritable"; return;
        case Kind::refusedBySystem: *out << "refusedBySystem"; return;
        case Kind::unreadableFileKept: *out << "unreadableFileKept"; return;
        case Kind::saveFailed: *out << "saveFailed"; return;
    }
    *out << "kind " << static_cast<int>(kind);
}
} // namespace x58316_preferences

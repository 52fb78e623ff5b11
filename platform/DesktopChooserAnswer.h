#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform
{
// What the desktop's chooser program (zenity, kdialog) answered.
struct DesktopChooserAnswer
{
    enum class Outcome
    {
        chosen,    // names holds the chosen names, at least one
        cancelled, // the user closed the chooser without choosing
        refused,   // the program answered with something that names no file exactly
    };

    Outcome outcome = Outcome::cancelled;
    // Absolute names in strictly well-formed UTF-8, in the order given.
    std::vector<std::string> names;
};

// More output than any answer of the choosers needs: a longer one is refused
// rather than read on without end.
constexpr size_t maximumChooserOutputSize = 1024 * 1024;

// Whether output of this many bytes is more than any answer may hold. The
// one comparison both the reader, which ends the program there, and the
// answer's check go by.
constexpr bool isPastChooserOutputCap(size_t size)
{
    return size > maximumChooserOutputSize;
}

// The separator the chooser is asked to put between several chosen names.
// The chooser gives each name in its canonical form (GLib's file paths):
// absolute, without an empty component, not ending with "/". No such name
// holds "//", so splitting there never breaks a name apart, and as no name
// ends with "/" the first "//" after a name is the separator itself. A
// newline would not do: a name may hold "\n/", and would then come apart
// into two absolute names of other files; ":" is found in names as well.
constexpr const char* severalNamesSeparator = "//";

// Reads the chooser's standard output and exit status. The programs end their
// answer with one newline, which is taken off; an answer without it was cut
// short. separator splits several names (empty when one name was asked for,
// which is then taken whole, newlines and all). The answer is refused when
// it is past the cap (isPastChooserOutputCap), when any name is empty, not
// absolute, or not strictly well-formed UTF-8 ("(null)" is what zenity gives
// for a name that is not), when any name ends with "/" (a folder), or when
// the program failed yet printed something. A failure without output is a
// cancel.
DesktopChooserAnswer readDesktopChooserAnswer(const std::string& output, bool exitedWithSuccess,
                                              const std::string& separator);
} // namespace platform

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform
{
// The file chooser programs of the desktops: GNOME's and KDE's.
enum class DesktopChooserProgram
{
    zenity,
    kdialog,
};

// What a chooser is asked for. Texts are UTF-8.
struct DesktopChooserRequest
{
    std::string title;
    std::string pattern; // "*.ext", several joined by ";"; empty or "*" for every file
    bool saving = false;
    bool warnAboutOverwriting = false;
    bool several = false;
    std::string startFolder;         // absolute
    unsigned long parentWindow = 0;  // the window it belongs to on the display; 0 for none
};

struct FoundChooserProgram
{
    DesktopChooserProgram program;
    std::string path; // absolute
};

// The chooser of this desktop among the executables in searchPath (a PATH
// value): kdialog in a KDE session or when zenity is missing, zenity
// otherwise, nothing when neither is there. Only absolute folders of the path
// are searched, so that the choice does not depend on the working folder.
// Looks at the file system: not on the message thread.
std::optional<FoundChooserProgram> findDesktopChooserProgram(const std::string& searchPath, bool isKdeSession);

// The separator the program is asked to put between several names; empty
// when it is asked for one name.
std::string separatorAskedFor(DesktopChooserProgram program, const DesktopChooserRequest& request);

// The program's argument vector, its name first. Several names are asked of
// zenity only: kdialog can separate them by nothing but a newline or a
// space, both of which a name may hold, and the program uses only the first
// chosen file anyway.
std::vector<std::string> desktopChooserArguments(DesktopChooserProgram program, const DesktopChooserRequest& request);
} // namespace platform

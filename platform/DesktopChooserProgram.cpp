/*
 * Finds the desktop's chooser program on a PATH value and builds the argument vector it is started
 * with. findOnPath walks the path's folders for an executable regular file, and
 * findDesktopChooserProgram picks kdialog or zenity from what it finds. desktopChooserArguments
 * turns a DesktopChooserRequest into that program's options, with the patterns rewritten by
 * patternList. separatorAskedFor gives the separator the answer is later split by, which has to
 * match what zenityArguments asked for.
 */
#include "platform/DesktopChooserProgram.h"

#include "platform/DesktopChooserAnswer.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
// stat follows links, so a link to an executable file counts, while a folder with the execute bit
// does not.
bool isExecutableFile(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> findOnPath(const std::string& searchPath, const std::string& name)
{
    size_t start = 0;
    // The "<=" lets an empty last folder after a trailing ":" be visited too: "/usr/bin:" gives
    // "/usr/bin" and then "". An empty searchPath makes one pass, with an empty folder.
    while (start <= searchPath.size())
    {
        auto end = searchPath.find(':', start);
        if (end == std::string::npos)
            end = searchPath.size();
        const auto folder = searchPath.substr(start, end - start);
        // Empty and relative folders are skipped, as they would name places under the working
        // folder.
        if (!folder.empty() && folder.front() == '/')
        {
            // "/usr/bin/" and "zenity" give "/usr/bin/zenity", without a doubled slash.
            const auto candidate = folder + (folder.back() == '/' ? "" : "/") + name;
            if (isExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// The patterns as the choosers take them: separated by spaces.
std::string patternList(const std::string& pattern)
{
    std::string list;
    std::string token;
    // The appended ";" ends the last token, so it is added like the others; empty tokens from ";;"
    // are dropped. "*.wav;*.aif" gives "*.wav *.aif".
    for (const char character : pattern + ";")
    {
        if (character == ';' || character == ',' || character == '|')
        {
            if (!token.empty())
                list += (list.empty() ? "" : " ") + token;
            token.clear();
        }
        else
        {
            token += character;
        }
    }
    return list;
}

bool filtersNothing(const std::string& pattern)
{
    return pattern.empty() || pattern == "*" || pattern == "*.*";
}

std::vector<std::string> zenityArguments(const DesktopChooserRequest& request)
{
    std::vector<std::string> arguments { "zenity", "--file-selection" };
    if (request.warnAboutOverwriting)
        arguments.push_back("--confirm-overwrite");
    if (!request.title.empty())
        arguments.push_back("--title=" + request.title);
    // zenity 3.44 takes it for its message dialogs only, not for the file
    // chooser, whose window is therefore also made transient here once it
    // shows (runDesktopFileChooser).
    if (request.parentWindow != 0)
        arguments.push_back("--attach=" + std::to_string(request.parentWindow));
    // several comes before saving: a request for both asks zenity to open several files, not to
    // save.
    if (request.several)
    {
        arguments.push_back("--multiple");
        arguments.push_back(std::string("--separator=") + severalNamesSeparator);
    }
    else if (request.saving)
    {
        arguments.push_back("--save");
    }
    // No filter is given when every file is wanted, so zenity lists them all.
    if (!filtersNothing(request.pattern))
        arguments.push_back("--file-filter=" + patternList(request.pattern));
    // A name ending with "/" opens that folder, with no file name filled in.
    if (!request.startFolder.empty())
        arguments.push_back("--filename=" + request.startFolder + (request.startFolder.back() == '/' ? "" : "/"));
    return arguments;
}

std::vector<std::string> kdialogArguments(const DesktopChooserRequest& request)
{
    std::vector<std::string> arguments { "kdialog" };
    if (!request.title.empty())
        arguments.push_back("--title=" + request.title);
    if (request.parentWindow != 0)
    {
        arguments.push_back("--attach");
        arguments.push_back(std::to_string(request.parentWindow));
    }
    arguments.push_back(request.saving ? "--getsavefilename" : "--getopenfilename");
    // The filter comes after the starting folder, in brackets.
    arguments.push_back(request.startFolder.empty() ? std::string("/") : request.startFolder);
    // kdialog always gets a filter: "*" when the pattern filters nothing, and "*.a|*.b" becomes
    // "(*.a *.b)".
    arguments.push_back("(" + patternList(filtersNothing(request.pattern) ? "*" : request.pattern) + ")");
    return arguments;
}
} // namespace

std::optional<FoundChooserProgram> findDesktopChooserProgram(const std::string& searchPath, bool isKdeSession)
{
    const auto zenity = findOnPath(searchPath, "zenity");
    // In a KDE session without kdialog, zenity is still used when it is there.
    if (isKdeSession || !zenity)
        if (auto kdialog = findOnPath(searchPath, "kdialog"))
            return FoundChooserProgram { DesktopChooserProgram::kdialog, std::move(*kdialog) };
    if (zenity)
        return FoundChooserProgram { DesktopChooserProgram::zenity, *zenity };
    return std::nullopt;
}

std::string separatorAskedFor(DesktopChooserProgram program, const DesktopChooserRequest& request)
{
    // Only zenity asked for several names was given --separator; for every other request the empty
    // separator makes the answer read as one whole name.
    return program == DesktopChooserProgram::zenity && request.several ? severalNamesSeparator : "";
}

std::vector<std::string> desktopChooserArguments(DesktopChooserProgram program, const DesktopChooserRequest& request)
{
    return program == DesktopChooserProgram::zenity ? zenityArguments(request) : kdialogArguments(request);
}
} // namespace platform

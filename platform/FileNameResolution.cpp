#include "platform/FileNameResolution.h"

#include "platform/OutsideText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string>
#include <vector>

namespace platform
{
namespace
{
// As many links as the system itself follows before it calls it a loop.
constexpr int mostLinksFollowed = 40;

std::vector<std::string> componentsOf(const std::string& path)
{
    std::vector<std::string> components;
    for (size_t start = 0; start < path.size();)
    {
        auto end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

std::string parentOf(const std::string& folder)
{
    const auto slash = folder.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

std::string childOf(const std::string& folder, const std::string& name)
{
    return (folder == "/" ? "" : folder) + "/" + name;
}

bool mayFollow(const struct stat& link, const std::string& folder)
{
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0)
        return false;
    const bool anybodyMayPutLinksThere = (folderInfo.st_mode & S_ISVTX) != 0 && (folderInfo.st_mode & S_IWOTH) != 0;
    return !anybodyMayPutLinksThere || link.st_uid == ::geteuid() || link.st_uid == folderInfo.st_uid;
}

// The folder the components lead to from "/", walked as the kernel walks
// it: each link is read and its target walked in its place, ".." goes to the
// parent of the folder reached so far. False with errno set when the walk
// fails (ENOENT when something on the way does not exist).
bool walkFolders(std::deque<std::string> pending, std::string& folder)
{
    folder = "/";
    int linksFollowed = 0;
    while (!pending.empty())
    {
        const auto component = pending.front();
        pending.pop_front();
        if (component == ".")
            continue;
        if (component == "..")
        {
            folder = parentOf(folder);
            continue;
        }

        const auto next = childOf(folder, component);
        struct stat info {};
        if (::lstat(next.c_str(), &info) != 0)
            return false;
        if (S_ISDIR(info.st_mode))
        {
            folder = next;
            continue;
        }
        if (!S_ISLNK(info.st_mode))
        {
            errno = ENOTDIR;
            return false;
        }

        if (++linksFollowed > mostLinksFollowed)
        {
            errno = ELOOP;
            return false;
        }
        if (!mayFollow(info, folder))
        {
            errno = EACCES;
            return false;
        }
        std::vector<char> target(4096);
        const auto length = ::readlink(next.c_str(), target.data(), target.size());
        if (length <= 0 || (size_t) length >= target.size() || !isStrictUtf8(target.data(), (size_t) length))
        {
            errno = EINVAL;
            return false;
        }
        const std::string linked(target.data(), (size_t) length);
        const auto linkedComponents = componentsOf(linked);
        pending.insert(pending.begin(), linkedComponents.begin(), linkedComponents.end());
        if (linked.front() == '/')
            folder = "/";
    }
    return true;
}

juce::File fileOf(const std::string& path)
{
    return juce::File::createFileWithoutCheckingPath(juce::String::fromUTF8(path.data(), (int) path.size()));
}
} // namespace

std::optional<juce::File> resolveFileName(const char* bytes, size_t size)
{
    if (bytes == nullptr || size == 0 || bytes[0] != '/' || !isStrictUtf8(bytes, size))
        return std::nullopt;

    const std::string name(bytes, size);
    auto components = componentsOf(name);
    const bool namesFolder = name.back() == '/' || components.empty() || components.back() == "."
                          || components.back() == "..";
    std::string folder;
    if (namesFolder)
    {
        if (!walkFolders({ components.begin(), components.end() }, folder))
            return std::nullopt;
        return fileOf(folder);
    }

    const auto last = components.back();
    components.pop_back();

    // The deepest folder on the way that exists; those after it are missing.
    auto existing = components.size();
    while (!walkFolders({ components.begin(), components.begin() + (long) existing }, folder))
    {
        if (errno != ENOENT || existing == 0)
            return std::nullopt;
        --existing;
    }

    auto path = folder;
    for (auto i = existing; i < components.size(); ++i)
    {
        if (components[i] == "..")
            return std::nullopt;
        if (components[i] != ".")
            path = childOf(path, components[i]);
    }
    return fileOf(childOf(path, last));
}

std::optional<juce::File> resolveFileName(const juce::String& name)
{
    return resolveFileName(name.toRawUTF8(), name.getNumBytesAsUTF8());
}

bool mayFollowLink(const juce::File& link)
{
    const std::string path = link.getFullPathName().toStdString();
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return true;
    return mayFollow(info, parentOf(path));
}
std::optional<juce::File> fileLinksLeadTo(const juce::File& start)
{
    // As many links as the system itself follows before it calls it a loop.
    constexpr int mostLinksFollowed = 40;
    auto resolved = resolveFileName(start.getFullPathName());
    for (int followed = 0; resolved && followed <= mostLinksFollowed; ++followed)
    {
        const std::string path = resolved->getFullPathName().toStdString();
        std::vector<char> buffer(4096);
        const auto length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return resolved; // not a link (or nothing there): the end of the chain
        if (length == 0 || (size_t) length >= buffer.size() || !isStrictUtf8(buffer.data(), (size_t) length)
            || !mayFollowLink(*resolved))
            return std::nullopt;
        const std::string linked(buffer.data(), (size_t) length);
        // The link's folder is already resolved, so its textual parent is
        // the folder the system reads a relative target from.
        const auto next = linked.front() == '/'
                              ? linked
                              : resolved->getParentDirectory().getFullPathName().toStdString() + "/" + linked;
        resolved = resolveFileName(next.data(), next.size());
    }
    return std::nullopt;
}
} // namespace platform

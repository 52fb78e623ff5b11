#include "platform/FileAccessList.h"

#include <sys/xattr.h>

#include <cerrno>

namespace platform
{
namespace
{
constexpr const char* accessListAttribute = "system.posix_acl_access";

bool isNoList(int error)
{
    return error == ENODATA || error == ENOTSUP;
}
} // namespace

bool readFileAccessList(const std::string& path, FileAccessList& list)
{
    list = {};
    // The list may grow between asking its size and reading it.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const auto size = ::lgetxattr(path.c_str(), accessListAttribute, nullptr, 0);
        if (size < 0)
            return isNoList(errno);
        list.bytes.resize((size_t) size);
        const auto got = ::lgetxattr(path.c_str(), accessListAttribute, list.bytes.data(), list.bytes.size());
        if (got >= 0)
        {
            list.bytes.resize((size_t) got);
            list.present = true;
            return true;
        }
        if (errno != ERANGE)
        {
            list.bytes.clear();
            return isNoList(errno);
        }
    }
    return false;
}

bool applyFileAccessList(int fd, const FileAccessList& list)
{
    if (list.present)
        return ::fsetxattr(fd, accessListAttribute, list.bytes.data(), list.bytes.size(), 0) == 0;
    if (::fremovexattr(fd, accessListAttribute) == 0 || errno == ENODATA)
        return true;
    // Refused: right only where the file has none (no lists on its file system).
    return ::fgetxattr(fd, accessListAttribute, nullptr, 0) < 0 && isNoList(errno);
}
} // namespace platform

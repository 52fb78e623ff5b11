// Every folder listing the framework makes (its directory iterator, and so
// its file browser, file searches and recursive deletes) turns each name
// into text as if it were well-formed UTF-8. For a name that is not (an
// overlong form, a cut sequence), the framework's text copies more bytes
// than it counted and writes beyond its buffer. The link step routes the
// framework's readdir here (--wrap=readdir), and names that are not strictly
// well-formed are left out of its listings: no text can name such a file
// exactly, so it is neither shown nor read, nor written to under another name.

#include "platform/OutsideText.h"

#include <dirent.h>

#include <cstring>

extern "C" {
struct dirent* __real_readdir(DIR* folder);

struct dirent* __wrap_readdir(DIR* folder)
{
    for (;;)
    {
        auto* entry = __real_readdir(folder);
        if (entry == nullptr || platform::isStrictUtf8(entry->d_name, std::strlen(entry->d_name)))
            return entry;
    }
}
}

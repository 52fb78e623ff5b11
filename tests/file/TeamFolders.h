#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/OtherUsers.h"

// Users of a machine where every user has a group of their own and a team
// shares folders through a group: alice and bob are in the team, carol is
// not, and nobody is in the group "other". They exist only as numbers, so
// nothing else on the machine belongs to them. Acting as them needs root.
namespace teamfolders
{
#define SZO_SKIP_UNLESS_ROOT()                                                     \
    if (::geteuid() != 0)                                                          \
    GTEST_SKIP() << "acting as other users needs root; this test runs as uid " << ::geteuid()

constexpr gid_t team = 4310;
constexpr gid_t other = 4314;

struct User
{
    uid_t uid;
    gid_t ownGroup;
    std::vector<gid_t> groups; // the own group first
};

const User root { 0, 0, { 0 } };
const User alice { 4311, 4311, { 4311, team } };
const User bob { 4312, 4312, { 4312, team } };
const User carol { 4313, 4313, { 4313 } };

inline std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%04o", (unsigned) mode);
    return text;
}

inline struct stat statOf(const juce::File& file)
{
    struct stat info {};
    EXPECT_EQ(::lstat(file.getFullPathName().toRawUTF8(), &info), 0) << file.getFullPathName();
    return info;
}

inline bool mayRead(const juce::File& file, const User& user)
{
    return testsupport::userMayRead(file, user.uid, user.ownGroup);
}

// A folder under /tmp with that owner, group and mode, and that default
// access list (setfacl -d -m) when one is given; removed with what is in it.
class Folder
{
public:
    Folder(uid_t owner, gid_t group, mode_t mode, const juce::String& defaultList = {})
    {
        char pattern[] = "/tmp/szo-team-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
        {
            ADD_FAILURE() << "no folder";
            return;
        }
        folder = juce::File(pattern);
        const bool ready
            = ::chown(pattern, owner, group) == 0 && ::chmod(pattern, mode) == 0
              && (defaultList.isEmpty() || testsupport::setAccessList({ "-d", "-m", defaultList }, folder));
        EXPECT_TRUE(ready) << "the folder could not be set up";
    }

    ~Folder()
    {
        if (folder != juce::File())
            folder.deleteRecursively();
    }

    juce::File getFile(const juce::String& name) const { return folder.getChildFile(name); }
    const juce::File& getFolder() const { return folder; }

    // Every name in the folder, hidden ones too, sorted.
    juce::StringArray names() const
    {
        juce::StringArray result;
        for (const auto& entry : folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*"))
            result.add(entry.getFileName());
        result.sort(false);
        return result;
    }

    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

private:
    juce::File folder;
};

// Gives the file exactly that owner, group and mode, then that access list
// of its own (setfacl -m) or none.
inline void setOwnerGroupModeAndList(const juce::File& file, uid_t owner, gid_t group, mode_t mode,
                                     const juce::String& list = {})
{
    const auto path = file.getFullPathName().toRawUTF8();
    ASSERT_TRUE(testsupport::setAccessList({ "-b" }, file));
    ASSERT_EQ(::chown(path, owner, group), 0);
    ASSERT_EQ(::chmod(path, mode), 0);
    if (list.isNotEmpty())
        ASSERT_TRUE(testsupport::setAccessList({ "-m", list }, file));
}

// Runs the work as the user: on a thread of its own that is that user, or
// on this thread for root.
inline bool runAs(const User& user, const std::function<void()>& work)
{
    if (user.uid == 0)
    {
        work();
        return true;
    }
    return testsupport::runOnThreadAs(user.uid, user.groups, {}, 0, work);
}
} // namespace teamfolders

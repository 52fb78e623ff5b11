#pragma once

#include <juce_core/juce_core.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport
{
// Makes a folder read-only (0555) while this object lives, for the calling
// thread also when the tests run as root: root's power to pass over file
// permissions (CAP_DAC_OVERRIDE) is taken from this thread's effective set
// and given back afterwards. Capabilities belong to each thread on Linux, so
// other threads keep theirs.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(juce::File folderToLock) : folder(std::move(folderToLock))
    {
        ::chmod(folder.getFullPathName().toRawUTF8(), 0555);
        if (::syscall(SYS_capget, &header, capabilities) == 0)
        {
            overrideWasEffective = (capabilities[0].effective & (1u << CAP_DAC_OVERRIDE)) != 0;
            capabilities[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
            ::syscall(SYS_capset, &header, capabilities);
        }
    }

    ~UnwritableFolder()
    {
        if (overrideWasEffective)
        {
            capabilities[0].effective |= 1u << CAP_DAC_OVERRIDE;
            ::syscall(SYS_capset, &header, capabilities);
        }
        ::chmod(folder.getFullPathName().toRawUTF8(), 0755);
    }

    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    // Whether a file can be made in the folder now: false unless the lock
    // failed, which a test should check before it relies on it.
    bool isUnwritable() const
    {
        const auto probe = folder.getChildFile(".probe");
        if (probe.create().wasOk())
        {
            probe.deleteFile();
            return false;
        }
        return true;
    }

private:
    const juce::File folder;
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct capabilities[_LINUX_CAPABILITY_U32S_3] {};
    bool overrideWasEffective = false;
};
} // namespace testsupport

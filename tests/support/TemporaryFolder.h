#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <system_error>

namespace testsupport
{
// A fresh folder inside this test process's own home folder (the test main
// makes one per process), so tests running in parallel processes never share
// one. Deleted with its contents when the object goes.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder(juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                     .getNonexistentChildFile("szo-test-", "", false))
    {
        folder.createDirectory();
    }

    // By bytes: the framework's listing leaves out names that are not
    // well-formed UTF-8, which some tests make.
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder.getFullPathName().toStdString(), ignored);
    }

    juce::File getFile(const juce::String& name) const { return folder.getChildFile(name); }
    const juce::File& getFolder() const { return folder; }

private:
    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE(TemporaryFolder)
};
} // namespace testsupport

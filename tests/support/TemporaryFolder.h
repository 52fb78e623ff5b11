#pragma once

#include <juce_core/juce_core.h>

namespace testsupport
{
// A fresh folder under the system's temporary folder, deleted with its
// contents when the object goes.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("szo-test-", "", false))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    juce::File getFile(const juce::String& name) const { return folder.getChildFile(name); }
    const juce::File& getFolder() const { return folder; }

private:
    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE(TemporaryFolder)
};
} // namespace testsupport

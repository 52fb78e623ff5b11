/*
 * Locates bundled resource files by searching a short list of folders in order, with a test-only
 * override that replaces the default list while that override is non-empty.
 */
#include "platform/BundleResources.h"

namespace platform
{
namespace
{
juce::Array<juce::File>& testFolders()
{
    // A function-local static, so it is initialised on first use.
    static juce::Array<juce::File> folders;
    return folders;
}
} // namespace

juce::Array<juce::File> getBundleResourceFolders()
{
    // A non-empty override wins outright: the default folders are not searched as well.
    if (!testFolders().isEmpty())
        return testFolders();

    const auto executableFolder =
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory();
    return { executableFolder.getChildFile("Resources"),
             executableFolder.getParentDirectory().getChildFile("share").getChildFile("solvarine-zadov-ozodarezi") };
}

juce::File findBundleResource(const juce::String& name, const juce::String& type)
{
    // For example, name "icon" with type "png" gives "icon.png", while an empty type leaves the
    // bare name.
    const auto fileName = type.isEmpty() ? name : name + "." + type;
    // Rejecting separators, "." and ".." keeps every lookup within one of the searched folders.
    if (fileName.isEmpty() || fileName.containsAnyOf("/\\") || fileName == "." || fileName == "..")
        return {};

    for (const auto& folder : getBundleResourceFolders())
    {
        const auto candidate = folder.getChildFile(fileName);
        // A folder that lacks the file, or holds a directory under that name, is skipped.
        if (candidate.existsAsFile())
            return candidate;
    }
    return {};
}

void setBundleResourceFoldersForTesting(const juce::Array<juce::File>& folders)
{
    testFolders() = folders;
}
} // namespace platform

/*
 * Builds file names that carry one fixed extension, adding the leading point when it is missing.
 */
#include "file/FileExtensionChecker.h"

namespace file
{
FileExtensionChecker::FileExtensionChecker(const juce::String& newExtension)
    : extension(newExtension.startsWithChar('.') ? newExtension : "." + newExtension)
{
}

juce::File FileExtensionChecker::getFileWithExtension(const juce::File& file) const
{
    const auto name = file.getFileName();
    const auto lastPoint = name.lastIndexOfChar('.');
    // A name with no point keeps all of it; "a.b.txt" keeps "a.b".
    const auto stem = lastPoint >= 0 ? name.substring(0, lastPoint) : name;
    return file.getParentDirectory().getChildFile(stem + extension);
}
} // namespace file

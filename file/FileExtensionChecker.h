#pragma once

#include <juce_core/juce_core.h>

namespace file
{
// Gives a chosen file a fixed extension: Tuning.txt and Tuning both become
// Tuning.scl for the extension ".scl".
class FileExtensionChecker
{
public:
    // "scl" and ".scl" both store ".scl".
    explicit FileExtensionChecker(const juce::String& extension);
    virtual ~FileExtensionChecker() = default;

    const juce::String& getExtension() const { return extension; }

    // The file in the same folder named like the given one without its
    // extension (the part from the name's last ".") plus the stored extension.
    juce::File getFileWithExtension(const juce::File& file) const;

private:
    juce::String extension;
};
} // namespace file

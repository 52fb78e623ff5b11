#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace testsupport
{
// Writes the picture as name.png into the folder named by the environment
// variable SZO_SCREENSHOT_FOLDER, so a person can look at it; does nothing
// when the variable is unset. Never inside the repository.
inline void saveImageForViewing(const juce::Image& image, const juce::String& name)
{
    const char* folder = std::getenv("SZO_SCREENSHOT_FOLDER");
    if (folder == nullptr || *folder == 0)
        return;
    const auto file = juce::File(folder).getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream(image, out);
}

// saveImageForViewing with a picture of the component.
inline void saveSnapshotForViewing(juce::Component& component, const juce::String& name)
{
    if (const char* folder = std::getenv("SZO_SCREENSHOT_FOLDER"); folder == nullptr || *folder == 0)
        return;
    saveImageForViewing(component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f), name);
}
} // namespace testsupport

#include "ui/BundleImage.h"

#include "platform/BundleResources.h"

namespace ui
{
const juce::String buttonFaceImageName { "ButtonFace" };
const juce::String buttonFaceLitImageName { "ButtonFaceLit" };
const juce::String productLogoImageName { "ProductLogo" };
const juce::String displayPanelImageName { "DisplayPanel" };
const juce::String aboutPictureImageName { "AboutPicture" };
const juce::String applicationIconImageName { "ApplicationIcon" };
const juce::String presetWindowIconImageName { "PresetWindowIcon" };

namespace
{
constexpr juce::int64 maximumPictureFileSize = 8 * 1024 * 1024;
}

juce::Image loadBundleImage(const juce::String& name)
{
    const auto file = platform::findBundleResource(name, "png");
    if (!file.existsAsFile() || file.getSize() > maximumPictureFileSize)
        return {};
    return juce::ImageFileFormat::loadFrom(file);
}
} // namespace ui

/*
 * Loads the program's PNG pictures from the bundle resources. A start-up thread can fill a static
 * cache ahead of time. decodeBundleImagesAhead decodes pictures into a map keyed by name.
 * loadBundleImage takes a picture out of that map when it is there and otherwise decodes it at
 * once. forgetBundleImagesDecodedAhead empties whatever is left in the map.
 */
#include "ui/BundleImage.h"

#include <map>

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
// Files over 8 MiB (8,388,608 bytes) are refused before any decoding.
constexpr juce::int64 maximumPictureFileSize = 8 * 1024 * 1024;


std::map<juce::String, juce::Image>& imagesDecodedAhead()
{
    static std::map<juce::String, juce::Image> images;
    return images;
}
} // namespace

juce::Image decodeBundleImage(const juce::String& name)
{
    const auto file = platform::findBundleResource(name, "png");
    if (!file.existsAsFile() || file.getSize() > maximumPictureFileSize)
        return {};
    return juce::ImageFileFormat::loadFrom(file);
}

juce::Image loadBundleImage(const juce::String& name)
{
    // Handed out once, so that no two callers share the pixels.
    auto& ahead = imagesDecodedAhead();
    if (const auto found = ahead.find(name); found != ahead.end())
    {
        auto image = found->second;
        // The entry is erased, so a second call for the same name decodes the file afresh.
        ahead.erase(found);
        return image;
    }
    return decodeBundleImage(name);
}

void decodeBundleImagesAhead(const juce::StringArray& names)
{
    for (const auto& name : names)
        imagesDecodedAhead()[name] = decodeBundleImage(name);
}

void forgetBundleImagesDecodedAhead()
{
    imagesDecodedAhead().clear();
}
} // namespace ui

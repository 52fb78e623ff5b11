#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
// The program's pictures, PNG files among the bundle resources.
extern const juce::String buttonFaceImageName;    // "ButtonFace": a 160 x 48 dark bar
extern const juce::String buttonFaceLitImageName; // "ButtonFaceLit": the same bar lit red
extern const juce::String productLogoImageName;   // "ProductLogo": 504 x 104
extern const juce::String displayPanelImageName;  // "DisplayPanel": 528 x 104, see-through in the middle
extern const juce::String aboutPictureImageName;  // "AboutPicture": 1200 x 800
extern const juce::String applicationIconImageName;  // "ApplicationIcon": 512 x 512, the main window's
extern const juce::String presetWindowIconImageName; // "PresetWindowIcon": 256 x 256

// The picture name.png from the bundle resources; an invalid image when it
// is missing, too large or not a readable picture. A picture decoded ahead
// is handed out once, to the first call for it. Message thread.
juce::Image loadBundleImage(const juce::String& name);

// The picture name.png from the bundle resources, decoded now, apart from the
// pictures decoded ahead (which it neither takes nor waits for): any thread.
juce::Image decodeBundleImage(const juce::String& name);

// Decodes the pictures now, each for the next loadBundleImage call for it:
// start-up decodes the main window's pictures on a thread of its own while
// the desktop and the window's frame are made, and the window then finds
// them ready. Any thread, as long as no other call of this file's functions
// runs until it has returned.
void decodeBundleImagesAhead(const juce::StringArray& names);

// Drops the pictures decoded ahead that nothing has asked for.
void forgetBundleImagesDecodedAhead();
} // namespace ui

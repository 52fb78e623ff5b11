/*
 * Names and loads every keyboard picture of the tuning editor from the bundle. Five single
 * pictures come from fixed names, and the twelve note markers and twelve octave markers get their
 * names from a prefix plus a per-class suffix. Holders share one instance through
 * juce::SharedResourcePointer, so the images are decoded once while any holder exists.
 */
#include "ui/tuningeditor/KeyboardPictures.h"

#include "ui/BundleImage.h"

namespace x58316_ui
{
namespace
{
// File-name suffixes by note class, with index 0 for C up to 11 for B in semitone order.
const char* const noteFileNames[12] = { "C", "Cs", "D", "Ds", "E", "F", "Fs", "G", "Gs", "A", "As", "B" };
} // namespace

const char* const KeyboardPictures::octaveName = "KbdOctave";
const char* const KeyboardPictures::lastOctaveName = "KbdLastOctave";
const char* const KeyboardPictures::lastNoteMarkerName = "KbdGuideMarker127";
const char* const KeyboardPictures::pageBackgroundName = "TuningPageBackground";
const char* const KeyboardPictures::paneTextureName = "TuningPaneTexture";

juce::String KeyboardPictures::noteMarkerName(int noteClass)
{
    // Class 13 wraps to 1 and so gives the same name as class 1.
    return juce::String("KbdGuideMarker") + noteFileNames[noteClass % 12];
}

juce::String KeyboardPictures::octaveMarkerName(int noteClass)
{
    return juce::String("OctGuideMarker") + noteFileNames[noteClass % 12];
}

KeyboardPictures::KeyboardPictures()
    : octave(ui::loadBundleImage(octaveName)),
      lastOctave(ui::loadBundleImage(lastOctaveName)),
      lastNoteMarker(ui::loadBundleImage(lastNoteMarkerName)),
      pageBackground(ui::loadBundleImage(pageBackgroundName)),
      paneTexture(ui::loadBundleImage(paneTextureName))
{
    // Loads the markers for classes 0 to 11, so both arrays are indexed by note class.
    for (int c = 0; c < 12; ++c)
    {
        noteMarkers[c] = ui::loadBundleImage(noteMarkerName(c));
        octaveMarkers[c] = ui::loadBundleImage(octaveMarkerName(c));
    }
}
} // namespace x58316_ui

#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace x58316_ui
{
// The pictures of the tuning editor's keyboards, drawn by
// resources/generate_pictures.py from one key geometry, so that the octave
// guides' markers cover the keys of the page background's large keyboard.
// Loaded once and shared by every cell and guide (hold it through a
// juce::SharedResourcePointer).
struct KeyboardPictures
{
    KeyboardPictures();

    juce::Image octave;                 // page cell, 42 x 16
    juce::Image lastOctave;             // page cell 10, cut after G
    juce::Image noteMarkers[12];        // page-cell markers C to B, 84 x 32
    juce::Image lastNoteMarker;         // the G key of the last page cell (note 127)
    juce::Image octaveMarkers[12];      // large-keyboard markers C to B, 900 x 372
    juce::Image pageBackground;         // the tuning page, 1090 x 696
    juce::Image paneTexture;            // the tuning pane, 2160 x 458

    // The picture names, as in the resources.
    static juce::String noteMarkerName(int noteClass);
    static juce::String octaveMarkerName(int noteClass);
    static const char* const octaveName;
    static const char* const lastOctaveName;
    static const char* const lastNoteMarkerName;
    static const char* const pageBackgroundName;
    static const char* const paneTextureName;
};

// A share of the keyboard pictures taken on first use rather than when the
// holder is made. The tuning page is built at start-up but hidden; its
// pictures are large, and decoding them then would hold up the main window.
// Message thread.
class KeyboardPicturesOnDemand
{
public:
    const KeyboardPictures* operator->() const
    {
        if (!shared)
            shared.emplace();
        return &shared->get();
    }

    bool isLoaded() const noexcept { return shared.has_value(); }

private:
    mutable std::optional<juce::SharedResourcePointer<KeyboardPictures>> shared;
};
} // namespace x58316_ui

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "application/ListenerHolder.h"
#include "data/DataChangeBroadcaster.h"
#include "ui/tuningeditor/KbdDisplayComponentListener.h"
#include "ui/tuningeditor/KeyboardPictures.h"

// One of the eleven page cells of the tuning editor: a small one-octave
// keyboard that chooses which 12 notes of a user scale the sliders show.
// The cell of the shown page is bright, the others (and all of them while a
// user octave is edited) faded. A click tells the listeners, asynchronously.
// It accepts no drag. Listens to the library's data changes while it lives.
class KbdDisplayComponent : public juce::Component,
                            public juce::DragAndDropTarget,
                            public data::DataChangeObserver,
                            public juce::AsyncUpdater,
                            public ListenerHolder<KbdDisplayComponentListener>
{
public:
    static constexpr int cellWidth = 42, cellHeight = 16;
    static constexpr juce::uint32 fadedColour = 0x60ffffff;

    KbdDisplayComponent();
    ~KbdDisplayComponent() override;

    void setPageIndex(int index) noexcept { pageIndex = index; }
    int getPageIndex() const noexcept { return pageIndex; }

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override {}

    void dataChanged() override;

    bool isInterestedInDragSource(const SourceDetails&) override { return false; }
    void itemDragEnter(const SourceDetails&) override {}
    void itemDragMove(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails&) override {}
    void itemDropped(const SourceDetails&) override {}

    void handleAsyncUpdate() override;

private:
    int pageIndex = 0;
    x58316_ui::KeyboardPicturesOnDemand pictures;
};

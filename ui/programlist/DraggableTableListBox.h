#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// Decides which drags the table accepts and carries out their drops.
class DraggableTableListBoxListener
{
public:
    virtual ~DraggableTableListBoxListener() = default;
    virtual bool isInterestedInDragSource(const juce::DragAndDropTarget::SourceDetails&) = 0;
    virtual void itemDropped(const juce::DragAndDropTarget::SourceDetails&) = 0;
};

// A table that accepts drags: it tracks the insertion position and the row
// under the pointer for its listener's markers and drops, and scrolls by
// itself while the pointer is over the header or near the top or bottom
// edge (a timer of 100 ms runs for the table's whole life).
class DraggableTableListBox : public juce::TableListBox, public juce::DragAndDropTarget, private juce::Timer
{
public:
    static constexpr int scrollIntervalMilliseconds = 100;

    DraggableTableListBox(const juce::String& componentName, juce::TableListBoxModel* model,
                          DraggableTableListBoxListener* listener);
    ~DraggableTableListBox() override;

    bool isInterestedInDragSource(const SourceDetails&) override;
    void itemDragEnter(const SourceDetails&) override;
    void itemDragMove(const SourceDetails&) override;
    void itemDragExit(const SourceDetails&) override;
    void itemDropped(const SourceDetails&) override;

    // The automatic scroll step for a pointer at y in this table.
    double autoScrollSpeed(int y);

    bool isDragActive() const noexcept { return dragActive; }
    int getInsertIndex() const noexcept { return insertIndex; }
    int getHoveredRow() const noexcept { return hoveredRow; }
    double getScrollSpeed() const noexcept { return scrollSpeed; }

    // One tick of the automatic scrolling (the timer calls it).
    void scrollOneStep();

private:
    void timerCallback() override { scrollOneStep(); }
    void track(juce::Point<int> position);
    void reset();

    DraggableTableListBoxListener* listener;
    bool dragActive = false;
    int insertIndex = -1;
    int hoveredRow = -1;
    double scrollSpeed = 0.0;
};
} // namespace ui

/*
 * A table list box that takes drops on behalf of a listener. During a drag it tracks the pointer
 * to keep an insert index, a hovered row and an auto-scroll speed, each computed by
 * DropTargetGeometry from the table's current layout. Entering starts the tracking and moving
 * updates it, while exit and drop clear it through reset. scrollOneStep moves the view by the
 * stored speed only while a drag is active.
 */
#include "ui/programlist/DraggableTableListBox.h"

#include "ui/programlist/DropTargetGeometry.h"

namespace ui
{
namespace
{
DropTargetGeometry geometryOf(juce::TableListBox& table)
{
    auto* viewport = table.getViewport();
    // Without a viewport, rows are taken to start below the header with no scroll offset.
    return { table.getRowHeight(),
             viewport != nullptr ? viewport->getY() : table.getHeaderHeight(),
             table.getNumRows(),
             viewport != nullptr ? viewport->getViewPositionY() : 0,
             table.getWidth(),
             table.getHeight() };
}
} // namespace

DraggableTableListBox::DraggableTableListBox(const juce::String& componentName, juce::TableListBoxModel* model,
                                             DraggableTableListBoxListener* dropListener)
    : juce::TableListBox(componentName, model), listener(dropListener)
{
    // The timer runs from construction until destruction rather than once per drag.
    startTimer(scrollIntervalMilliseconds);
}

DraggableTableListBox::~DraggableTableListBox()
{
    stopTimer();
}

bool DraggableTableListBox::isInterestedInDragSource(const SourceDetails& details)
{
    // With no listener, the table refuses every drag.
    return listener != nullptr && listener->isInterestedInDragSource(details);
}

void DraggableTableListBox::itemDragEnter(const SourceDetails& details)
{
    dragActive = true;
    // Entering also tracks the entry point, so the speed and indexes are valid before the first
    // move.
    itemDragMove(details);
}

void DraggableTableListBox::itemDragMove(const SourceDetails& details)
{
    track(details.localPosition);
}

void DraggableTableListBox::track(juce::Point<int> position)
{
    const auto geometry = geometryOf(*this);
    scrollSpeed = geometry.autoScrollSpeed(position.y);
    insertIndex = geometry.insertIndexAt(position.x, position.y);
    hoveredRow = geometry.hoveredRowAt(position.x, position.y);
    // The table is repainted on each move, so what it shows follows the pointer.
    repaint();
}

void DraggableTableListBox::itemDragExit(const SourceDetails&)
{
    reset();
}

void DraggableTableListBox::itemDropped(const SourceDetails& details)
{
    if (listener != nullptr)
        listener->itemDropped(details);
    // The listener gets the drop before reset, while insertIndex and hoveredRow still hold the
    // drop position.
    reset();
}

void DraggableTableListBox::reset()
{
    dragActive = false;
    insertIndex = hoveredRow = -1;
    scrollSpeed = 0.0;
    repaint();
}

double DraggableTableListBox::autoScrollSpeed(int y)
{
    // Recomputes the speed from the current layout and leaves the stored scrollSpeed unchanged.
    return geometryOf(*this).autoScrollSpeed(y);
}

void DraggableTableListBox::scrollOneStep()
{
    auto* viewport = getViewport();
    // It does nothing unless a drag is in progress with a nonzero speed and there is a viewed
    // component to scroll.
    if (!dragActive || scrollSpeed == 0.0 || viewport == nullptr || viewport->getViewedComponent() == nullptr)
        return;

    const int newY = autoScrolledViewY(viewport->getViewPositionY(), viewport->getViewedComponent()->getHeight(),
                                       viewport->getViewHeight(), scrollSpeed);
    viewport->setViewPosition(viewport->getViewPositionX(), newY);
}
} // namespace ui

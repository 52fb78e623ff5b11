#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "application/ListenerHolder.h"

namespace ui
{
// Hears the mouse gestures of the program table's editor cells, with the
// program of the cell's row.
class ProgramListViewListener
{
public:
    virtual ~ProgramListViewListener() = default;
    virtual void programListItemMouseDown(int program, const juce::MouseEvent& event) = 0;
    virtual void programListItemMouseUp(int program, const juce::MouseEvent& event) = 0;
    virtual void programListItemMouseDrag(int program, const juce::MouseEvent& event) = 0;
};

// The program table's passive view: answers the table's questions about
// rows and columns, paints rows and cells and provides the editor cells.
class ProgramListViewInterface : public ListenerHolder<ProgramListViewListener>
{
public:
    ~ProgramListViewInterface() override = default;

    virtual int getNumRows() = 0;
    virtual int getNumColumns() = 0;
    virtual juce::String getColumnName(int columnId) = 0;
    virtual int getColumnWidth(int columnId) = 0;
    virtual int getColumnMinimumWidth(int columnId) = 0;
    virtual int getColumnPropertyFlags(int columnId) = 0;
    virtual void paintRowBackground(juce::Graphics&, int row, int width, int height, bool selected) = 0;
    virtual void paintCell(juce::Graphics&, int row, int columnId, int width, int height, bool selected) = 0;
    // The editor cell of a cell (name and scale-set columns), or null.
    virtual juce::Component* refreshComponentForCell(int row, int columnId, bool selected,
                                                     juce::Component* existing) = 0;
};
} // namespace ui

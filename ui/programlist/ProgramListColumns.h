#pragma once

#include <juce_core/juce_core.h>

namespace x58316_ui
{
// The six columns of the program table, ids 1 to 6 in display order.
struct ProgramListColumn
{
    int id;
    const char* titleKey;  // text key of the header title; null for the number column
    int width;             // initial width in pixels
    const char* fontKey;   // font of the painted cell text
    int parameterIndex;    // program parameter shown, or -1 (number and name)
};

namespace programListColumnIds
{
constexpr int number = 1;
constexpr int name = 2;
constexpr int vco1Wave = 3;
constexpr int vco2Wave = 4;
constexpr int sliderAssign = 5;
constexpr int scaleSet = 6;
} // namespace programListColumnIds

constexpr int programListColumnCount = 6;
constexpr int programListRowCount = 100;
constexpr int programListDefaultColumnWidth = 100;
constexpr int programListColumnMinimumWidth = 20;
constexpr int programListColumnFlags = 3; // visible and resizable

// The column with that id, or null for an id outside 1 to 6.
const ProgramListColumn* findProgramListColumn(int columnId);

// Whether the column shows an editor cell rather than painted text.
bool isEditorColumn(int columnId);
} // namespace x58316_ui

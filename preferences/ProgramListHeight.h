#pragma once

namespace x58316_preferences
{
// The row heights the program list offers, in pixels, shown to the user as
// sizes 1 to 5.
constexpr int programListRowHeights[] = { 20, 25, 30, 35, 40 };
constexpr int numProgramListRowHeights = 5;
constexpr int minimumProgramListHeight = 20;
constexpr int maximumProgramListHeight = 40;

// The preference "ProgramListHeight" (0 when missing), kept within the
// offered heights, 20 to 40: a hand-edited or damaged file cannot make rows
// of any other size.
int readProgramListHeight();

// The position (0-4) of the first offered height at least as tall as
// height; 4 for anything taller than 40.
int programListHeightPosition(int height);
} // namespace x58316_preferences

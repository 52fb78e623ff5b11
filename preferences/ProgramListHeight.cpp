/*
 * Reads the stored row height of the program list, clamped to 20 to 40, and maps a height to the
 * offered size that fits it.
 */
#include "preferences/ProgramListHeight.h"

#include <juce_core/juce_core.h>

#include "preferences/PreferencesData.h"

namespace x58316_preferences
{
int readProgramListHeight()
{
    // A missing key reads as 0, which the clamp raises to 20.
    const int stored = PreferencesData::getInstance()->getInt(programListHeightKey, 0);
    return juce::jlimit(minimumProgramListHeight, maximumProgramListHeight, stored);
}

int programListHeightPosition(int height)
{
    for (int position = 0; position < numProgramListRowHeights; ++position)
        if (programListRowHeights[position] >= height)
            return position;
    return numProgramListRowHeights - 1;
}
} // namespace x58316_preferences

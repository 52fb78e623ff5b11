#pragma once

namespace x58316_ui
{
// Makes program programIndex of preset presetIndex the current program,
// which sends it to the instrument in the background, and empties the
// program table's selection. Choosing the program that is current already
// does nothing, so it is not sent twice. Message thread only.
void choosePresetProgram(int presetIndex, int programIndex);
} // namespace x58316_ui

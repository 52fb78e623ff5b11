#pragma once

namespace ui
{
// One dragged preset program in a "PresetDataDragItem" description: the
// program's index within its preset in bits 0 to 9, the preset's index in the
// preset store from bit 10 up. The description never leaves the program, so
// the preset index is not cut to 6 bits: every preset of a large store can be
// dragged.
struct PresetProgramCode
{
    static constexpr int programBits = 10;
    static constexpr int programMask = (1 << programBits) - 1;

    static int make(int presetIndex, int programIndex) { return (presetIndex << programBits) | (programIndex & programMask); }
    static int presetIndexOf(int code) { return code >> programBits; }
    static int programIndexOf(int code) { return code & programMask; }
};
} // namespace ui

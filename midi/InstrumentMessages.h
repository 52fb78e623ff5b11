#pragma once

#include <juce_core/juce_core.h>

#include "data/ProgramData.h"
#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"

namespace x58316_midi
{
// Builders of every system-exclusive message the application sends to the
// instrument. Each returns the whole message, 0xF0 to 0xF7. `familyId` is the
// instrument family code, `channel` the MIDI channel 0-15 the device inquiry
// reported.

// The MIDI universal Identity Request to all devices: F0 7E 7F 06 01 F7.
juce::MemoryBlock makeDeviceInquiryMessage();

// Program dump request for program `number` (0-99).
juce::MemoryBlock makeProgramDumpRequestMessage(int familyId, int channel, int number);

// Program dump of `program`'s image into stored program `number`.
juce::MemoryBlock makeProgramDumpMessage(int familyId, int channel, int number,
                                         const x58316_data::ProgramData& program);

// Dump of `program`'s image into the instrument's current program buffer.
juce::MemoryBlock makeCurrentProgramDumpMessage(int familyId, int channel, const x58316_data::ProgramData& program);

// User scale and user octave dump requests for `slot` (0-5).
juce::MemoryBlock makeTuneScaleDumpRequestMessage(int familyId, int channel, int slot);
juce::MemoryBlock makeTuneOctDumpRequestMessage(int familyId, int channel, int slot);

// User scale (384 note bytes) and user octave (36 note bytes) dumps into
// `slot` (0-5), or into the tuning being edited with currentTuningSlot. The
// note bytes go out unpacked, bit 7 cleared.
juce::MemoryBlock makeTuneScaleDumpMessage(int familyId, int channel, int slot,
                                           const x58316_data::TuneScaleData& scale);
juce::MemoryBlock makeTuneOctDumpMessage(int familyId, int channel, int slot, const x58316_data::TuneOctData& octave);
} // namespace x58316_midi

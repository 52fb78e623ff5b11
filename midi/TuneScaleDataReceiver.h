#pragma once

#include "data/TuneScaleData.h"
#include "midi/MidiCommunicationTask.h"

namespace x58316_midi
{
// Receives stored user scales from the instrument, one request at a time; one
// receiver serves all slots of an operation.
class TuneScaleDataReceiver : public MidiCommunicationTask
{
public:
    TuneScaleDataReceiver(CDWXMidi* port, int channel);
    ~TuneScaleDataReceiver() override;

    // Requests the user scale in `slot` (0-5) and waits up to 5000 ms for its
    // dump. On 0 `tuneScaleData` holds the received 384 note bytes and their hash
    // (the information texts stay as they were); else 3, 5 or 8 and
    // `tuneScaleData` is unchanged. Only a dump of this very slot counts.
    int requestTuneScaleData(int slot);

    x58316_data::TuneScaleData tuneScaleData;
};
} // namespace x58316_midi

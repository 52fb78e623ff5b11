#pragma once

#include "data/TuneOctData.h"
#include "midi/MidiCommunicationTask.h"

namespace x58316_midi
{
// Receives stored user octaves from the instrument, one request at a time; one
// receiver serves all slots of an operation.
class TuneOctDataReceiver : public MidiCommunicationTask
{
public:
    TuneOctDataReceiver(CDWXMidi* port, int channel);
    ~TuneOctDataReceiver() override;

    // Requests the user octave in `slot` (0-5) and waits up to 5000 ms for its
    // dump. On 0 `tuneOctData` holds the received 36 note bytes and their hash
    // (the information texts stay as they were); else 3, 5 or 8 and
    // `tuneOctData` is unchanged. Only a dump of this very slot counts.
    int requestTuneOctData(int slot);

    x58316_data::TuneOctData tuneOctData;
};
} // namespace x58316_midi

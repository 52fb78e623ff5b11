#pragma once

#include <juce_events/juce_events.h>

#include "application/Singleton.h"
#include "data/ProgramData.h"
#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"
#include "midi/AsyncCurrentProgramTransmitter.h"
#include "midi/AsyncCurrentTuneOctTransmitter.h"
#include "midi/AsyncCurrentTuneScaleTransmitter.h"
#include "midi/MidiCommunicationProcess.h"

namespace x58316_midi
{
// Talks to the instrument: runs the foreground operations behind their
// progress dialog, and sends the program, user scale and user octave being
// looked at to its edit buffers in the background, each through its own
// transmitter thread. Message thread only.
class MidiCommunicationManager : public Singleton<MidiCommunicationManager>,
                                 public juce::DeletedAtShutdown
{
public:
    MidiCommunicationManager();
    // Stops the octave, user scale and program transmitters in that order;
    // a transmission in progress gives up its wait for the instrument.
    ~MidiCommunicationManager() override;

    // Hand the data to its background transmitter: it is copied, and sent
    // once the transmission in progress (if any) has ended; data handed over
    // meanwhile replaces it, so only the latest is sent. Never waits for the
    // instrument. Ignored (dropped, not deferred) while suspended and while
    // the instrument's ports are not open.
    void queueCurrentProgram(const x58316_data::ProgramData& program);
    void queueCurrentTuneScale(const x58316_data::TuneScaleData& scale);
    void queueCurrentTuneOct(const x58316_data::TuneOctData& octave);

    // Set by the MIDI commands around a foreground operation, so that no
    // background transmission starts while it runs.
    void setSuspended(bool shouldBeSuspended) noexcept { suspended = shouldBeSuspended; }
    bool isSuspended() const noexcept { return suspended; }

    // Runs the operation behind a modal progress dialog: first ends the
    // background transmissions (waiting for one in progress), then opens the
    // instrument ports, runs the process on a worker thread and shows its
    // texts. Returns 0 when the process succeeded and 1 otherwise (failure,
    // cancel, ports not opened, or another modal dialog open, when nothing is
    // shown). The caller keeps the process and deletes it afterwards.
    int runProcess(midi::MidiCommunicationProcess* process);

    // Drops what is pending and ends the transmitter threads, each after its
    // transmission in progress; blocks until they have ended. The next
    // hand-over starts its thread again.
    void stopTransmitters();

    // Whether a transmitter thread is running (sending or waiting for data).
    bool isTransmitting() const;

private:
    bool mayHandOver() const;

    // Destroyed in the reverse order: octave, user scale, program.
    AsyncCurrentProgramTransmitter programTransmitter;
    AsyncCurrentTuneScaleTransmitter tuneScaleTransmitter;
    AsyncCurrentTuneOctTransmitter tuneOctTransmitter;
    bool suspended = false;
};
} // namespace x58316_midi

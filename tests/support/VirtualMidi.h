#pragma once

#include <memory>

#include "platform/midi/MidiSystem.h"
#include "platform/midi/virtual/VirtualMidiSystem.h"

namespace testsupport
{
// Installs a fresh virtual MIDI system for the lifetime of the object and
// puts the previous backend back afterwards. Create it before the objects
// that open MIDI clients, so it outlives them.
class ScopedVirtualMidi
{
public:
    ScopedVirtualMidi()
        : system(std::make_shared<platform::midi::VirtualMidiSystem>()),
          previous(platform::midi::installBackend(system))
    {
    }

    ~ScopedVirtualMidi() { platform::midi::installBackend(previous); }

    platform::midi::VirtualMidiSystem& operator*() const { return *system; }
    platform::midi::VirtualMidiSystem* operator->() const { return system.get(); }
    const std::shared_ptr<platform::midi::VirtualMidiSystem>& get() const { return system; }

private:
    std::shared_ptr<platform::midi::VirtualMidiSystem> system;
    std::shared_ptr<platform::midi::MidiBackend> previous;
};
} // namespace testsupport

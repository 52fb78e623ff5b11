#pragma once

namespace x58316_application
{
// Copies the MIDI port preferences into the device manager: automatic mode
// when "MidiPortAutoScan" (default true) is set, the saved port names left
// alone; otherwise manual mode with "MidiInPort" and "MidiOutPort". Ports
// already open stay open. Message thread only.
void applyMidiPortPreferences();
} // namespace x58316_application

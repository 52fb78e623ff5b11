#pragma once

namespace x58316_menu
{
class ApplicationMenuCommands;

// The actions of the MIDI commands; all count as handled whatever the
// outcome of the instrument operation.
bool performMidiReceiveLibrary(ApplicationMenuCommands&);
bool performMidiWriteLibrary(ApplicationMenuCommands&);
bool performMidiReceiveProgram(ApplicationMenuCommands&);
bool performMidiWriteProgram(ApplicationMenuCommands&);
bool performMidiReceiveTuning(ApplicationMenuCommands&);
bool performMidiWriteTuning(ApplicationMenuCommands&);
bool performMidiTransCurrentTuning(ApplicationMenuCommands&);
} // namespace x58316_menu

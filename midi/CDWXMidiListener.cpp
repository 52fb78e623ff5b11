/*
 * Gives every listener callback an empty body, so a listener overrides only the notifications it
 * needs and ignores the rest.
 */
#include "midi/CDWXMidiListener.h"

void CDWXMidiListener::handleShortMessage(CDWXMidi*, const CDWXMidiMessage&) {}
void CDWXMidiListener::handleSysExMessage(CDWXMidi*, const CDWXMidiMessage&) {}
void CDWXMidiListener::handleSysExProgress(CDWXMidi*, int, const uint8_t*) {}
void CDWXMidiListener::handleSysExSent(CDWXMidi*, int) {}
void CDWXMidiListener::handleMidiSetupChanged(CDWXMidi*, int, int) {}

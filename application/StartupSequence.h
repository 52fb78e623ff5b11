#pragma once

namespace x58316_application
{
// The instrument family the application looks for.
constexpr int instrumentFamilyId = 0x0144;

// Brings up every service the application needs, in dependency order: the
// preference defaults, the texts, the data centre, the marker files, the
// status and menu objects, the named fonts, the port settings, the preset
// store (filled from the factory preset when empty), the Japanese framework
// texts, the undo limits, a reset library and the preset list. Call once,
// after the language and fonts are decided. Message thread only.
void runStartupSequence();

// Imports the built-in factory preset when the preset store lists nothing.
// It is read straight from the application's resources, never through a
// shared temporary file. True when it was imported.
bool importFactoryPresetIfStoreIsEmpty();
} // namespace x58316_application

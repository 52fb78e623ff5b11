/*
 * Lists every kind of file the user can save, pairing a description and a file name with a
 * callback that writes a default library or preset through that kind's writer and returns its
 * WriteError. Tests can walk the list to check each writer the same way.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

#include "data/LibraryData.h"
#include "data/PresetData.h"
#include "file/LibraryFileWriter.h"
#include "file/OctScalaFileWriter.h"
#include "file/PresetFileWriter.h"
#include "file/ProgramFileWriter.h"
#include "file/ScaleScalaFileWriter.h"
#include "file/TuneOctFileWriter.h"
#include "file/TuneScaleFileWriter.h"
#include "file/WriteError.h"

namespace testsupport
{
// Each kind of file the user saves, written by its own writer.
struct SavedFileKind
{
    // what is a description of the kind, name a file name carrying the kind's extension.
    const char* what;
    const char* name;
    std::function<file::WriteError(const juce::File&)> save;
};

inline std::vector<SavedFileKind> everyKindOfSavedFile()
{
    // Function-local statics are built once and outlive the returned list, so the capture-less
    // lambdas can refer to them; every call shares the same default-constructed data.
    static const x58316_data::LibraryData library;
    static const x58316_data::PresetData preset;
    using namespace x58316_file;
    return {
        { "library", "l.qarnlib", [](const juce::File& f) { return LibraryFileWriter(library).write(f); } },
        { "program", "p.qarnprog",
          [](const juce::File& f) { return ProgramFileWriter(library.getProgramData(0)).write(f); } },
        { "preset", "p.qarnpreset", [](const juce::File& f) { return PresetFileWriter(preset).write(f); } },
        { "user scale", "s.qarntuns",
          [](const juce::File& f) { return TuneScaleFileWriter(library.getTuneScaleData(0)).write(f); } },
        { "user octave", "o.qarntuno",
          [](const juce::File& f) { return TuneOctFileWriter(library.getTuneOctData(0)).write(f); } },
        { "Scala file of a scale", "s.scl",
          [](const juce::File& f) { return ScaleScalaFileWriter(library.getTuneScaleData(0)).write(f); } },
        { "Scala file of an octave", "o.scl",
          [](const juce::File& f) { return OctScalaFileWriter(library.getTuneOctData(0)).write(f); } },
        { "keyboard map", "s.kbm",
          [](const juce::File& f) { return ScaleScalaFileWriter(library.getTuneScaleData(0)).writeKeyboardMap(f); } },
    };
}
} // namespace testsupport

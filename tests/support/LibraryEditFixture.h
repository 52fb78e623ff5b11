#pragma once

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "application/ApplicationUndoManager.h"
#include "application/DataEditStatus.h"
#include "data/CurrentDataHandOver.h"
#include "data/CurrentProgramData.h"
#include "data/CurrentTuneOctData.h"
#include "data/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "data/LibraryData.h"
#include "data/TuningEditState.h"
#include "midi/MidiCommunicationManager.h"
#include "support/MessageLoop.h"
#include "ui/SelectedProgramStatus.h"

namespace testsupport
{
// MD5 as 32 lower-case hex digits, computed by the framework rather than by
// the code under test.
inline juce::String md5Of(const void* bytes, size_t size)
{
    return juce::MD5(bytes, size).toHexString();
}

// Runs the code and returns what it printed to standard output.
inline std::string printedBy(const std::function<void()>& code)
{
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    code();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Gives every program, user scale and user octave its own image or notes and
// its own texts, all different from the defaults and from another tag's.
inline void fillDistinctly(x58316_data::LibraryData& library, const juce::String& tag)
{
    using x58316_data::LibraryData;
    const auto seed = (uint8_t) tag.hashCode();
    for (int i = 0; i < LibraryData::numPrograms; ++i)
    {
        auto& program = library.getProgramData(i);
        for (int b = 0; b < x58316_data::ProgramData::imageSize; ++b)
            program.image[b] = (uint8_t) ((b * 7 + i * 13 + seed) & 0x7f);
        program.information.programmer = tag + " programmer " + juce::String(i);
        program.information.comment = tag + " comment " + juce::String(i);
        program.hash = md5Of(program.image, sizeof(program.image));
    }
    for (int i = 0; i < LibraryData::numTuneScales; ++i)
    {
        auto& scale = library.getTuneScaleData(i);
        auto* bytes = scale.getNoteBytes();
        for (int b = 0; b < x58316_data::TuneScaleData::notesSize; ++b)
            bytes[b] = (uint8_t) ((b * 5 + i * 11 + seed) & 0x7f);
        scale.information.programmer = tag + " scale programmer " + juce::String(i);
        scale.information.comment = tag + " scale comment " + juce::String(i);
        scale.hash = md5Of(bytes, x58316_data::TuneScaleData::notesSize);
    }
    for (int i = 0; i < LibraryData::numTuneOcts; ++i)
    {
        auto& octave = library.getTuneOctData(i);
        auto* bytes = octave.getNoteBytes();
        for (int b = 0; b < x58316_data::TuneOctData::notesSize; ++b)
            bytes[b] = (uint8_t) ((b * 3 + i * 17 + seed) & 0x7f);
        octave.information.programmer = tag + " octave programmer " + juce::String(i);
        octave.information.comment = tag + " octave comment " + juce::String(i);
        octave.hash = md5Of(bytes, x58316_data::TuneOctData::notesSize);
    }
}

// The first entry whose bytes, texts or hash differ, described; empty when
// the programs, user scales and user octaves are all equal.
inline std::string firstDifference(const x58316_data::LibraryData& actual, const x58316_data::LibraryData& expected)
{
    using x58316_data::LibraryData;
    auto differ = [](const auto& a, const auto& b, const void* bytesA, const void* bytesB, size_t size) {
        return std::memcmp(bytesA, bytesB, size) != 0 || a.hash != b.hash
            || a.information.programmer != b.information.programmer
            || a.information.comment != b.information.comment;
    };
    for (int i = 0; i < LibraryData::numPrograms; ++i)
    {
        const auto& a = actual.getProgramData(i);
        const auto& b = expected.getProgramData(i);
        if (differ(a, b, a.image, b.image, sizeof(a.image)))
            return "program " + std::to_string(i);
    }
    for (int i = 0; i < LibraryData::numTuneScales; ++i)
    {
        const auto& a = actual.getTuneScaleData(i);
        const auto& b = expected.getTuneScaleData(i);
        if (differ(a, b, a.getNoteBytes(), b.getNoteBytes(), x58316_data::TuneScaleData::notesSize))
            return "user scale " + std::to_string(i);
    }
    for (int i = 0; i < LibraryData::numTuneOcts; ++i)
    {
        const auto& a = actual.getTuneOctData(i);
        const auto& b = expected.getTuneOctData(i);
        if (differ(a, b, a.getNoteBytes(), b.getNoteBytes(), x58316_data::TuneOctData::notesSize))
            return "user octave " + std::to_string(i);
    }
    return {};
}

// The first entry whose hash does not describe its bytes; empty when all do.
inline std::string firstStaleHash(const x58316_data::LibraryData& library)
{
    using x58316_data::LibraryData;
    for (int i = 0; i < LibraryData::numPrograms; ++i)
    {
        const auto& p = library.getProgramData(i);
        if (p.hash != md5Of(p.image, sizeof(p.image)))
            return "program " + std::to_string(i);
    }
    for (int i = 0; i < LibraryData::numTuneScales; ++i)
    {
        const auto& s = library.getTuneScaleData(i);
        if (s.hash != md5Of(s.getNoteBytes(), x58316_data::TuneScaleData::notesSize))
            return "user scale " + std::to_string(i);
    }
    for (int i = 0; i < LibraryData::numTuneOcts; ++i)
    {
        const auto& o = library.getTuneOctData(i);
        if (o.hash != md5Of(o.getNoteBytes(), x58316_data::TuneOctData::notesSize))
            return "user octave " + std::to_string(i);
    }
    return {};
}

// Another user tuning selected (0-5 a user octave, 6-11 a user scale) as the
// tuning editor selects it: the edit buffer of its kind is loaded with it.
inline void selectTuningAsTheEditorDoes(uint8_t tuningIndex)
{
    x58316_data::selectedTuningIndex = tuningIndex;
    if (tuningIndex < x58316_data::firstUserScaleTuningIndex)
        x58316_data::CurrentTuneOctData::getInstance()->loadTuneOct(tuningIndex);
    else
        x58316_data::CurrentTuneScaleData::getInstance()->loadTuneScale(tuningIndex
                                                                         - x58316_data::firstUserScaleTuningIndex);
}

// Keeps what the data model hands to the instrument's transmitters.
struct HandOverRecorder : x58316_data::CurrentDataHandOver::Recorder
{
    std::vector<x58316_data::ProgramData> programs;
    std::vector<x58316_data::TuneScaleData> scales;
    std::vector<x58316_data::TuneOctData> octaves;

    void programQueued(const x58316_data::ProgramData& program) override { programs.push_back(program); }
    void tuneScaleQueued(const x58316_data::TuneScaleData& scale) override { scales.push_back(scale); }
    void tuneOctQueued(const x58316_data::TuneOctData& octave) override { octaves.push_back(octave); }

    size_t count() const { return programs.size() + scales.size() + octaves.size(); }
};

// A document library filled distinctly, a fresh undo history and edited
// mark, the tuning editor's state as at start-up, and a recorder in place of
// the instrument's transmitters; everything is deleted and reset again
// afterwards, so no test sees another's state.
class LibraryEditFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        pumpMessages(1);
        resetTuningEditState();
        fillDistinctly(library(), "document");
        x58316_data::CurrentDataHandOver::setRecorderForTesting(&handOvers);
    }

    void TearDown() override
    {
        pumpMessages(1);
        delete x58316_data::CurrentProgramData::getInstance();
        delete x58316_data::CurrentTuneScaleData::getInstance();
        delete x58316_data::CurrentTuneOctData::getInstance();
        delete x58316_midi::MidiCommunicationManager::getInstance();
        delete ui::SelectedProgramStatus::getInstance();
        delete application::ApplicationUndoManager::getInstance();
        delete application::DataEditStatus::getInstance();
        delete x58316_data::DataCenter::getInstance();
        resetTuningEditState();
        x58316_data::CurrentDataHandOver::setRecorderForTesting(nullptr);
    }

    static x58316_data::LibraryData& library() { return x58316_data::DataCenter::getInstance()->getLibraryData(); }
    static application::ApplicationUndoManager& undoManager()
    {
        return *application::ApplicationUndoManager::getInstance();
    }
    static bool isEdited() { return application::DataEditStatus::getInstance()->isEdited(); }

    HandOverRecorder handOvers;

    static void resetTuningEditState()
    {
        x58316_data::selectedTuningIndex = 6;
        x58316_data::tuningLiveTransmitEnabled = 0;
        std::memset(x58316_data::editTuneScaleNotes, 0, sizeof(x58316_data::editTuneScaleNotes));
        std::memset(x58316_data::editTuneOctNotes, 0, sizeof(x58316_data::editTuneOctNotes));
        x58316_data::editTuneScaleData = x58316_data::TuneScaleData();
        x58316_data::editTuneOctData = x58316_data::TuneOctData();
    }
};
} // namespace testsupport

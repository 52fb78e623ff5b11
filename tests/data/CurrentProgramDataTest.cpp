/*
 * Tests how `CurrentProgramData` picks the current program from `source`, `presetIndex` and
 * `programIndex` and how it tells others about changes. Source 1 reads the library by program
 * index, source 2 reads a preset's program, and anything out of reach gives the default program.
 * The tests set the three fields directly, call `programChanged` or `libraryChanged`, then pump
 * messages to deliver observer notifications, which arrive later and merge into one per burst. The
 * fixture's `handOvers` records each program handed to the transmitter, except in the final test,
 * which routes programs to the MIDI communication manager.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/SetProgramNameAction.h"
#include "support/LibraryEditFixture.h"

using testsupport::printedBy;
using testsupport::pumpMessages;
using x58316_data::CurrentProgramData;
using x58316_data::ProgramData;

namespace
{
// Counts notifications so that tests can check how many bursts reached an observer.
struct ChangeRecorder : x58316_data::CurrentProgramDataObserver
{
    int calls = 0;
    void currentProgramDataChanged() override { ++calls; }
};

class CurrentProgram : public testsupport::LibraryEditFixture
{
protected:
    // The preset library from the `DataCenter` singleton, resized by tests to set how many presets
    // exist.
    static x58316_data::PresetLibrary& presets() { return x58316_data::DataCenter::getInstance()->getPresetLibrary(); }

    // Writes the three selection fields straight into the singleton, with no notification.
    static void choose(int source, int presetIndex, int programIndex)
    {
        auto* current = CurrentProgramData::getInstance();
        current->source = source;
        current->presetIndex = presetIndex;
        current->programIndex = programIndex;
    }
};
} // namespace

// Each case deletes the singleton so the next `getInstance` builds a new one from the selection
// just set: a single selected row gives source 1 with that index, and any other selection gives
// source 0 with index -1.
TEST_F(CurrentProgram, StartsAtTheSingleSelectedLibraryProgram)
{
    const struct
    {
        std::vector<int> selection;
        int source;
        int programIndex;
    } cases[] = {
        { { 0 }, 1, 0 }, // as at start-up
        { { 42 }, 1, 42 },
        { { 2, 3 }, 0, -1 },
        { {}, 0, -1 },
    };
    for (const auto& c : cases)
    {
        // The selection must be set before the singleton is created again, because the new
        // instance reads it then.
        delete CurrentProgramData::getInstance();
        ui::SelectedProgramStatus::getInstance()->setSelection(c.selection);
        auto* current = CurrentProgramData::getInstance();
        EXPECT_EQ(current->source, c.source) << c.selection.size();
        EXPECT_EQ(current->programIndex, c.programIndex);
        EXPECT_EQ(current->presetIndex, -1);
    }
}

TEST_F(CurrentProgram, AtStartUpItIsLibraryProgramZero)
{
    const auto& program = CurrentProgramData::getInstance()->getProgram();
    EXPECT_EQ(&program, &library().getProgramData(0));
}

// With two presets, preset index 2 and library program 100 are out of reach; source 0 and the
// unknown source 3 also give the default program.
TEST_F(CurrentProgram, GetProgramFallsBackToTheDefaultProgramForAnythingOutOfReach)
{
    presets().presets.resize(2);
    const ProgramData* defaultProgram = &x58316_data::defaultProgramData;
    const struct
    {
        int source, presetIndex, programIndex;
        const ProgramData* expected;
    } cases[] = {
        { 1, -1, 99, &library().getProgramData(99) },
        { 1, 4, 7, &library().getProgramData(7) }, // the preset index plays no part
        { 1, -1, 100, defaultProgram },
        { 2, 1, 5, &presets().getPresetData(1).getProgramData(5) },
        { 2, 2, 5, defaultProgram },
        { 2, 1, 100, defaultProgram },
        { 0, -1, 3, defaultProgram },
        { 3, 0, 3, defaultProgram },
    };
    for (const auto& c : cases)
    {
        choose(c.source, c.presetIndex, c.programIndex);
        EXPECT_EQ(&CurrentProgramData::getInstance()->getProgram(), c.expected)
            << c.source << " " << c.presetIndex << " " << c.programIndex;
    }
    // The default program is a new program named "Init Program".
    EXPECT_EQ(x58316_data::defaultProgramData.getProgramName(), "Init Program");
}

// Index -1 does not fall back to the default program. The library or preset library prints a
// diagnostic and returns a spare entry, and preset index -1 reaches the spare preset.
TEST_F(CurrentProgram, NegativeIndicesReachTheSpareEntries)
{
    choose(1, -1, -1);
    EXPECT_EQ(printedBy([] { CurrentProgramData::getInstance()->getProgram(); }), "Program Number Error: -1\n");

    choose(2, 0, -2);
    presets().presets.resize(1);
    EXPECT_EQ(printedBy([] { CurrentProgramData::getInstance()->getProgram(); }), "Preset Program Number Error: -2\n");

    choose(2, -1, 4);
    const ProgramData* found = nullptr;
    // Output is captured here only to keep the diagnostic out of the test's output.
    printedBy([&] { found = &CurrentProgramData::getInstance()->getProgram(); });
    EXPECT_EQ(found, &presets().getPresetData(-1).getProgramData(4)) << "the spare preset";
}

// Two `programChanged` calls before messages are pumped reach the observer as a single
// notification.
TEST_F(CurrentProgram, ObserversHearOfEveryProgramChangeOncePerBurst)
{
    ChangeRecorder recorder;
    auto* current = CurrentProgramData::getInstance();
    current->addListener(&recorder);

    choose(0, -1, -1);
    current->programChanged();
    choose(1, -1, 4);
    current->programChanged();
    EXPECT_EQ(recorder.calls, 0) << "notifications are asynchronous";
    pumpMessages();
    EXPECT_EQ(recorder.calls, 1);
    current->removeListener(&recorder);
}

// Library changes (opening a file, undo manager changes) matter only while a
// library program is current.
TEST_F(CurrentProgram, LibraryChangesAreAnnouncedOnlyForALibraryProgram)
{
    // `libraryChanged` and a change performed through the undo manager each count as one
    // announcement, but only when source is 1.
    ChangeRecorder recorder;
    auto* current = CurrentProgramData::getInstance();
    current->addListener(&recorder);
    presets().presets.resize(1);

    const struct
    {
        int source, presetIndex, programIndex;
        bool announced;
    } cases[] = { { 1, -1, 3, true }, { 0, -1, -1, false }, { 2, 0, 3, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        choose(c.source, c.presetIndex, c.programIndex);
        // Pumping and then zeroing the counter drops any notification still pending from an
        // earlier step.
        pumpMessages();
        recorder.calls = 0;

        current->libraryChanged();
        pumpMessages();
        EXPECT_EQ(recorder.calls, c.announced ? 1 : 0);

        undoManager().beginNewTransaction("PasteProgramName");
        // Renaming program 3 through the undo manager is the second library change counted in each
        // case.
        undoManager().perform(new x58316_action::SetProgramNameAction(3, library().getProgramData(3), "Renamed"));
        pumpMessages();
        EXPECT_EQ(recorder.calls, c.announced ? 2 : 0);
    }
    current->removeListener(&recorder);
}

// Each case starts from an empty `handOvers` and expects exactly one program sent, compared by
// image, hash and programmer, or none when source is 0.
TEST_F(CurrentProgram, AProgramChangeSendsTheChosenProgramAndNoneSendsNothing)
{
    presets().presets.resize(3);
    presets().presets[2].getProgramData(8).setProgramName("Preset Eight");
    const struct
    {
        int source, presetIndex, programIndex;
        const ProgramData* sent;
    } cases[] = {
        { 1, -1, 12, &library().getProgramData(12) },
        { 2, 2, 8, &presets().getPresetData(2).getProgramData(8) },
        { 0, -1, -1, nullptr }, // two programs selected in the table
        { 1, -1, 100, &x58316_data::defaultProgramData },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.programIndex);
        handOvers = {};
        choose(c.source, c.presetIndex, c.programIndex);
        CurrentProgramData::getInstance()->programChanged();
        if (c.sent == nullptr)
        {
            EXPECT_EQ(handOvers.count(), 0u);
            continue;
        }
        ASSERT_EQ(handOvers.count(), 1u);
        const auto& sent = handOvers.programs[0];
        EXPECT_EQ(std::memcmp(sent.image, c.sent->image, sizeof(sent.image)), 0);
        EXPECT_EQ(sent.hash, c.sent->hash);
        EXPECT_EQ(sent.information.programmer, c.sent->information.programmer);
    }
}

// With two rows selected the current program is the default, nothing is handed over, yet observers
// still receive one notification.
TEST_F(CurrentProgram, TwoSelectedProgramsGiveTheDefaultProgramAndSendNothing)
{
    ui::SelectedProgramStatus::getInstance()->setSelection({ 2, 3 });
    auto* current = CurrentProgramData::getInstance();
    ChangeRecorder recorder;
    current->addListener(&recorder);

    current->programChanged();
    EXPECT_EQ(current->getProgram().getProgramName(), "Init Program");
    EXPECT_EQ(handOvers.count(), 0u);
    pumpMessages();
    EXPECT_EQ(recorder.calls, 1);
    current->removeListener(&recorder);
}

// A foreground instrument operation suspends the transmitters: the header
// still follows the choice, but nothing is queued.
TEST_F(CurrentProgram, WhileSuspendedNothingIsQueuedButObserversAreStillTold)
{
    // Suspends the communication manager and enables live tuning transmission, then changes the
    // program, scale and octave; only one program notification arrives and nothing is handed over
    // until the suspension ends.
    presets().presets.resize(1);
    auto* current = CurrentProgramData::getInstance();
    ChangeRecorder recorder;
    current->addListener(&recorder);
    x58316_midi::MidiCommunicationManager::getInstance()->setSuspended(true);
    x58316_data::tuningLiveTransmitEnabled = 1;

    choose(2, 0, 6);
    current->programChanged();
    x58316_data::CurrentTuneScaleData::setTuneScaleToTuningList(1);
    x58316_data::CurrentTuneOctData::getInstance()->changed();
    pumpMessages();
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(handOvers.count(), 0u);

    x58316_midi::MidiCommunicationManager::getInstance()->setSuspended(false);
    current->programChanged();
    EXPECT_EQ(handOvers.programs.size(), 1u);
    current->removeListener(&recorder);
}

// Without a recorder the program goes to the communication manager's
// transmitter, whose thread the manager ends when it goes.
TEST_F(CurrentProgram, HandsTheProgramToTheCommunicationManager)
{
    // With no recorder the program goes to the real communication manager; after that manager is
    // deleted, another program change leaves an instance again, as the final expectation checks.
    x58316_data::CurrentDataHandOver::setRecorderForTesting(nullptr);
    auto* current = CurrentProgramData::getInstance();
    current->programChanged();
    delete x58316_midi::MidiCommunicationManager::getInstance();
    current->programChanged();
    EXPECT_TRUE(x58316_midi::MidiCommunicationManager::hasInstance());
}

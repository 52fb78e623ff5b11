/*
 * Tests the status singletons and broadcasters: edit status, last saved file, data change, undo
 * manager, preset and preferences broadcasters. Notifications are asynchronous and coalesced.
 * Several changes before the message loop runs give one callback carrying the last value, and
 * setting the value already held gives none. Recorder structs collect the callbacks and
 * pumpMessages delivers them. The fixtures delete the singletons they used in TearDown, and the
 * next getInstance creates a new one, as the lifecycle test shows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "application/ApplicationUndoManager.h"
#include "application/DataEditStatus.h"
#include "application/LastSavedFileStatus.h"
#include "application/PreferencesDataChangeBroadcaster.h"
#include "data/DataChangeBroadcaster.h"
#include "data/PresetDataChangeBroadcaster.h"
#include "support/MessageLoop.h"

using testsupport::pumpMessages;

namespace
{
struct EditRecorder : application::DataEditStatusListener
{
    // Each delivered value in order, so a test can compare the whole sequence.
    std::vector<bool> calls;
    void dataEditStatusChanged(const bool& edited) override { calls.push_back(edited); }
};

struct PathRecorder : application::LastSavedFileStatusListener
{
    std::vector<juce::String> calls;
    void lastSavedFileStatusChanged(const juce::String& path) override { calls.push_back(path); }
};

struct DataRecorder : data::DataChangeObserver
{
    int calls = 0;
    void dataChanged() override { ++calls; }
};

// Fresh singletons for every test, so no state leaks between them.
class StatusObjects : public testing::Test
{
protected:
    // One pass of the message loop before each test handles anything still queued before recorders
    // attach.
    void SetUp() override { pumpMessages(1); }
    void TearDown() override
    {
        delete data::DataChangeBroadcaster::getInstance();
        delete application::DataEditStatus::getInstance();
        delete application::LastSavedFileStatus::getInstance();
        delete application::ApplicationUndoManager::getInstance();
    }
};
} // namespace

TEST_F(StatusObjects, SeveralEditChangesBeforeDeliveryGiveOneNotification)
{
    auto* status = application::DataEditStatus::getInstance();
    EditRecorder recorder;
    status->addListener(&recorder);

    // Three changes before any delivery: one callback with the last value set, false, is expected.
    status->setEdited(true);
    status->setEdited(true);
    status->setEdited(false);
    EXPECT_TRUE(recorder.calls.empty()) << "notification must be asynchronous";
    pumpMessages();
    EXPECT_EQ(recorder.calls, std::vector<bool> { false });

    // Setting the value it already has announces nothing.
    status->setEdited(false);
    pumpMessages();
    EXPECT_EQ(recorder.calls.size(), 1u);

    status->setEdited(true);
    pumpMessages();
    EXPECT_EQ(recorder.calls, (std::vector<bool> { false, true }));
    EXPECT_TRUE(status->isEdited());
    status->removeListener(&recorder);
}

TEST_F(StatusObjects, PathsThatDifferOnlyInCaseAreDifferentFiles)
{
    auto* status = application::LastSavedFileStatus::getInstance();
    PathRecorder recorder;
    status->addListener(&recorder);

    // The same path twice gives one call. The comparison is case-sensitive, so the upper-case name
    // below counts as a change.
    status->setLastSavedFile("/home/user/Lib.qarnlib");
    pumpMessages();
    status->setLastSavedFile("/home/user/Lib.qarnlib");
    pumpMessages();
    ASSERT_EQ(recorder.calls.size(), 1u);

    status->setLastSavedFile("/home/user/LIB.qarnlib");
    pumpMessages();
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls.back(), "/home/user/LIB.qarnlib");
    EXPECT_EQ(status->getLastSavedFile(), "/home/user/LIB.qarnlib");
    status->removeListener(&recorder);
}

TEST_F(StatusObjects, ListenerAddedTwiceIsCalledTwiceAndRemovedOnce)
{
    auto* status = application::DataEditStatus::getInstance();
    EditRecorder recorder;
    status->addListener(&recorder);
    // Registered twice, the recorder receives each change twice. One removeListener drops one
    // registration, so the next change adds one call, 2 to 3, and the second removal at the end
    // drops the other.
    status->addListener(&recorder);

    status->setEdited(true);
    pumpMessages();
    EXPECT_EQ(recorder.calls.size(), 2u);

    status->removeListener(&recorder);
    status->setEdited(false);
    pumpMessages();
    EXPECT_EQ(recorder.calls.size(), 3u);
    status->removeListener(&recorder);
}

namespace
{
// Removes itself, or another listener, from inside its callback.
struct RemovingListener : application::DataEditStatusListener
{
    // Null means the listener removes itself.
    application::DataEditStatusListener* toRemove = nullptr;
    int calls = 0;
    void dataEditStatusChanged(const bool&) override
    {
        ++calls;
        application::DataEditStatus::getInstance()->removeListener(toRemove != nullptr ? toRemove : this);
    }
};
} // namespace

TEST_F(StatusObjects, ListenersMayUnsubscribeDuringTheCallback)
{
    auto* status = application::DataEditStatus::getInstance();
    RemovingListener removesItself;
    RemovingListener removesTheNext;
    EditRecorder last;
    EditRecorder removedBeforeItsTurn;
    removesTheNext.toRemove = &removedBeforeItsTurn;

    // The order of registration matters: removesTheNext runs before removedBeforeItsTurn and
    // removes it before its turn, so it is never called. Removing itself does not make the
    // broadcaster skip last.
    status->addListener(&removesItself);
    status->addListener(&removesTheNext);
    status->addListener(&removedBeforeItsTurn);
    status->addListener(&last);

    status->setEdited(true);
    pumpMessages();
    EXPECT_EQ(removesItself.calls, 1);
    EXPECT_EQ(removesTheNext.calls, 1);
    EXPECT_TRUE(removedBeforeItsTurn.calls.empty());
    EXPECT_EQ(last.calls.size(), 1u);

    status->setEdited(false);
    pumpMessages();
    EXPECT_EQ(removesItself.calls, 1);
    EXPECT_EQ(last.calls.size(), 2u);
    // Only the listeners still registered are removed. The other two removed themselves or were
    // removed in the first round.
    status->removeListener(&removesTheNext);
    status->removeListener(&last);
}

namespace
{
struct CountingAction : juce::UndoableAction
{
    // Shares one counter among the actions of a test: perform adds one and undo takes one. The
    // units are what the undo manager weighs against its limits.
    CountingAction(int& value, int units) : value(value), units(units) {}
    bool perform() override { ++value; return true; }
    bool undo() override { --value; return true; }
    int getSizeInUnits() override { return units; }
    // Referenced, not owned: the counter is a local of the test and is touched only in perform and
    // undo.
    int& value;
    int units;
};

// Undoes until nothing is left and counts the steps, so it leaves the history fully undone; call
// it only at the end of a check.
int countUndoableTransactions(juce::UndoManager& manager)
{
    int count = 0;
    while (manager.canUndo())
    {
        manager.undo();
        ++count;
    }
    return count;
}
} // namespace

TEST_F(StatusObjects, UndoingOneTransactionRestoresAllItsActionsWithOneDataChange)
{
    auto* undo = application::ApplicationUndoManager::getInstance();
    auto* broadcaster = data::DataChangeBroadcaster::getInstance();
    DataRecorder recorder;
    broadcaster->addListener(&recorder);

    int value = 0;
    // Three actions in one transaction. The pump delivers the notifications from performing them,
    // and the counter is then reset so that only the undo is counted.
    undo->beginNewTransaction("Three");
    for (int i = 0; i < 3; ++i)
        undo->perform(new CountingAction(value, 10));
    pumpMessages();
    EXPECT_EQ(value, 3);
    recorder.calls = 0;

    // One undo reverts all three actions, value 3 to 0, and after the pump the broadcaster has
    // sent one data change.
    undo->undo();
    EXPECT_EQ(value, 0);
    pumpMessages();
    EXPECT_EQ(recorder.calls, 1);

    // A direct trigger right after the undo manager's own still gives one call.
    undo->redo();
    // The redo's own trigger and this direct one coalesce, so the count goes from 1 to 2, not 3.
    broadcaster->triggerAsyncUpdate();
    pumpMessages();
    EXPECT_EQ(value, 3);
    EXPECT_EQ(recorder.calls, 2);
    broadcaster->removeListener(&recorder);
}

struct UndoLimitCase
{
    // Units reported by each transaction's single action.
    int unitsPerTransaction;
    int transactionsPerformed;
    // How many transactions countUndoableTransactions must find undoable afterwards.
    int transactionsKept;
};

class ApplicationUndoLimits : public testing::TestWithParam<UndoLimitCase>
{
protected:
    // Deleted so each case starts with a fresh manager.
    void TearDown() override { delete application::ApplicationUndoManager::getInstance(); }
};

// The limits hold 2000000 units but always at least 20 transactions.
TEST_P(ApplicationUndoLimits, HistoryStopsGrowingWhereTheUnitsRunOut)
{
    const auto& c = GetParam();
    auto* undo = application::ApplicationUndoManager::getInstance();
    // Switches from the framework limits to the application's.
    undo->useApplicationLimits();

    int value = 0;
    for (int i = 0; i < c.transactionsPerformed; ++i)
    {
        undo->beginNewTransaction("Step");
        undo->perform(new CountingAction(value, c.unitsPerTransaction));
    }
    EXPECT_EQ(countUndoableTransactions(*undo), c.transactionsKept);
}

// At 107504 units, 2000000 units hold 18 transactions (2000000 / 107504 = 18.6), so the minimum of
// 20 wins and 12 are all kept. At 520 units, 3846 transactions use 1999920 units and a 3847th
// would need 2000440, so 4000 are cut to 3846 while 3000 (1560000 units) are all kept.
INSTANTIATE_TEST_SUITE_P(Cases, ApplicationUndoLimits,
    testing::Values(
        UndoLimitCase { 107504, 30, 20 },  // whole libraries: the minimum count wins
        UndoLimitCase { 107504, 12, 12 },
        UndoLimitCase { 520, 4000, 3846 }, // renames: the units run out
        UndoLimitCase { 520, 3000, 3000 }));

TEST(ApplicationUndoManagerDefaults, FrameworkLimitsBeforeStartUpSetsItsOwn)
{
    auto* undo = application::ApplicationUndoManager::getInstance();
    int value = 0;
    // Forty transactions of 5000 units: 30000 units would hold only 6, so the minimum of 30
    // transactions decides.
    for (int i = 0; i < 40; ++i)
    {
        undo->beginNewTransaction("Step");
        undo->perform(new CountingAction(value, 5000));
    }
    // 30000 units but at least 30 transactions.
    EXPECT_EQ(countUndoableTransactions(*undo), 30);
    // Deleted here because this test has no fixture to do it.
    delete undo;
}

TEST(SingletonLifecycle, DeletedInstanceIsCreatedAgain)
{
    auto* first = data::PresetDataChangeBroadcaster::getInstance();
    EXPECT_TRUE(data::PresetDataChangeBroadcaster::hasInstance());
    EXPECT_EQ(first, data::PresetDataChangeBroadcaster::getInstance());
    delete first;
    // After delete the instance is gone, and the next getInstance builds a new one at a non-null
    // address.
    EXPECT_FALSE(data::PresetDataChangeBroadcaster::hasInstance());
    auto* second = data::PresetDataChangeBroadcaster::getInstance();
    EXPECT_NE(second, nullptr);
    delete second;
}

TEST(Broadcasters, ObserversHearOnePresetAndPreferencesChangePerBurst)
{
    struct PresetRecorder : data::PresetDataChangeBroadcasterObserver
    {
        int calls = 0;
        void presetDataChanged() override { ++calls; }
    } presets;
    struct PreferencesRecorder : application::PreferencesDataChangeBroadcasterObserver
    {
        int calls = 0;
        void preferencesDataChanged() override { ++calls; }
    } preferences;

    auto* presetBroadcaster = data::PresetDataChangeBroadcaster::getInstance();
    auto* preferencesBroadcaster = application::PreferencesDataChangeBroadcaster::getInstance();
    presetBroadcaster->addListener(&presets);
    preferencesBroadcaster->addListener(&preferences);

    // Two preset triggers coalesce into one call. The preferences trigger and the direct change
    // callback together also end in one preferences call.
    presetBroadcaster->triggerAsyncUpdate();
    presetBroadcaster->triggerAsyncUpdate();
    preferencesBroadcaster->triggerAsyncUpdate();
    preferencesBroadcaster->changeListenerCallback(nullptr);
    pumpMessages();
    EXPECT_EQ(presets.calls, 1);
    EXPECT_EQ(preferences.calls, 1);

    // Deleted so no broadcaster keeps pointers to these stack recorders for later tests.
    delete presetBroadcaster;
    delete preferencesBroadcaster;
}

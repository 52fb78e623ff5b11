/*
 * Tests three UI state singletons: the selected programs, the modal dialog flag and the current
 * tab. Each test registers a recorder observer, changes the state, pumps the message loop and
 * counts the notifications. The tests expect these notifications to arrive asynchronously, one per
 * burst of changes. The fixture deletes every singleton after each test, so the next getInstance
 * starts again from the default state.
 */
#include <gtest/gtest.h>

#include "support/MessageLoop.h"
#include "ui/ModalDialogState.h"
#include "ui/SelectedProgramStatus.h"
#include "ui/SelectedTabStatus.h"

using testsupport::pumpMessages;

namespace
{
// Copies the selection from inside the callback, so a test sees what an observer reads at the
// moment it is notified.
struct SelectionRecorder : ui::SelectedProgramStatusObserver
{
    int calls = 0;
    std::vector<int> seen;
    void selectedProgramStatusChanged() override
    {
        ++calls;
        seen = ui::SelectedProgramStatus::getInstance()->getSelection();
    }
};

struct ModalRecorder : ui::ModalDialogStateObserver
{
    int calls = 0;
    bool seen = false;
    void modalDialogStateChanged() override
    {
        ++calls;
        seen = ui::ModalDialogState::getInstance()->isModal();
    }
};

struct TabRecorder : ui::SelectedTabStatusObserver
{
    int calls = 0;
    void selectedTabStatusChanged() override { ++calls; }
};

class UserInterfaceState : public testing::Test
{
protected:
    void SetUp() override { pumpMessages(1); }
    // Deleting each singleton lets the next test's getInstance build a fresh one; the selection
    // test relies on this to start at program zero.
    void TearDown() override
    {
        delete ui::SelectedProgramStatus::getInstance();
        delete ui::ModalDialogState::getInstance();
        delete ui::SelectedTabStatus::getInstance();
    }
};
} // namespace

TEST_F(UserInterfaceState, SelectionStartsAtProgramZeroAndAnnouncesEverySetOncePerBurst)
{
    auto* status = ui::SelectedProgramStatus::getInstance();
    EXPECT_EQ(status->getSelection(), std::vector<int> { 0 });

    SelectionRecorder recorder;
    status->addListener(&recorder);

    // Two sets before any pump give a single call below, so changes made in one burst are
    // announced together.
    status->setSelection({ 3, 1 });
    status->setSelection({ 3, 1 });
    EXPECT_EQ(recorder.calls, 0) << "notification must be asynchronous";
    pumpMessages();
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.seen, (std::vector<int> { 3, 1 })) << "in the order given";

    // The new selection is not compared with the current one: setting the same value still
    // announces.
    status->setSelection({ 3, 1 });
    pumpMessages();
    EXPECT_EQ(recorder.calls, 2) << "the same selection again is announced again";

    status->setSelection(status->getSelection());
    pumpMessages();
    EXPECT_EQ(recorder.calls, 3);
    EXPECT_EQ(status->getSelection(), (std::vector<int> { 3, 1 }));

    // An empty selection is accepted and announced like any other.
    status->setSelection({});
    pumpMessages();
    EXPECT_EQ(recorder.calls, 4);
    EXPECT_TRUE(recorder.seen.empty());
    status->removeListener(&recorder);
}

TEST_F(UserInterfaceState, NestedModalBracketsKeepTheOuterDialogsState)
{
    auto* state = ui::ModalDialogState::getInstance();
    ModalRecorder recorder;
    state->addListener(&recorder);
    EXPECT_FALSE(state->isModal());

    // enterModal writes into its argument whether a dialog was already modal; starting it at true
    // shows that the call overwrites it with false.
    bool outerWasModal = true;
    state->enterModal(outerWasModal);
    EXPECT_FALSE(outerWasModal);
    EXPECT_TRUE(state->isModal());
    pumpMessages();
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_TRUE(recorder.seen);

    bool innerWasModal = false;
    // The inner bracket receives true, so its leaveModal leaves the flag set; only the bracket
    // that received false clears it and announces.
    state->enterModal(innerWasModal);
    EXPECT_TRUE(innerWasModal) << "the inner caller must show nothing";
    state->leaveModal(innerWasModal);
    EXPECT_TRUE(state->isModal()) << "the inner bracket leaves the outer dialog's flag set";
    pumpMessages();
    EXPECT_EQ(recorder.calls, 1) << "the inner bracket announces nothing";

    state->leaveModal(outerWasModal);
    EXPECT_FALSE(state->isModal());
    pumpMessages();
    EXPECT_EQ(recorder.calls, 2);
    EXPECT_FALSE(recorder.seen);

    {
        // Each ScopedModalDialog sets the flag for its scope, and the flag is clear again once
        // both scopes have closed, as with the explicit bracket pair above.
        ui::ScopedModalDialog outer;
        EXPECT_FALSE(outer.anotherDialogIsOpen());
        {
            ui::ScopedModalDialog inner;
            EXPECT_TRUE(inner.anotherDialogIsOpen());
        }
        EXPECT_TRUE(state->isModal());
    }
    EXPECT_FALSE(state->isModal());
    state->removeListener(&recorder);
}

TEST_F(UserInterfaceState, SettingTheModalFlagDirectlyAnnouncesOnlyChanges)
{
    auto* state = ui::ModalDialogState::getInstance();
    ModalRecorder recorder;
    state->addListener(&recorder);

    // Setting the flag to the value it already has announces nothing, unlike setSelection, which
    // announces every set.
    state->setModal(false);
    pumpMessages();
    EXPECT_EQ(recorder.calls, 0);

    state->setModal(true);
    pumpMessages();
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_TRUE(state->isModal());

    state->setModal(false);
    pumpMessages();
    EXPECT_EQ(recorder.calls, 2);
    state->removeListener(&recorder);
}

TEST_F(UserInterfaceState, TheTabStatusFollowsEveryTabChange)
{
    auto* status = ui::SelectedTabStatus::getInstance();
    EXPECT_EQ(status->getCurrentTabIndex(), 0);
    EXPECT_EQ(status->getCurrentTabName(), "");

    TabRecorder recorder;
    status->addListener(&recorder);
    status->setCurrentTab(0, "PROGRAM");
    // Two tab changes in one burst give one call, and the status then holds only the last index
    // and name.
    status->setCurrentTab(1, "MICROTUNING");
    pumpMessages();
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(status->getCurrentTabIndex(), 1);
    EXPECT_EQ(status->getCurrentTabName(), "MICROTUNING");

    // An unchanged tab set again is still announced.
    status->setCurrentTab(1, "MICROTUNING");
    pumpMessages();
    EXPECT_EQ(recorder.calls, 2);
    status->removeListener(&recorder);
}

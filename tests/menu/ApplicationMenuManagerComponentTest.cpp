/*
 * Tests the menu manager singleton together with the JUCE command manager it owns. Covered are the
 * menu bar's names, each menu's items and separators, the items that appear only with marker files
 * in the preferences folder, greying while a modal dialog is open, shortcuts, undo and redo,
 * refresh notices and a key pressed as a dialog closes. Each singleton is created on its first
 * getInstance call and deleted in TearDown, so each test starts from fresh state.
 * recordInvocations swaps each action for a recorder into `invoked`, so a test can see which
 * commands ran and in what order without running their real effects.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "application/ApplicationUndoManager.h"
#include "application/DebugModeModel.h"
#include "menu/ApplicationMenuManager.h"
#include "preferences/PreferencesData.h"
#include "support/DialogContentRun.h"
#include "support/MessageLoop.h"
#include "support/ModalDialogDriver.h"
#include "ui/CDWXResource.h"
#include "ui/ModalDialogState.h"
#include "ui/SelectedProgramStatus.h"

using x58316_application::DebugModeModel;
using x58316_menu::ApplicationMenuManager;

namespace
{
// JUCE modifier flags used to build the expected shortcuts; commandModifier is the platform's
// command key.
constexpr int cmd = juce::ModifierKeys::commandModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;

// Does nothing; only makes history.
struct NoEdit : juce::UndoableAction
{
    // perform must return true, or the undo manager drops the action and no history is made.
    bool perform() override { return true; }
    bool undo() override { return true; }
};

class MenuManager : public testing::Test
{
protected:
    // Pending messages run first, while the singletons still exist. Each singleton is then deleted
    // so that the next getInstance builds a fresh one. The marker files are removed so that
    // developer and debug items do not carry into the next test.
    void TearDown() override
    {
        testsupport::pumpMessages(1);
        delete ApplicationMenuManager::getInstance();
        delete DebugModeModel::getInstance();
        delete ui::SelectedProgramStatus::getInstance();
        delete ui::ModalDialogState::getInstance();
        delete application::ApplicationUndoManager::getInstance();
        for (const auto& name : { DebugModeModel::developerModeFileName, DebugModeModel::debugModeFileName })
            x58316_preferences::PreferencesData::getPreferencesFolder().getChildFile(name).deleteFile();
    }

    // The first call creates the manager, so a test that calls it later gets a new one after a
    // delete.
    static ApplicationMenuManager& manager() { return *ApplicationMenuManager::getInstance(); }
    static juce::ApplicationCommandManager& commandManager() { return manager().getCommandManager(); }

    // Every action replaced by one that records its command.
    void recordInvocations()
    {
        // Commands are numbered 1 to 37 throughout these tests. The lambda captures `this`, so the
        // recorded actions write into this fixture's `invoked`.
        for (int id = 1; id <= 37; ++id)
            manager().getCommands().setActionForTesting(id, [this, id](auto&) {
                invoked.push_back(id);
                return true;
            });
    }

    // A selection of one program and history to undo and redo, so that every
    // command is enabled.
    static void enableEverything()
    {
        // One selected program meets both "exactly one" and "at least one".
        ui::SelectedProgramStatus::getInstance()->setSelection({ 3 });
        // Two transactions with one undone leave one step to undo and one to redo, which enables
        // both 18 and 19.
        auto* undoManager = application::ApplicationUndoManager::getInstance();
        for (const char* name : { "first", "second" })
        {
            undoManager->beginNewTransaction(name);
            undoManager->perform(new NoEdit());
        }
        undoManager->undo();
    }

    // Every command in range must have a target. A command counts as enabled when its info lacks
    // the isDisabled flag.
    static bool isEnabled(int id)
    {
        juce::ApplicationCommandInfo info(id);
        EXPECT_NE(commandManager().getTargetForCommand(id, info), nullptr) << id;
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    // The menu's command numbers, 0 standing for a separator.
    static std::vector<int> itemsOf(int menuIndex)
    {
        std::vector<int> items;
        // Only the top level of the menu is walked.
        auto menu = manager().getMenuForIndex(menuIndex, {});
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            items.push_back(it.getItem().isSeparator ? 0 : it.getItem().itemID);
        return items;
    }

    // ASSERT_TRUE in a void helper returns from the helper only. readMarkerFiles makes the model
    // see the new files.
    static void createMarkerFiles(std::initializer_list<juce::String> names)
    {
        for (const auto& name : names)
            ASSERT_TRUE(x58316_preferences::PreferencesData::getPreferencesFolder().getChildFile(name).create());
        DebugModeModel::getInstance()->readMarkerFiles();
    }

    // Commands in the order their recorded actions ran.
    std::vector<int> invoked;
};
} // namespace

TEST_F(MenuManager, TheMenuBarHasFourLocalisedMenus)
{
    const juce::StringArray expected { CDWXResource::getString("MenuCategoryFile"),
                                       CDWXResource::getString("MenuCategoryEdit"),
                                       CDWXResource::getString("MenuCategoryMidi"),
                                       CDWXResource::getString("MenuCategoryOption") };
    EXPECT_EQ(manager().getMenuBarNames(), expected);
    EXPECT_FALSE(expected.contains({}));
    // A menu index past the four named menus gives an empty menu.
    EXPECT_TRUE(itemsOf(4).empty());
}

TEST_F(MenuManager, MenusShowTheDeveloperAndDebugItemsOnlyWithTheirMarkerFiles)
{
    // Commands 10, 11, 16 and 17 appear in no File menu. The developer marker appends a separator
    // with 14 and 15 to the File menu, and the debug marker appends a separator with 37 to the
    // Option menu.
    const std::vector<int> file { 1, 2, 3, 4, 0, 5, 6, 0, 7, 8, 0, 9, 12, 0, 13 };
    const std::vector<int> fileForDevelopers { 1, 2, 3, 4, 0, 5, 6, 0, 7, 8, 0, 9, 12, 0, 13, 0, 14, 15 };
    const std::vector<int> option { 34, 0, 33, 0, 35, 0, 36 };
    const std::vector<int> optionForDebugging { 34, 0, 33, 0, 35, 0, 36, 0, 37 };

    EXPECT_EQ(itemsOf(0), file);
    EXPECT_EQ(itemsOf(1), (std::vector<int> { 18, 19, 0, 20, 21, 22, 23 }));
    EXPECT_EQ(itemsOf(2), (std::vector<int> { 26, 27, 0, 28, 29 }));
    EXPECT_EQ(itemsOf(3), option);

    createMarkerFiles({ DebugModeModel::debugModeFileName });
    EXPECT_EQ(itemsOf(0), file);
    EXPECT_EQ(itemsOf(3), optionForDebugging);

    // The model is deleted to act as a restart. The debug file is removed before the new model
    // reads the markers, so only the developer marker is present.
    delete DebugModeModel::getInstance(); // the next start
    x58316_preferences::PreferencesData::getPreferencesFolder().getChildFile(DebugModeModel::debugModeFileName).deleteFile();
    createMarkerFiles({ DebugModeModel::developerModeFileName });
    EXPECT_EQ(itemsOf(0), fileForDevelopers);
    EXPECT_EQ(itemsOf(3), option);
}

TEST_F(MenuManager, MenuItemsShowTheCommandTextsAndAreGreyedWhileADialogIsOpen)
{
    enableEverything();
    auto menu = manager().getMenuForIndex(0, {});
    juce::PopupMenu::MenuItemIterator first(menu);
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.getItem().text, CDWXResource::getString("MenuFileNew"));

    // With a modal dialog open, every non-separator item in all four menus must be disabled.
    ui::ModalDialogState::getInstance()->setModal(true);
    for (int index = 0; index < 4; ++index)
    {
        auto greyed = manager().getMenuForIndex(index, {});
        for (juce::PopupMenu::MenuItemIterator it(greyed); it.next();)
            if (!it.getItem().isSeparator)
                EXPECT_FALSE(it.getItem().isEnabled) << "command " << it.getItem().itemID;
    }
}

// The shortcuts, from the table below: Cmd+N new (1), Cmd+Shift+S (4), Cmd+Z undo (18),
// Cmd+Shift+Z redo (19), and so on. Every command not listed must have no key at all.
TEST_F(MenuManager, EveryKeyPressReachesItsCommand)
{
    const std::map<int, juce::KeyPress> shortcuts {
        { 1, { 'n', cmd, 0 } },  { 2, { 'o', cmd, 0 } },  { 3, { 's', cmd, 0 } },  { 4, { 's', shift | cmd, 0 } },
        { 16, { 'q', cmd, 0 } }, { 18, { 'z', cmd, 0 } }, { 19, { 'z', shift | cmd, 0 } },
        { 20, { 'x', cmd, 0 } }, { 21, { 'c', cmd, 0 } }, { 22, { 'v', cmd, 0 } }, { 26, { 'l', cmd, 0 } },
        { 27, { 't', cmd, 0 } }, { 33, { ',', cmd, 0 } }, { 34, { 'p', cmd, 0 } },
    };
    // Everything is enabled so that no key is refused because its command is disabled.
    enableEverything();
    recordInvocations();

    for (const auto& [id, key] : shortcuts)
    {
        invoked.clear();
        EXPECT_TRUE(commandManager().getKeyMappings()->keyPressed(key, nullptr)) << key.getTextDescription();
        // Each key must run its own command exactly once.
        EXPECT_EQ(invoked, std::vector<int> { id }) << key.getTextDescription();
    }
    for (int id = 1; id <= 37; ++id)
        if (shortcuts.count(id) == 0)
            EXPECT_TRUE(commandManager().getKeyMappings()->getKeyPressesAssignedToCommand(id).isEmpty()) << id;

    // A key press does nothing while a dialog is open.
    ui::ModalDialogState::getInstance()->setModal(true);
    invoked.clear();
    // While modal, command 1's shortcut must invoke nothing. The return value of keyPressed is not
    // checked.
    commandManager().getKeyMappings()->keyPressed(shortcuts.at(1), nullptr);
    EXPECT_TRUE(invoked.empty());
}

TEST_F(MenuManager, PerformDoesNothingWhileADialogIsOpenAndRefusesUnknownCommands)
{
    recordInvocations();
    auto& commands = manager().getCommands();
    using Info = juce::ApplicationCommandTarget::InvocationInfo;

    ui::ModalDialogState::getInstance()->setModal(true);
    for (int id = 1; id <= 37; ++id)
        EXPECT_TRUE(commands.perform(Info(id))) << id;
    EXPECT_TRUE(invoked.empty());

    ui::ModalDialogState::getInstance()->setModal(false);
    // Numbers outside 1 to 37 are refused once no dialog is open.
    EXPECT_FALSE(commands.perform(Info(0)));
    EXPECT_FALSE(commands.perform(Info(38)));
    EXPECT_TRUE(invoked.empty());

    // Deleting the manager makes the next one install the real actions again. Command 24 has no
    // action, so perform returns false.
    delete ApplicationMenuManager::getInstance(); // the real actions again
    EXPECT_FALSE(manager().getCommands().perform(Info(24))) << "editing the name in place has no action";
}

TEST_F(MenuManager, HiddenModeCommandsRunInEveryMode)
{
    recordInvocations();
    // 14, 15 and 37 need marker files, and 10, 11 and 32 are in no menu. invokeDirectly must still
    // run each of them, in call order.
    for (const int id : { 14, 15, 37, 10, 11, 32 })
        EXPECT_TRUE(commandManager().invokeDirectly(id, false)) << id;
    EXPECT_EQ(invoked, (std::vector<int> { 14, 15, 37, 10, 11, 32 }));
}

TEST_F(MenuManager, UndoAndRedoFollowTheHistory)
{
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    // With no history, both undo and redo are disabled.
    EXPECT_FALSE(isEnabled(18));
    EXPECT_FALSE(isEnabled(19));

    undoManager->beginNewTransaction("edit");
    undoManager->perform(new NoEdit());
    EXPECT_TRUE(isEnabled(18));
    EXPECT_FALSE(isEnabled(19));

    // Invoking undo moves the one step into redo, which swaps which command is enabled.
    EXPECT_TRUE(commandManager().invokeDirectly(18, false));
    EXPECT_FALSE(isEnabled(18));
    EXPECT_TRUE(isEnabled(19));
}

TEST_F(MenuManager, TheCommandStatesAreRefreshedWhenWhatTheyDependOnChanges)
{
    struct Refreshes : juce::ApplicationCommandManagerListener
    {
        void applicationCommandInvoked(const juce::ApplicationCommandTarget::InvocationInfo&) override {}
        void applicationCommandListChanged() override { ++count; }
        int count = 0;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes {
        { "selection", [] { ui::SelectedProgramStatus::getInstance()->setSelection({ 5, 2 }); } },
        { "modal dialog", [] { ui::ModalDialogState::getInstance()->setModal(true); } },
        { "undo history",
          [] {
              application::ApplicationUndoManager::getInstance()->beginNewTransaction("edit");
              application::ApplicationUndoManager::getInstance()->perform(new NoEdit());
          } },
    };
    // Creates the manager and lets its startup messages settle, so that only the change made below
    // is counted.
    manager();
    testsupport::pumpMessages(10);
    for (const auto& [what, change] : changes)
    {
        Refreshes refreshes;
        commandManager().addListener(&refreshes);
        change();
        // Each change must lead to at least one applicationCommandListChanged within the wait. The
        // listener is removed before it goes out of scope at the end of the iteration.
        EXPECT_TRUE(testsupport::pumpMessagesUntil([&] { return refreshes.count > 0; }, 2000)) << what;
        commandManager().removeListener(&refreshes);
    }
}

// A key the user presses at the main window just as a dialog goes runs its
// command once the dialog is gone, rather than doing nothing. The dialog's
// window is hidden and the main window takes keys again some time before the
// dialog's modal loop returns: on a slow machine the key comes in the same
// batch of the display server's events as the close.
TEST_F(MenuManager, AKeyPressedAsADialogClosesRunsItsCommandOnceTheDialogIsGone)
{
    const struct
    {
        const char* what;
        juce::KeyPress key;
        int command;
    } cases[] = {
        { "Preferences", { ',', cmd, 0 }, 33 },
        { "Quit", { 'q', cmd, 0 }, 16 },
    };
    testsupport::prepareDialogFonts();
    juce::DocumentWindow mainWindow("main", juce::Colours::grey, 0, true);
    // The key mappings listen on the main window, so a key sent to its peer goes through the
    // commands.
    mainWindow.addKeyListener(commandManager().getKeyMappings());
    mainWindow.setBounds(100, 100, 400, 300);
    mainWindow.setVisible(true);
    ASSERT_NE(mainWindow.getPeer(), nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<bool> dialogOpenWhenRun;
        // The action records whether a dialog counted as modal when it ran. Exactly one run, with
        // no dialog open, is expected.
        manager().getCommands().setActionForTesting(c.command, [&](auto&) {
            dialogOpenWhenRun.push_back(ui::ModalDialogState::getInstance()->isModal());
            return true;
        });
        // Once the dialog shows, Escape is sent to it, and then the key goes straight to the main
        // window's peer while the dialog's modal loop has not yet returned.
        testsupport::WhenModalDialogShows closeThenPress([&](juce::DialogWindow& dialog) {
            testsupport::pressEscape(dialog);
            mainWindow.getPeer()->handleKeyPress(c.key);
        });
        auto content = std::make_unique<juce::Component>();
        content->setSize(200, 100);
        x58316_menu::ApplicationMenuCommands::showCommandDialog(std::move(content), "PreferencesDialogTitle");
        ASSERT_TRUE(closeThenPress.dialogWasShown());
        EXPECT_FALSE(closeThenPress.dialogHadToBeForcedClosed()) << "Escape did not close the dialog";

        // The command may run only after further messages, so messages are pumped until it has
        // been recorded.
        EXPECT_TRUE(testsupport::pumpMessagesUntil([&] { return !dialogOpenWhenRun.empty(); }))
            << "the key did nothing";
        EXPECT_EQ(dialogOpenWhenRun, std::vector<bool> { false }) << "not run once, after the dialog";
    }
    // The listener is removed before the main window is destroyed.
    mainWindow.removeKeyListener(commandManager().getKeyMappings());
}

#include <gtest/gtest.h>

#include "platform/FrameworkX11Window.h"
#include "platform/WindowSystemEventPump.h"
#include "support/DialogContentRun.h"
#include "support/DisplayServerView.h"
#include "support/MessageLoop.h"
#include "support/ModalWindowScript.h"
#include "support/WindowFrames.h"
#include "ui/AlertDialogComponent.h"
#include "ui/ModalDialogState.h"
#include "ui/ProgramDialog.h"

namespace
{
// A dialog's content with a list to open, as the program's settings have.
class ContentWithList : public juce::Component
{
public:
    ContentWithList()
    {
        for (int item = 1; item <= 6; ++item)
            list.addItem("Port " + juce::String(item), item);
        list.setSelectedId(1, juce::dontSendNotification);
        addAndMakeVisible(list);
        setSize(360, 220);
        list.setBounds(120, 90, 200, 24);
    }

    juce::ComboBox list;
};

juce::Rectangle<int> physical(juce::Rectangle<int> logical)
{
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical(logical);
}

// Everything the display server has told the framework so far has been
// handled: a round trip reads it in, and the pump hands it over.
void handleEverythingTheServerSent()
{
    if (auto* display = platform::frameworkDisplay())
    {
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            XSync(display, False);
        }
        platform::WindowSystemEventPump::pump();
    }
}

// The window is shown where it stays: mapped, framed under a window manager
// (the framework knowing the frame), at the same place on two looks one
// after another, with what the server said before the second look handled.
class SettledWindow
{
public:
    explicit SettledWindow(const testsupport::DisplayServerView& serverToAsk) : server(serverToAsk) {}

    bool operator()(juce::Component& window)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return false;
        if (testsupport::isUnderWindowManager() && !server.isFramed(testsupport::nativeWindowOf(window)))
            return false;
        const auto now = server.contentOf(testsupport::nativeWindowOf(window));
        handleEverythingTheServerSent();
        const bool same = now && now == lastSeen;
        lastSeen = now;
        return same;
    }

    std::optional<juce::Rectangle<int>> lastSeen;

private:
    const testsupport::DisplayServerView& server;
};

class DialogPlace : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::prepareDialogFonts();
        ASSERT_TRUE(server.isConnected());
    }

    void TearDown() override { testsupport::expectNoDialogLeftOpen(); }

    // Shows content as the program shows its dialogs; once it is shown where
    // it stays, runs check on it and closes it.
    void showDialog(juce::Component& content, std::function<void(juce::Component&, juce::Rectangle<int>)> check)
    {
        auto settled = std::make_shared<SettledWindow>(server);
        bool checked = false;
        testsupport::ModalWindowScript script({ [settled](juce::Component& window) { return (*settled)(window); },
                                                [&](juce::Component& window) {
                                                    check(window, *settled->lastSeen);
                                                    checked = true;
                                                    window.exitModalState(0);
                                                    return true;
                                                } });
        ui::ScopedModalDialog modal;
        ui::runProgramDialog(content, "dialog under test");
        EXPECT_TRUE(checked) << "the dialog was never shown where it stays";
    }

    testsupport::DisplayServerView server;
};
} // namespace

// Whatever the window manager did while it framed a dialog, the framework's
// idea of the dialog's place (which menus, lists and drags start from) is
// where the display server shows it, dialog after dialog.
TEST_F(DialogPlace, TheFrameworkKnowsWhereTheServerShowsEachDialog)
{
    AlertDialogComponent alert(AlertDialogComponent::okKind, "The file could not be opened.");
    AlertDialogComponent question(AlertDialogComponent::yesNoCancelKind, "Save the changes first?");
    ContentWithList settings;
    juce::Component* const dialogs[] = { &alert, &settings, &question };
    for (int opening = 0; opening < 45; ++opening)
    {
        SCOPED_TRACE(testing::Message() << "opening " << opening);
        showDialog(*dialogs[opening % 3], [](juce::Component& window, juce::Rectangle<int> onServer) {
            auto* peer = window.getPeer();
            ASSERT_NE(peer, nullptr);
            EXPECT_EQ(physical(peer->getBounds()).toString(), onServer.toString())
                << "window " << testsupport::nativeWindowOf(window);
            EXPECT_EQ(physical(window.getScreenBounds()).toString(), onServer.toString());
        });
    }
}

// A dialog's list opens under its box, where the user sees the box, however
// many dialogs were opened and closed before: checked against where the
// display server shows the list and the dialog.
TEST_F(DialogPlace, ADialogsListOpensUnderItsBoxEveryTime)
{
    AlertDialogComponent alert(AlertDialogComponent::okKind, "The file could not be opened.");
    ContentWithList settings;
    for (int opening = 0; opening < 30; ++opening)
    {
        SCOPED_TRACE(testing::Message() << "opening " << opening);
        showDialog(alert, [](juce::Component&, juce::Rectangle<int>) {});
        showDialog(settings, [this, &settings](juce::Component& window, juce::Rectangle<int> onServer) {
            settings.list.showPopup();
            juce::Component* popup = nullptr;
            std::optional<juce::Rectangle<int>> popupOnServer;
            EXPECT_TRUE(testsupport::pumpMessagesUntil(
                [&] {
                    auto& desktop = juce::Desktop::getInstance();
                    for (int index = 0; index < desktop.getNumComponents() && popup == nullptr; ++index)
                        if (auto* shown = desktop.getComponent(index); shown != &window && shown->isShowing())
                            popup = shown;
                    if (popup != nullptr)
                        popupOnServer = server.contentOf(testsupport::nativeWindowOf(*popup));
                    return popupOnServer.has_value();
                },
                10000))
                << "the list never showed";
            // Where the server shows the box: its place in the dialog, from
            // where the server shows the dialog.
            const auto inDialog = window.getLocalArea(&settings.list, settings.list.getLocalBounds());
            const auto box = physical(inDialog).translated(onServer.getX(), onServer.getY());
            if (popupOnServer)
            {
                EXPECT_EQ(popupOnServer->getX(), box.getX()) << "box " << box.toString() << " list "
                                                             << popupOnServer->toString();
                EXPECT_EQ(popupOnServer->getY(), box.getBottom()) << "box " << box.toString() << " list "
                                                                  << popupOnServer->toString();
            }
            juce::Component::SafePointer<juce::Component> openList(popup);
            settings.list.hidePopup();
            testsupport::pumpMessagesUntil([&] { return openList == nullptr || !openList->isShowing(); }, 10000);
        });
    }
}

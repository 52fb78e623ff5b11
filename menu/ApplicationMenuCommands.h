#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "menu/CommandIds.h"
#include "ui/DefaultLookAndFeel.h"

namespace midi
{
class MidiCommunicationProcess;
}

namespace x58316_menu
{
// The target of all 37 application commands: supplies their texts, key
// presses and enabled states to the command manager and dispatches every
// invocation to the command's action (the group files FileCommands,
// EditCommands, MidiCommands and OptionCommands). Also offers the steps the
// actions share. Message thread only.
class ApplicationMenuCommands : public juce::ApplicationCommandTarget
{
public:
    // What a command does once dispatched; true when it counts as handled.
    using Action = std::function<bool(ApplicationMenuCommands&)>;

    ApplicationMenuCommands();
    ~ApplicationMenuCommands() override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;

    // True without doing anything while a modal dialog is open; false for an
    // unknown command; otherwise the result of the command's action.
    bool perform(const InvocationInfo& info) override;

    // The file chooser of the commands: titled with the text of titleKey,
    // filtering with pattern, flags from ui::FileChoiceFlags. The first
    // chosen file as chosen, or nothing when cancelled.
    static std::optional<juce::File> chooseFile(const juce::String& titleKey, const juce::String& pattern, int flags);

    // Shows content in a program dialog titled with the text of titleKey and
    // deletes it when the dialog has closed; whenClosed (if given) reads the
    // content first. The dialog's result, or nothing when another modal
    // dialog was open and nothing was shown (the command then returns false).
    static std::optional<int> showCommandDialog(std::unique_ptr<juce::Component> content,
                                                const juce::String& titleKey,
                                                const std::function<void(juce::Component&, int)>& whenClosed = {});

    // Runs an instrument operation behind its progress dialog with the
    // background transmissions suspended, then deletes it. 0 when it
    // succeeded, 1 otherwise.
    static int runForegroundOperation(std::unique_ptr<midi::MidiCommunicationProcess> process);

    // The look and feel of the tuning import and template dialogs.
    x58316_ui::DefaultLookAndFeel& getDialogLookAndFeel() noexcept { return dialogLookAndFeel; }

    // Replaces one command's action, so that tests can see what reaches it.
    void setActionForTesting(int commandId, Action action);

private:
    x58316_ui::DefaultLookAndFeel dialogLookAndFeel;
    std::array<Action, lastCommandId + 1> actions;
    // Lives as long as this: a command held back until a dialog has gone
    // runs only if this is still there.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    JUCE_DECLARE_NON_COPYABLE(ApplicationMenuCommands)
};
} // namespace x58316_menu

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "ui/programlist/LeftPaneComponent.h"

// The content of the PROGRAM tab: the left pane with the program table
// (leaving 70 pixels at the bottom, which the header takes from the page
// above it), library, program and preset files dropped from the desktop,
// and commands passed on to the application's command target. Message
// thread only.
class ProgramPaneComponent : public juce::Component,
                             public juce::DragAndDropContainer,
                             public juce::ApplicationCommandTarget,
                             public juce::FileDragAndDropTarget
{
public:
    ProgramPaneComponent();
    ~ProgramPaneComponent() override;

    void paint(juce::Graphics&) override {}
    void resized() override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>&) override {}
    void getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform(const InvocationInfo&) override { return false; }

    // Refused while a modal dialog is open.
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    // Opens the first library, program or preset file; ignores the position.
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    LeftPaneComponent& getLeftPane() noexcept { return *leftPane; }
    ProgramListComponent& getProgramList() noexcept { return leftPane->getProgramList(); }

private:
    std::unique_ptr<LeftPaneComponent> leftPane;

    JUCE_DECLARE_NON_COPYABLE(ProgramPaneComponent)
};

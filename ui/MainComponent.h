#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/CustomTabbedComponent.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/HeaderComponent.h"

class ProgramPaneComponent;
class TuningPaneComponent;

// The main window's content: the header on top and the PROGRAM and
// MICROTUNING pages below it. It passes every command on to the application's
// commands and opens library, program and preset files dropped on it.
class MainComponent : public juce::Component,
                      public juce::DragAndDropContainer,
                      public juce::ApplicationCommandTarget,
                      public juce::FileDragAndDropTarget
{
public:
    static constexpr int contentWidth = 840, contentHeight = 520;
    static constexpr int headerHeight = 70, tabBarDepth = 30;
    static constexpr juce::uint32 backgroundColour = 0x80262626;
    static constexpr juce::uint32 tabColour = 0xffd3d3d3;

    MainComponent();
    ~MainComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>&) override {}
    void getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform(const InvocationInfo&) override { return false; }

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    HeaderComponent& getHeader() noexcept { return header; }
    ui::CustomTabbedComponent& getTabs() noexcept { return tabs; }
    ProgramPaneComponent& getProgramPane() noexcept { return *programPane; }
    TuningPaneComponent& getTuningPane() noexcept { return *tuningPane; }

private:
    x58316_ui::DefaultLookAndFeel lookAndFeel;
    HeaderComponent header;
    ui::CustomTabbedComponent tabs;
    ProgramPaneComponent* programPane = nullptr; // owned by the tabs
    TuningPaneComponent* tuningPane = nullptr;   // owned by the tabs

    JUCE_DECLARE_NON_COPYABLE(MainComponent)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "application/PreferencesDataChangeBroadcaster.h"
#include "ui/programlist/ProgramListComponent.h"
#include "ui/programlist/ProgramListController.h"
#include "ui/programlist/ProgramListView.h"

// The left pane of the PROGRAM page: owns the program table with its view
// and controller over the data centre's library, gives the table the whole
// pane, and applies the row height whenever the preferences change. The
// current program must exist before it is built (as at start-up). Message
// thread only.
class LeftPaneComponent : public juce::Component, public application::PreferencesDataChangeBroadcasterObserver
{
public:
    LeftPaneComponent();
    ~LeftPaneComponent() override;

    void resized() override;

    // The row height from the preference "ProgramListHeight".
    void preferencesDataChanged() override;

    ProgramListComponent& getProgramList() noexcept { return *programList; }

private:
    std::unique_ptr<x58316_ui::ProgramListView> view;
    std::unique_ptr<x58316_ui::ProgramListController> controller;
    std::unique_ptr<ProgramListComponent> programList;

    JUCE_DECLARE_NON_COPYABLE(LeftPaneComponent)
};

/*
 * Builds the pane's table over a view of the data centre's library and a controller, and resizes
 * it with the pane. The destructor first stops listening for preference changes, then destroys the
 * table, the controller and the view in that order.
 */
#include "ui/programlist/LeftPaneComponent.h"

#include "data/DataCenter.h"
#include "preferences/ProgramListHeight.h"

LeftPaneComponent::LeftPaneComponent()
    : view(std::make_unique<x58316_ui::ProgramListView>(x58316_data::DataCenter::getInstance()->getLibraryData())),
      controller(std::make_unique<x58316_ui::ProgramListController>()),
      programList(std::make_unique<ProgramListComponent>(*view, *controller))
{
    programList->setSize(600, 400);
    addAndMakeVisible(*programList);
    setSize(840, 400);
    // Registered once the table exists, because preferencesDataChanged writes to it.
    application::PreferencesDataChangeBroadcaster::getInstance()->addListener(this);
}

LeftPaneComponent::~LeftPaneComponent()
{
    if (application::PreferencesDataChangeBroadcaster::hasInstance())
        application::PreferencesDataChangeBroadcaster::getInstance()->removeListener(this);
    // The table refers to the view and controller: it goes first.
    programList.reset();
    controller.reset();
    view.reset();
}

void LeftPaneComponent::resized()
{
    programList->setBounds(getLocalBounds());
}

void LeftPaneComponent::preferencesDataChanged()
{
    programList->setRowHeight(x58316_preferences::readProgramListHeight());
}

/*
 * Lays out the header above a tabbed pair of pages and binds both to the menu manager's command
 * manager. The pages are created with new and handed to the tabs with the last addTab argument set
 * to true, so the tabs delete them and the raw pointers are only views. The destructor undoes the
 * look and feel given to the tab buttons and the change listener the constructor added. Commands
 * are passed on to the application's commands, and dropped files go to the application's drop
 * helpers.
 */
#include "ui/MainComponent.h"

#include "application/FileDrops.h"
#include "menu/ApplicationMenuManager.h"
#include "ui/programlist/ProgramPaneComponent.h"
#include "ui/tuningeditor/TuningPaneComponent.h"

MainComponent::MainComponent()
{
    auto& commandManager = x58316_menu::ApplicationMenuManager::getInstance()->getCommandManager();

    header.bindCommands(commandManager);
    addAndMakeVisible(header);

    tabs.setTabBarDepth(tabBarDepth);
    addAndMakeVisible(tabs);

    programPane = new ProgramPaneComponent();
    tabs.addTab(juce::translate("PROGRAM"), juce::Colour(tabColour), programPane, true);

    tuningPane = new TuningPaneComponent();
    // The tuning page is bound to the same command manager as the header, before its tab is added.
    tuningPane->bindCommands(commandManager);
    tabs.addTab(juce::translate("MICROTUNING"), juce::Colour(tabColour), tuningPane, true);

    tabs.setCurrentTabIndex(0);
    auto& buttons = tabs.getTabbedButtonBar();
    // Only buttons that already exist are changed, so this must run after both tabs are added.
    for (int i = 0; i < buttons.getNumTabs(); ++i)
        buttons.getTabButton(i)->setLookAndFeel(&lookAndFeel);
    // The tuning page turns the live transmission of the edited tuning on and
    // off as its tab is shown and hidden.
    buttons.addChangeListener(&tuningPane->getEditor());

    setSize(contentWidth, contentHeight);
}

MainComponent::~MainComponent()
{
    auto& buttons = tabs.getTabbedButtonBar();
    // The listener is removed here, before the members are destroyed after this body, while the
    // tuning editor still exists.
    buttons.removeChangeListener(&tuningPane->getEditor());
    for (int i = 0; i < buttons.getNumTabs(); ++i)
        buttons.getTabButton(i)->setLookAndFeel(nullptr);
}

void MainComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(backgroundColour));
}

void MainComponent::resized()
{
    header.setBounds(0, 0, getWidth(), headerHeight);
    // The pages get the full height; the program page gives its table the
    // height less the header.
    tabs.setBounds(0, headerHeight, getWidth(), getHeight());
}

juce::ApplicationCommandTarget* MainComponent::getNextCommandTarget()
{
    // The command methods here declare nothing and perform returns false, so every command is
    // looked up in the application's commands.
    return &x58316_menu::ApplicationMenuManager::getInstance()->getCommands();
}

bool MainComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    return x58316_application::isInterestedInDroppedFiles(files);
}

void MainComponent::filesDropped(const juce::StringArray& files, int, int)
{
    x58316_application::openDroppedFiles(files);
}

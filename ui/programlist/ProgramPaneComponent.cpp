/*
 * Hosts the left pane and gives it all of the page except the bottom 70 pixels. Commands it does
 * not handle go to the menu manager's command set when that exists. Dropped files are judged and
 * opened by the application's file-drop functions.
 */
#include "ui/programlist/ProgramPaneComponent.h"

#include "application/FileDrops.h"
#include "menu/ApplicationMenuManager.h"

namespace
{
// The page is as tall as the content below the header's 70 pixels.
constexpr int headerHeight = 70;
} // namespace

ProgramPaneComponent::ProgramPaneComponent() : leftPane(std::make_unique<LeftPaneComponent>())
{
    addAndMakeVisible(*leftPane);
    // Starting size until the parent lays the page out.
    setSize(840, 400);
}

ProgramPaneComponent::~ProgramPaneComponent() = default;

void ProgramPaneComponent::resized()
{
    // A 400-pixel page gives the pane 330; a page shorter than 70 pixels gives 0 rather than a
    // negative height.
    leftPane->setBounds(0, 0, getWidth(), juce::jmax(0, getHeight() - headerHeight));
}

juce::ApplicationCommandTarget* ProgramPaneComponent::getNextCommandTarget()
{
    // Without a menu manager the command chain ends here.
    if (!x58316_menu::ApplicationMenuManager::hasInstance())
        return nullptr;
    return &x58316_menu::ApplicationMenuManager::getInstance()->getCommands();
}

bool ProgramPaneComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    return x58316_application::isInterestedInDroppedFiles(files);
}

void ProgramPaneComponent::filesDropped(const juce::StringArray& files, int, int)
{
    x58316_application::openDroppedFiles(files);
}

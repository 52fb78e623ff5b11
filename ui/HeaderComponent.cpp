/*
 * Builds the top strip of the main window from four bundle images, a program-name display and two
 * image text buttons, and keeps the display in step with the current program. The constructor
 * registers with CurrentProgramData and DataChangeBroadcaster. The destructor unregisters only
 * from those whose instance still exists when it runs. Both change notifications lead to
 * updateProgramDisplay, which asks ProgramDisplayLines for the two lines of text. The buttons do
 * nothing in buttonClicked; they act only once bindCommands has given them their commands.
 */
#include "ui/HeaderComponent.h"

#include "menu/CommandIds.h"
#include "ui/BundleImage.h"
#include "ui/FontLibrary.h"
#include "ui/ProgramDisplayLines.h"

namespace
{
// The constructor and resized both use this, so the display keeps one place: x 290, y 14, 204 by
// 40.
const juce::Rectangle<int> programDisplayBounds { 290, 14, 204, 40 };
const juce::Colour buttonOverlay { 0x25e4e4e4 };
} // namespace

HeaderComponent::HeaderComponent()
    : buttonFace(ui::loadBundleImage(ui::buttonFaceImageName)),
      buttonFaceLit(ui::loadBundleImage(ui::buttonFaceLitImageName)),
      productLogo(ui::loadBundleImage(ui::productLogoImageName)),
      displayPanel(ui::loadBundleImage(ui::displayPanelImageName))
{
    programDisplay.setName("new component");
    programDisplay.setSize(200, 40);
    programDisplay.setBounds(programDisplayBounds);
    addAndMakeVisible(programDisplay);

    writeAllButton.setButtonText(juce::translate("WRITE ALL"));
    receiveAllButton.setButtonText(juce::translate("RECEIVE ALL"));
    // Both buttons use one font read from the registry. An unknown key gives the registry's
    // default font and prints a message.
    const auto buttonFont = ui::FontLibrary::getInstance()->getFont("HeaderModeButton");
    for (auto* button : { &writeAllButton, &receiveAllButton })
    {
        addAndMakeVisible(*button);
        button->addListener(this);
        // The images are stretched to the button's bounds because rescaling is on and proportions
        // are not kept. There is no hover image, so hovering shows buttonFace under the
        // translucent overlay, and pressing shows buttonFaceLit under the same overlay.
        button->setImages(false, true, false, buttonFace, 1.0f, {}, {}, 1.0f, buttonOverlay, buttonFaceLit, 1.0f,
                          buttonOverlay);
        button->setTextFont(buttonFont);
        button->setTextColour(juce::Colour(0xffffffff));
        // Keeps keyboard focus where it is, so a click on a header button does not take it from
        // the page.
        button->setWantsKeyboardFocus(false);
        button->setMouseClickGrabsKeyboardFocus(false);
    }

    setSize(840, 400);
    x58316_data::CurrentProgramData::getInstance()->addListener(this);
    data::DataChangeBroadcaster::getInstance()->addListener(this);
    // Creates the page model singleton if it does not exist yet.
    x58316_ui::RightPanePageModel::getInstance();
    // Fills the display once at start, because no change notification has come yet.
    updateProgramDisplay();
}

HeaderComponent::~HeaderComponent()
{
    if (x58316_data::CurrentProgramData::hasInstance())
        x58316_data::CurrentProgramData::getInstance()->removeListener(this);
    if (data::DataChangeBroadcaster::hasInstance())
        data::DataChangeBroadcaster::getInstance()->removeListener(this);
}

void HeaderComponent::bindCommands(juce::ApplicationCommandManager& commandManager)
{
    writeAllButton.setCommandToTrigger(&commandManager, x58316_menu::midiWriteLibrary, false);
    receiveAllButton.setCommandToTrigger(&commandManager, x58316_menu::midiReceiveLibrary, false);
}

void HeaderComponent::updateProgramDisplay()
{
    const auto lines = ui::ProgramDisplayLines::describe(*x58316_data::CurrentProgramData::getInstance());
    programDisplay.setText(lines.first, lines.second);
}

void HeaderComponent::currentProgramDataChanged()
{
    updateProgramDisplay();
}

void HeaderComponent::dataChanged()
{
    updateProgramDisplay();
}

void HeaderComponent::rightPanePageModelChanged()
{
    x58316_ui::RightPanePageModel::getInstance();
}

void HeaderComponent::buttonClicked(juce::Button*)
{
    // The buttons work through their commands.
}

void HeaderComponent::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff000000));
    // The black area is filled first, so the display panel image is drawn over it.
    g.fillRect(276, 12, 212, 42);
    g.drawImage(productLogo, juce::Rectangle<float>(20.0f, 8.0f, 220.0f, 48.0f), juce::RectanglePlacement::stretchToFit);
    g.drawImage(displayPanel, juce::Rectangle<float>(254.0f, 8.0f, 264.0f, 52.0f),
                juce::RectanglePlacement::stretchToFit);
}

void HeaderComponent::resized()
{
    // The two buttons use fixed coordinates in the 840-wide strip, one above the other, 29 pixels
    // apart.
    writeAllButton.setBounds(579, 8, 80, 24);
    receiveAllButton.setBounds(579, 37, 80, 24);
    programDisplay.setBounds(programDisplayBounds);
}

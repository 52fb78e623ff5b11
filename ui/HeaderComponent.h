#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "data/CurrentProgramData.h"
#include "data/DataChangeBroadcaster.h"
#include "ui/ImageTextButton.h"
#include "ui/RightPanePageModel.h"
#include "ui/programlist/ProgramNameDisplayComponent.h"

// The strip at the top of the main window: the logo, the display naming the
// current program, and the WRITE ALL and RECEIVE ALL buttons. It follows the
// current program and the library for as long as it lives. Message thread
// only.
class HeaderComponent : public juce::Component,
                        public x58316_data::CurrentProgramDataObserver,
                        public data::DataChangeObserver,
                        public x58316_ui::RightPanePageModelObserver,
                        public juce::Button::Listener
{
public:
    HeaderComponent();
    ~HeaderComponent() override;

    // Makes WRITE ALL and RECEIVE ALL trigger the library write and receive
    // commands of the given manager; the owner calls it once its command
    // manager exists and keeps the manager alive as long as the header.
    void bindCommands(juce::ApplicationCommandManager& commandManager);

    void updateProgramDisplay();

    void currentProgramDataChanged() override;
    void dataChanged() override;
    void rightPanePageModelChanged() override;
    void buttonClicked(juce::Button*) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    ProgramNameDisplayComponent& getProgramDisplay() noexcept { return programDisplay; }
    ui::ImageTextButton& getWriteAllButton() noexcept { return writeAllButton; }
    ui::ImageTextButton& getReceiveAllButton() noexcept { return receiveAllButton; }

private:
    ProgramNameDisplayComponent programDisplay;
    ui::ImageTextButton writeAllButton { "new button" };
    ui::ImageTextButton receiveAllButton { "new button" };
    juce::Image buttonFace;
    juce::Image buttonFaceLit;
    juce::Image productLogo;
    juce::Image displayPanel;
};

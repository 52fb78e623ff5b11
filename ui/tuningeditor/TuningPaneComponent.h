#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/tuningeditor/KeyboardPictures.h"
#include "ui/tuningeditor/TuningEditComponent.h"
#include "ui/tuningeditor/TuningPanePageModel.h"

// The content of the MICROTUNING tab: a grey textured panel holding the
// tuning editor page at its full width and the pane's height.
class TuningPaneComponent : public juce::Component, public x58316_ui::TuningPanePageModelObserver
{
public:
    static constexpr int paneWidth = 940, paneHeight = 450;
    static constexpr juce::uint32 backgroundColour = 0x80262626;

    TuningPaneComponent();
    ~TuningPaneComponent() override;

    // Binds the page's command buttons (see TuningEditComponent).
    void bindCommands(juce::ApplicationCommandManager& commandManager) { editor.bindCommands(commandManager); }

    TuningEditComponent& getEditor() noexcept { return editor; }

    void paint(juce::Graphics&) override;
    void resized() override;
    void tuningPanePageModelChanged() override;

private:
    x58316_ui::KeyboardPicturesOnDemand pictures;
    TuningEditComponent editor;
};

/*
 * Builds the about box from the about picture and two labels. The picture is loaded once, in the
 * constructor, so a copy decoded ahead at start-up is taken here. The picture is painted over
 * white across the fixed 600 x 400 area. The version and the legal notice share one row near the
 * bottom. Any mouse press closes the enclosing dialog with 0.
 */
#include "ui/AboutComponent.h"

#include "ui/BundleImage.h"
#include "ui/CDWXResource.h"
#include "ui/FontLibrary.h"
#include "ui/ProgramDialog.h"

AboutComponent::AboutComponent() : aboutPicture(ui::loadBundleImage(ui::aboutPictureImageName))
{
    // The version label ends at 344 + 246 = 590, 10 pixels from the right edge. The notice spans
    // 16 to 296 on the same row, 368 to 392.
    versionLabel.setBounds(344, 368, 246, 24);
    versionLabel.setJustificationType(juce::Justification::centredRight);
    versionLabel.setText(CDWXResource::getString("AboutDialogVersion") + SZO_APPLICATION_VERSION,
                         juce::dontSendNotification);

    legalNoticeLabel.setBounds(16, 368, 280, 24);
    legalNoticeLabel.setJustificationType(juce::Justification::centredLeft);
    legalNoticeLabel.setText(CDWXResource::getString("AboutDialogLegalNotice"), juce::dontSendNotification);

    const auto labelFont = ui::FontLibrary::getInstance()->makeFont(15.0f);
    for (auto* label : { &versionLabel, &legalNoticeLabel })
    {
        label->setFont(labelFont);
        label->setEditable(false, false, false);
        // Clicks on the labels end the box like clicks on the picture.
        label->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*label);
    }
    setSize(600, 400);
}

void AboutComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffffffff));
    // stretchToFit always draws into the fixed 600 x 400 area from the top left, whatever the
    // component's size, so a 1200 x 800 picture is drawn at half scale.
    g.drawImage(aboutPicture, getLocalBounds().toFloat().withSize(600.0f, 400.0f),
                juce::RectanglePlacement::stretchToFit);
}

void AboutComponent::mouseDown(const juce::MouseEvent&)
{
    ui::closeEnclosingDialog(*this, 0);
}

/*
 * These tests cover pictures loaded from the application bundle, an ImageTextButton that draws its
 * text over its face image, the button's fallback when its font is missing, and a
 * ProgressBarComponent that ignores the mouse. The fixture registers the application fonts before
 * each test and forgets them after it. Text is detected by counting near-white, mostly opaque
 * pixels in snapshots.
 */
#include <gtest/gtest.h>

#include "support/ApplicationFontsForTests.h"
#include "ui/BundleImage.h"
#include "ui/FontLibrary.h"
#include "ui/ImageTextButton.h"
#include "ui/ProgressBarComponent.h"

namespace
{
class SmallWidgets : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::registerApplicationFontsAfresh();
    }

    void TearDown() override { testsupport::forgetApplicationFonts(); }

    // A pixel counts when its alpha is above 128 of 255 and its brightness is above 0.85. The area
    // must lie inside the image.
    static int countBrightPixels(const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (auto colour = image.getPixelAt(x, y); colour.getAlpha() > 128 && colour.getBrightness() > 0.85f)
                    ++count;
        return count;
    }

    // The dark face is the normal picture and the lit face the pressed one. The pressed picture
    // and the empty hover picture carry a faint light overlay.
    static void giveFaces(ui::ImageTextButton& button)
    {
        const auto face = ui::loadBundleImage(ui::buttonFaceImageName);
        const auto lit = ui::loadBundleImage(ui::buttonFaceLitImageName);
        button.setImages(false, true, false, face, 1.0f, {}, {}, 1.0f, juce::Colour(0x25e4e4e4), lit, 1.0f,
                         juce::Colour(0x25e4e4e4));
    }
};
} // namespace

TEST_F(SmallWidgets, TheButtonFacesAreShippedInTheirSizes)
{
    for (const auto& name : { ui::buttonFaceImageName, ui::buttonFaceLitImageName })
    {
        const auto image = ui::loadBundleImage(name);
        ASSERT_TRUE(image.isValid()) << name;
        // 160 by 48 is also the size the button test below gives its button, so the face fills it.
        EXPECT_EQ(image.getWidth(), 160) << name;
        EXPECT_EQ(image.getHeight(), 48) << name;
    }
    // An unknown name yields an invalid image, not an error.
    EXPECT_FALSE(ui::loadBundleImage("NoSuchPicture").isValid());
}

TEST_F(SmallWidgets, APictureDecodedAheadIsHandedOutOnceAndNeverShared)
{
    const auto fresh = ui::loadBundleImage(ui::displayPanelImageName);
    ASSERT_TRUE(fresh.isValid());
    // The unknown name in the list must not stop the known picture from being decoded ahead.
    ui::decodeBundleImagesAhead({ ui::displayPanelImageName, "NoSuchPicture" });

    auto ahead = ui::loadBundleImage(ui::displayPanelImageName);
    auto again = ui::loadBundleImage(ui::displayPanelImageName);
    // Both the picture decoded ahead and a later load must match a plain load. They are compared
    // on every fifth pixel in each direction.
    for (const auto* image : { &ahead, &again })
    {
        ASSERT_TRUE(image->isValid());
        ASSERT_EQ(image->getBounds(), fresh.getBounds());
        for (int y = 0; y < fresh.getHeight(); y += 5)
            for (int x = 0; x < fresh.getWidth(); x += 5)
                ASSERT_EQ(image->getPixelAt(x, y), fresh.getPixelAt(x, y)) << x << "," << y;
    }
    // What one caller paints into its picture, the other never sees.
    ahead.setPixelAt(0, 0, juce::Colours::red);
    // The two loads must not share pixel data. After both writes, ahead still shows red, and a
    // third load still shows the original pixel.
    again.setPixelAt(0, 0, juce::Colours::blue);
    EXPECT_EQ(ahead.getPixelAt(0, 0), juce::Colour(juce::Colours::red));
    EXPECT_EQ(ui::loadBundleImage(ui::displayPanelImageName).getPixelAt(0, 0), fresh.getPixelAt(0, 0));

    EXPECT_FALSE(ui::loadBundleImage("NoSuchPicture").isValid());
}

TEST_F(SmallWidgets, AnImageTextButtonWritesItsTextOverItsImage)
{
    ui::ImageTextButton button("new button");
    // The defaults before any setter: a 16-point font and opaque white text.
    EXPECT_FLOAT_EQ(button.getTextFont().getHeight(), 16.0f);
    EXPECT_EQ(button.getTextColour().getARGB(), 0xffffffffu);
    giveFaces(button);
    button.setSize(160, 48);
    // With its text cleared, the button's snapshot shows only the face, which must have no bright
    // pixels.
    button.setButtonText({}); // a button's text starts as its name

    const auto blank = button.createComponentSnapshot(button.getLocalBounds());
    EXPECT_EQ(countBrightPixels(blank, blank.getBounds()), 0) << "the dark face alone has no white";

    button.setButtonText("WRITE ALL");
    button.setTextFont(ui::FontLibrary::getInstance()->getFont("HeaderModeButton"));
    const auto written = button.createComponentSnapshot(button.getLocalBounds());
    const int textPixels = countBrightPixels(written, written.getBounds());
    EXPECT_GT(textPixels, 20) << "the text must be drawn";
    // Text centred in 160 by 48 leaves the left 40 columns and the top 12 rows free of bright
    // pixels.
    EXPECT_EQ(countBrightPixels(written, { 0, 0, 40, 48 }), 0) << "centred: nothing at the left edge";
    EXPECT_EQ(countBrightPixels(written, { 0, 0, 160, 12 }), 0) << "centred: nothing at the top";
}

TEST_F(SmallWidgets, AMissingButtonFontFallsBackToTheDefaultFont)
{
    // Deleting the singleton and running the application's initialisation gives the button a font
    // library whose font lookup fails.
    delete ui::FontLibrary::getInstance();
    x58316_application::initialiseLanguageAndFonts();

    testing::internal::CaptureStdout();
    ui::ImageTextButton button("new button");
    // The failed lookup is reported on stdout with exactly this line, and the button still gets a
    // 16-point font.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "not found font...\n");
    EXPECT_FLOAT_EQ(button.getTextFont().getHeight(), 16.0f);
}

namespace
{
// Presses, drags across and releases the mouse on the slider, then turns
// the wheel and double-clicks.
void handleWithTheMouse(juce::Slider& slider)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    auto event = [&](float x, bool dragged) {
        // The events are built by hand at y = 10 with the left button held, and they are handed to
        // the slider's handlers directly rather than through a window.
        return juce::MouseEvent(source, { x, 10.0f }, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                                1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, { 10.0f, 10.0f }, now, 1,
                                dragged);
    };
    slider.mouseDown(event(10.0f, false));
    // The drag sweeps from x = 10 to x = 190 across the 200-pixel-wide slider, so an ordinary
    // slider moves close to its maximum.
    slider.mouseDrag(event(190.0f, true));
    slider.mouseUp(event(190.0f, true));
    juce::MouseWheelDetails wheel { 0.0f, 1.0f, false, false, false };
    slider.mouseWheelMove(event(100.0f, false), wheel);
    // The double click returns an ordinary slider to 50 (see setDoubleClickReturnValue below), so
    // it never ends at 0.
    slider.mouseDoubleClick(event(100.0f, false));
}

// Builds a linear bar running from 0 to 100 in steps of 1, starting at 0, and returns its value
// after the gestures. Any gesture the slider handles leaves a value other than 0.
template <class SliderType>
double valueAfterMouse()
{
    SliderType slider;
    slider.setSliderStyle(juce::Slider::LinearBar);
    slider.setRange(0.0, 100.0, 1.0);
    slider.setValue(0.0);
    slider.setDoubleClickReturnValue(true, 50.0);
    slider.setBounds(0, 0, 200, 20);
    handleWithTheMouse(slider);
    return slider.getValue();
}
} // namespace

TEST_F(SmallWidgets, TheMouseCannotChangeAProgressBar)
{
    EXPECT_NE(valueAfterMouse<juce::Slider>(), 0.0) << "the gestures must move an ordinary slider";
    // The progress bar must still read 0 after every gesture.
    EXPECT_EQ(valueAfterMouse<ui::ProgressBarComponent>(), 0.0);
}

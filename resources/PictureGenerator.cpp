// Draws the application's pictures that carry text or fine curves: the
// header's logo and display panel, the about picture and the window icons.
// Text needs the installed typefaces, which only the framework can draw, so
// the build runs this program and writes the pictures beside the executables;
// the button faces without text come from resources/generate_pictures.py.
// All share one look: a flat dark-grey instrument panel, off-white text and
// an amber accent.
//
// Usage: szo_picture_generator <output folder>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <functional>

#include "platform/Typefaces.h"

namespace
{
const juce::Colour panel { 0xff2b2b2b };
const juce::Colour panelDark { 0xff1c1c1c };
const juce::Colour panelEdge { 0xff121212 };
const juce::Colour panelHighlight { 0xff3c3c3c };
const juce::Colour offWhite { 0xfff0ece4 };
const juce::Colour amber { 0xffffa030 };
const juce::Colour amberDeep { 0xffc8640a };

juce::String typefaceName;

juce::Font font(float height, bool bold)
{
    return juce::Font(typefaceName, height, bold ? juce::Font::bold : juce::Font::plain);
}

void fillPlate(juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    g.setGradientFill(juce::ColourGradient(panelHighlight, area.getX(), area.getY(), panelDark, area.getX(),
                                           area.getBottom(), false));
    g.fillRoundedRectangle(area, corner);
    g.setColour(panelEdge);
    g.drawRoundedRectangle(area.reduced(1.0f), corner, 2.0f);
}

// A sine-like stroke through the area: the instrument's sound drawn as one
// line, the shared emblem of logo and icons.
juce::Path waveThrough(juce::Rectangle<float> area, float cycles)
{
    juce::Path wave;
    const int steps = 200;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = (float) i / (float) steps;
        const float x = area.getX() + t * area.getWidth();
        const float envelope = std::sin(t * juce::MathConstants<float>::pi);
        const float y = area.getCentreY()
                        - 0.5f * area.getHeight() * envelope * std::sin(t * cycles * juce::MathConstants<float>::twoPi);
        if (i == 0)
            wave.startNewSubPath(x, y);
        else
            wave.lineTo(x, y);
    }
    return wave;
}

void strokeWave(juce::Graphics& g, juce::Rectangle<float> area, float cycles, float thickness)
{
    const auto wave = waveThrough(area, cycles);
    g.setColour(amber.withAlpha(0.25f));
    g.strokePath(wave, juce::PathStrokeType(thickness * 2.5f, juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded));
    g.setColour(amber);
    g.strokePath(wave, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// 504 x 104, shown at half size: the emblem, the name in off-white and the
// model in amber, on a transparent ground.
juce::Image drawLogo()
{
    juce::Image image(juce::Image::ARGB, 504, 104, true);
    juce::Graphics g(image);

    const juce::Rectangle<float> emblem { 4.0f, 8.0f, 88.0f, 88.0f };
    fillPlate(g, emblem, 16.0f);
    strokeWave(g, emblem.reduced(14.0f, 24.0f), 2.0f, 5.0f);

    g.setColour(offWhite);
    g.setFont(font(56.0f, true));
    g.drawText("solvarine", juce::Rectangle<int>(108, 0, 396, 62), juce::Justification::bottomLeft, false);

    g.setColour(amber);
    auto model = font(26.0f, false);
    model.setExtraKerningFactor(0.12f);
    g.setFont(model);
    g.drawText("Zadov Ozodarezi", juce::Rectangle<int>(110, 62, 394, 36), juce::Justification::centredLeft, false);
    return image;
}

// 528 x 104, shown at half size: the bezel around the program display. The
// window in its middle (44, 8, 424, 84) stays see-through except for a faint
// amber glass, so the black behind it becomes the display.
juce::Image drawDisplayPanel()
{
    juce::Image image(juce::Image::ARGB, 528, 104, true);
    juce::Graphics g(image);

    const juce::Rectangle<float> bezel { 0.0f, 0.0f, 528.0f, 104.0f };
    const juce::Rectangle<float> window { 44.0f, 8.0f, 424.0f, 84.0f };

    juce::Path frame;
    frame.addRoundedRectangle(bezel, 14.0f);
    juce::Path opening;
    opening.addRoundedRectangle(window, 8.0f);
    frame.addPath(opening);
    frame.setUsingNonZeroWinding(false);

    g.setGradientFill(juce::ColourGradient(panelHighlight, 0.0f, 0.0f, panelDark, 0.0f, 104.0f, false));
    g.fillPath(frame);
    g.setColour(panelEdge);
    g.strokePath(frame, juce::PathStrokeType(2.0f));

    g.setGradientFill(juce::ColourGradient(amber.withAlpha(0.10f), 0.0f, window.getY(), amber.withAlpha(0.02f), 0.0f,
                                           window.getBottom(), false));
    g.fillRoundedRectangle(window, 8.0f);

    // Two amber status marks on the bezel, like the lamps of a panel.
    g.setColour(amber);
    g.fillEllipse(16.0f, 46.0f, 12.0f, 12.0f);
    g.setColour(amberDeep.withAlpha(0.6f));
    g.fillEllipse(492.0f, 46.0f, 12.0f, 12.0f);
    return image;
}

// 1200 x 800, shown at half size in the about box, whose two labels write
// white text over the dark strip at the bottom.
juce::Image drawAboutPicture()
{
    juce::Image image(juce::Image::ARGB, 1200, 800, true);
    juce::Graphics g(image);

    g.setGradientFill(juce::ColourGradient(panelHighlight, 0.0f, 0.0f, panel, 0.0f, 700.0f, false));
    g.fillAll();

    strokeWave(g, { 120.0f, 120.0f, 960.0f, 200.0f }, 4.0f, 8.0f);

    g.setColour(offWhite);
    g.setFont(font(150.0f, true));
    g.drawText("solvarine", juce::Rectangle<int>(0, 330, 1200, 170), juce::Justification::centred, false);

    g.setColour(amber);
    auto model = font(64.0f, false);
    model.setExtraKerningFactor(0.12f);
    g.setFont(model);
    g.drawText("Zadov Ozodarezi", juce::Rectangle<int>(0, 500, 1200, 90), juce::Justification::centred, false);

    g.setColour(panelDark);
    g.fillRect(0, 700, 1200, 100);
    g.setColour(amber);
    g.fillRect(0, 696, 1200, 4);
    return image;
}

// A square icon: a dark plate with the amber wave and, for the preset window,
// three rows standing for the list of presets.
juce::Image drawIcon(int size, bool withRows)
{
    juce::Image image(juce::Image::ARGB, size, size, true);
    juce::Graphics g(image);
    const float s = (float) size;

    fillPlate(g, { s * 0.04f, s * 0.04f, s * 0.92f, s * 0.92f }, s * 0.18f);
    if (withRows)
    {
        strokeWave(g, { s * 0.18f, s * 0.16f, s * 0.64f, s * 0.30f }, 2.0f, s * 0.035f);
        for (int row = 0; row < 3; ++row)
        {
            const float y = s * (0.54f + 0.12f * (float) row);
            g.setColour(row == 0 ? amber : offWhite.withAlpha(0.85f));
            g.fillRoundedRectangle(s * 0.18f, y, s * 0.10f, s * 0.06f, s * 0.02f);
            g.fillRoundedRectangle(s * 0.32f, y, s * 0.50f, s * 0.06f, s * 0.02f);
        }
    }
    else
    {
        strokeWave(g, { s * 0.16f, s * 0.22f, s * 0.68f, s * 0.56f }, 2.0f, s * 0.045f);
    }
    return image;
}

bool writePng(const juce::File& folder, const juce::String& name, const juce::Image& image)
{
    const auto file = folder.getChildFile(name + ".png");
    const auto temporary = file.getSiblingFile(file.getFileName() + ".partial");
    temporary.deleteFile();
    {
        juce::FileOutputStream out(temporary);
        juce::PNGImageFormat png;
        if (!out.openedOk() || !png.writeImageToStream(image, out))
            return false;
    }
    return temporary.moveFileTo(file);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI framework;
    typefaceName = platform::chooseInstalledTypefaceName("Arial Unicode MS", false);

    const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    folder.createDirectory();

    const std::pair<const char*, std::function<juce::Image()>> pictures[] = {
        { "ProductLogo", drawLogo },
        { "DisplayPanel", drawDisplayPanel },
        { "AboutPicture", drawAboutPicture },
        { "ApplicationIcon", [] { return drawIcon(512, false); } },
        { "PresetWindowIcon", [] { return drawIcon(256, true); } },
    };
    for (const auto& [name, draw] : pictures)
    {
        if (!writePng(folder, name, draw()))
        {
            std::fprintf(stderr, "cannot write %s.png into %s\n", name, folder.getFullPathName().toRawUTF8());
            return 1;
        }
    }
    return 0;
}

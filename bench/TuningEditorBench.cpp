#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "application/ApplicationFonts.h"
#include "midi/CDWXMidiMessage.h"
#include "midi/NoteOnOffReceiver.h"
#include "ui/tuningeditor/TuningEditComponent.h"
#include "ui/tuningeditor/TuningEditorState.h"

namespace
{
// The framework and one tuning page, made once for every benchmark of this
// file: building the page loads its pictures and fonts.
TuningEditComponent& tuningPage()
{
    static juce::ScopedJuceInitialiser_GUI framework;
    static std::unique_ptr<TuningEditComponent> page = [] {
        x58316_application::initialiseLanguageAndFonts();
        x58316_application::registerApplicationFonts();
        return std::make_unique<TuningEditComponent>();
    }();
    return *page;
}
} // namespace

// Choosing a user tuning reloads its edit buffer from the library; the
// refresh then loads the 24 sliders (and, from the first choice on, checks
// whether the buffer must be committed).
static void selectTuningAndLoadSliders(benchmark::State& state)
{
    auto& page = tuningPage();
    int index = 0;
    for (auto _ : state)
    {
        page.selectTuning(index);
        page.handleAsyncUpdate();
        index = (index + 5) % 12;
    }
}
BENCHMARK(selectTuningAndLoadSliders);

// Turning the pages of a user scale: each page loads its 24 sliders.
static void loadScalePage(benchmark::State& state)
{
    auto& page = tuningPage();
    page.selectTuning(6);
    page.handleAsyncUpdate();
    int p = 0;
    for (auto _ : state)
    {
        x58316_ui::tuningScalePage = (uint8_t) p;
        page.pageSelected(p);
        p = (p + 1) % 11;
    }
}
BENCHMARK(loadScalePage);

// Notes arrive in bursts of `range(0)` events; each burst is drained (the
// played-note tables and the guides' repaint requests) and the whole page is
// drawn again, as the screen would after the burst.
static void repaintPageWhileNotesArrive(benchmark::State& state)
{
    auto& page = tuningPage();
    x58316_midi::NoteOnOffReceiver receiver(nullptr);
    receiver.addListener(&page);
    juce::Image frame(juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    const int burst = (int) state.range(0);
    int note = 36;
    for (auto _ : state)
    {
        for (int i = 0; i < burst; ++i)
        {
            const uint8_t bytes[] = { (uint8_t) (i % 2 == 0 ? 0x90 : 0x80), (uint8_t) note, 100 };
            receiver.handleShortMessage(nullptr, CDWXMidiMessage(bytes, 3));
            if (i % 2 == 1)
                note = 36 + (note - 35) % 60;
        }
        receiver.handleAsyncUpdate();
        juce::Graphics g(frame);
        page.paintEntireComponent(g, true);
    }
    receiver.removeListener(&page);
    state.SetItemsProcessed((int64_t) state.iterations() * burst);
}
BENCHMARK(repaintPageWhileNotesArrive)->Arg(2)->Arg(64);

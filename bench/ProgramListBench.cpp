#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <numeric>

#include "application/ApplicationFonts.h"
#include "application/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "ui/programlist/DropOperations.h"
#include "ui/programlist/ProgramListComponent.h"
#include "ui/programlist/ProgramListController.h"
#include "ui/programlist/ProgramListView.h"

namespace
{
// What a refresh costs when nothing must be sent to the instrument.
class NoCurrentProgram : public x58316_ui::ProgramListController
{
public:
    void refreshCurrentProgram() override {}
    void selectedProgramsChanged() override {}
};
} // namespace

// After a library change the table rebuilds its rows (the editor cells of
// every visible row) and repaints; drawn here into an image of the whole
// visible table.
static void programTableRefreshAfterLibraryChange(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    // The table draws with the application's fonts, as it does on screen;
    // without them every cell would look its font up in vain and say so.
    x58316_application::initialiseLanguageAndFonts();
    x58316_application::registerApplicationFonts();
    {
        auto& library = x58316_data::DataCenter::getInstance()->getLibraryData();
        x58316_ui::ProgramListView view(library);
        NoCurrentProgram controller;
        ProgramListComponent table(view, controller);
        table.setSize(860, 2600); // every row visible
        for (auto _ : state)
        {
            library.getProgramData(0).image[20] ^= 1;
            table.dataChanged();
            benchmark::DoNotOptimize(table.createComponentSnapshot(table.getLocalBounds()));
        }
    }
    juce::DeletedAtShutdown::deleteAll();
}
BENCHMARK(programTableRefreshAfterLibraryChange)->Unit(benchmark::kMillisecond);

// A drop of 50 rows moved to the top: one transaction of up to 100 program
// actions, then its undo.
static void programTableMoveOfFiftyRowsAndUndo(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    {
        NoCurrentProgram controller;
        auto* undoManager = application::ApplicationUndoManager::getInstance();
        undoManager->useApplicationLimits();
        std::vector<int> dragged(50);
        std::iota(dragged.begin(), dragged.end(), 50);
        const ui::DragInsertOrder move(100, dragged, 0);
        for (auto _ : state)
        {
            controller.reorderPrograms(move.getNewOrder());
            undoManager->undo();
        }
        undoManager->clearUndoHistory();
    }
    juce::DeletedAtShutdown::deleteAll();
}
BENCHMARK(programTableMoveOfFiftyRowsAndUndo)->Unit(benchmark::kMillisecond);

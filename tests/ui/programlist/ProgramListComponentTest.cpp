/*
 * Drives the real program table on the desktop with simulated mouse input. It checks what the
 * table draws, how clicks and drags change the selection and the library, and which programs are
 * handed over. The fixture builds a ProgramListView over the library, a ProgramListController and
 * a ProgramListComponent built on both, shows the component in its own window and pumps the
 * message loop so asynchronous updates land before each check. Edits go through the fixture's undo
 * manager, so tests read undo descriptions and undo whole steps.
 */
#include <gtest/gtest.h>

#include "application/ApplicationFonts.h"
#include "data/DataChangeBroadcaster.h"
#include "preferences/PreferencesData.h"
#include "support/LibraryEditFixture.h"
#include "support/SimulatedMouse.h"
#include "ui/FontLibrary.h"
#include "ui/SelectedTabStatus.h"
#include "ui/programlist/ProgramListComponent.h"
#include "ui/programlist/ProgramListController.h"
#include "ui/programlist/ProgramListEdits.h"
#include "ui/programlist/ProgramListItemComponents.h"
#include "ui/programlist/ProgramListView.h"

using testsupport::pumpMessages;

namespace
{
// Stored in the preferences before the table is built. Drag targets below aim half a row up from a
// cell's centre, plus 3 pixels, so the gap falls just before that row.
constexpr int rowHeight = 25;

// The table as the main window builds it, in a window of its own on the
// display, over the data centre's library.
class ProgramListComponentTest : public testsupport::LibraryEditFixture
{
protected:
    void SetUp() override
    {
        LibraryEditFixture::SetUp();
        x58316_application::initialiseLanguageAndFonts();
        x58316_application::registerApplicationFonts();
        x58316_preferences::PreferencesData::getInstance()->setInt(x58316_preferences::programListHeightKey, rowHeight);

        x58316_data::CurrentProgramData::getInstance(); // as at start-up, before the table
        view = std::make_unique<x58316_ui::ProgramListView>(library());
        controller = std::make_unique<x58316_ui::ProgramListController>();
        table = std::make_unique<ProgramListComponent>(*view, *controller);
        table->setBounds(0, 0, 860, 500);
        table->addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        table->setTopLeftPosition(40, 40);
        table->setVisible(true);
        pumpMessages(100);
    }

    void TearDown() override
    {
        // The Alt drag test sets the global modifiers directly, and clearing them keeps Alt out of
        // later tests.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        // The table goes first because it was built on the view and controller; the singletons are
        // deleted only after it is gone.
        table.reset();
        controller.reset();
        view.reset();
        delete data::DataChangeBroadcaster::getInstance();
        delete ui::SelectedTabStatus::getInstance();
        LibraryEditFixture::TearDown();
    }

    ui::DraggableTableListBox& list() { return table->getTable(); }

    std::vector<int> selectedRows()
    {
        std::vector<int> rows;
        const auto set = list().getSelectedRows();
        // SparseSet is indexed by position, not by range, so this lists each selected row.
        for (int i = 0; i < set.size(); ++i)
            rows.push_back(set[i]);
        return rows;
    }

    void select(const std::vector<int>& rows)
    {
        juce::SparseSet<int> set;
        for (const int row : rows)
            set.addRange({ row, row + 1 });
        // The table tells its listeners, and the pump lets any asynchronous listener run before
        // the test goes on.
        list().setSelectedRows(set, juce::sendNotification);
        pumpMessages(50);
    }

    ProgramListItemComponentWrapper* cellAt(int row, int columnId)
    {
        // getCellComponent takes the column first. The result is null when the cell is not shown
        // or is not one of the editor wrappers.
        return dynamic_cast<ProgramListItemComponentWrapper*>(list().getCellComponent(columnId, row));
    }

    // The centre of a cell of a visible row, in the table's coordinates.
    juce::Point<float> cellCentre(int row, int columnId)
    {
        // true gives the cell relative to the table's top left, the same coordinates that mouseAt
        // and dragWithTheMouse receive.
        return list().getCellPosition(columnId, row, true).getCentre().toFloat();
    }

    void mouseAt(juce::Point<float> position, juce::ModifierKeys mods)
    {
        testsupport::mouseAt(*table, position, mods);
    }

    void dragWithTheMouse(juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys extra = {})
    {
        testsupport::dragWithTheMouse(*table, from, to, extra);
    }

    std::unique_ptr<x58316_ui::ProgramListView> view;
    std::unique_ptr<x58316_ui::ProgramListController> controller;
    std::unique_ptr<ProgramListComponent> table;
};

juce::Colour colourAt(const juce::Image& image, juce::Point<float> position)
{
    return image.getPixelAt(juce::roundToInt(position.x), juce::roundToInt(position.y));
}
} // namespace

TEST_F(ProgramListComponentTest, AResetLibraryWithASelectionIsDrawn)
{
    // The library is reset, then the broadcaster's update is fired so the table refreshes as it
    // would after a real reset.
    library().initialize();
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    select({ 1, 3 });

    const auto image = table->createComponentSnapshot(table->getLocalBounds());
    juce::File shot("/tmp/program-table.png");
    shot.deleteFile();
    juce::FileOutputStream stream(shot);
    juce::PNGImageFormat().writeImageToStream(image, stream);

    // Number cells: selected rows are tinted, unselected ones stay black.
    const auto numberOf = [&](int row) { return cellCentre(row, 1) + juce::Point<float>(-18.0f, 0.0f); };
    EXPECT_GT(colourAt(image, numberOf(1)).getBrightness(), 0.3f);
    EXPECT_GT(colourAt(image, numberOf(3)).getBrightness(), 0.3f);
    EXPECT_LT(colourAt(image, numberOf(2)).getBrightness(), 0.1f);

    ASSERT_NE(cellAt(0, 2), nullptr);
    EXPECT_EQ(cellAt(0, 2)->label.getText(), "Init Program");
    EXPECT_EQ(cellAt(0, 6)->comboBox.getText(), "Equal Temp");
    EXPECT_EQ(ui::SelectedProgramStatus::getInstance()->getSelection(), (std::vector<int> { 1, 3 }));
}

TEST_F(ProgramListComponentTest, EditorCellsRelayEachClickOnceHoweverOftenTheyAreRefreshed)
{
    select({ 1 });
    // Each pass rebuilds the content, repaints and fires a data change: these are the refreshes
    // the editor cells must survive.
    for (int i = 0; i < 4; ++i)
    {
        list().updateContent();
        list().repaint();
        data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
        pumpMessages(30);
    }
    // A Ctrl-click toggles the row: relayed twice it would toggle back.
    const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier);
    const auto nameCell = cellCentre(5, 2);
    // Move, then press with Ctrl, then release: one complete Ctrl-click on row 5's name editor,
    // which adds row 5 to the selection.
    mouseAt(nameCell, ctrl);
    mouseAt(nameCell, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    mouseAt(nameCell, ctrl);
    pumpMessages(50);
    EXPECT_EQ(selectedRows(), (std::vector<int> { 1, 5 }));
    EXPECT_EQ(ui::SelectedProgramStatus::getInstance()->getSelection(), (std::vector<int> { 1, 5 }));
}

TEST_F(ProgramListComponentTest, ClickOnASelectedRowAppliesAtTheRelease)
{
    select({ 2, 3, 4 });
    const auto scaleSetCell = cellCentre(3, 6);
    // Pressing on a row that is already selected keeps all three rows, so a drag could still take
    // them. Only the release narrows the selection to row 3.
    mouseAt(scaleSetCell, {});
    mouseAt(scaleSetCell, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(selectedRows(), (std::vector<int> { 2, 3, 4 }));
    mouseAt(scaleSetCell, {});
    EXPECT_EQ(selectedRows(), (std::vector<int> { 3 }));
}

TEST_F(ProgramListComponentTest, DraggingTwoRowsDownMovesThemAsOneUndoStep)
{
    // Copies the library so each program can be compared by hash after the move and after the
    // undo.
    const x58316_data::LibraryData before(library());
    select({ 2, 3 });
    const auto from = cellCentre(2, 1);
    const auto to = cellCentre(6, 3) + juce::Point<float>(0.0f, -rowHeight / 2.0f + 3.0f); // top of row 6
    dragWithTheMouse(from, to);
    pumpMessages(100);

    const int expected[] = { 0, 1, 4, 5, 2, 3, 6, 7 };
    // Matches DragInsertOrder for rows 2 and 3 dropped at gap 6: the two rows land on 4 and 5 and
    // stay selected there.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(library().getProgramData(i).hash, before.getProgramData(expected[i]).hash) << i;
    EXPECT_EQ(selectedRows(), (std::vector<int> { 4, 5 }));
    EXPECT_EQ(undoManager().getUndoDescription(), "DragInsert");
    EXPECT_FALSE(list().isDragActive());

    undoManager().undo();
    EXPECT_FALSE(undoManager().canUndo()) << "the move was one step";
    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
}

TEST_F(ProgramListComponentTest, DragFromANameCellKeepsTheDraggedSelection)
{
    const x58316_data::LibraryData before(library());
    select({ 2, 3 });
    // Pressing on the selected row's name cell arms a click on release; the
    // drag must disarm it, or the release would leave only row 2 selected.
    dragWithTheMouse(cellCentre(2, 2), cellCentre(9, 2) + juce::Point<float>(0.0f, -rowHeight / 2.0f + 3.0f));
    pumpMessages(100);

    // Gap 9, with both dragged rows above it, puts them on rows 7 and 8.
    EXPECT_EQ(library().getProgramData(7).hash, before.getProgramData(2).hash);
    EXPECT_EQ(library().getProgramData(8).hash, before.getProgramData(3).hash);
    EXPECT_EQ(selectedRows(), (std::vector<int> { 7, 8 }));
}

TEST_F(ProgramListComponentTest, AltDragCopiesOntoTheRowUnderThePointer)
{
    const x58316_data::LibraryData before(library());
    select({ 0, 1, 2 });
    const juce::ModifierKeys alt(juce::ModifierKeys::altModifier);
    juce::ModifierKeys::currentModifiers = alt;
    // Scrolling to the end brings rows 96 to 99 into view, which cellCentre needs.
    list().scrollToEnsureRowIsOnscreen(99);
    pumpMessages(50);
    list().setSelectedRows({}, juce::dontSendNotification);
    select({ 96 });

    // Rows 96 dragged with Alt onto row 98 lands on 98.
    dragWithTheMouse(cellCentre(96, 1), cellCentre(98, 4), alt);
    // The copy lands on the hovered row 98 and leaves the source row unchanged; the selection
    // moves to the target.
    EXPECT_EQ(library().getProgramData(98).hash, before.getProgramData(96).hash);
    EXPECT_EQ(library().getProgramData(96).hash, before.getProgramData(96).hash);
    EXPECT_EQ(selectedRows(), (std::vector<int> { 98 }));
    EXPECT_EQ(undoManager().getUndoDescription(), "DragCopy");
}

TEST_F(ProgramListComponentTest, OneSelectedProgramIsSentAgainAfterEveryChangeAndOnTheProgramTab)
{
    select({ 6 });
    // Selecting one row has already handed its program over at least once, so later counts are
    // measured from here.
    const auto sentBefore = handOvers.programs.size();
    ASSERT_GE(sentBefore, 1u);

    undoManager().beginNewTransaction("PasteProgramName");
    // Names are padded to 12 characters, which gives the trailing spaces in what is handed over
    // and shown.
    ASSERT_TRUE(x58316_ui::renameProgram(6, "Renamed") == x58316_ui::RenameResult::renamed);
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return handOvers.programs.size() > sentBefore; }));
    EXPECT_EQ(handOvers.programs.back().getProgramName(), "Renamed     ");
    EXPECT_EQ(cellAt(6, 2)->label.getText(), "Renamed     ");

    // With live tuning transmission on, moving to the second tab sends nothing. Returning to the
    // program tab sends the selected program once and turns the transmission off.
    x58316_data::tuningLiveTransmitEnabled = 1;
    const auto sentAfterRename = handOvers.programs.size();
    ui::SelectedTabStatus::getInstance()->setCurrentTab(1, "MICROTUNING");
    pumpMessages(50);
    EXPECT_EQ(handOvers.programs.size(), sentAfterRename);
    ui::SelectedTabStatus::getInstance()->setCurrentTab(0, "PROGRAM");
    pumpMessages(50);
    EXPECT_EQ(handOvers.programs.size(), sentAfterRename + 1);
    EXPECT_EQ(x58316_data::tuningLiveTransmitEnabled, 0);
}

TEST_F(ProgramListComponentTest, EditorCellsRenameAndChooseTheScaleSet)
{
    auto* nameCell = cellAt(1, 2);
    auto* scaleSetCell = cellAt(1, 6);
    ASSERT_NE(nameCell, nullptr);
    ASSERT_NE(scaleSetCell, nullptr);
    const auto oldName = nameCell->label.getText();

    // A name the library refuses leaves the label on the old name and records no undo step.
    nameCell->label.setText(juce::String(juce::CharPointer_UTF8("\xc3\xa4\xc3\xb6\xc3\xbc")), juce::sendNotificationSync);
    EXPECT_EQ(nameCell->label.getText(), oldName);
    EXPECT_FALSE(undoManager().canUndo());

    // An accepted name is stored with the underscore turned into a space and padded to 12
    // characters.
    nameCell->label.setText("Bass_1", juce::sendNotificationSync);
    EXPECT_EQ(library().getProgramData(1).getProgramName(), "Bass 1      ");
    EXPECT_EQ(undoManager().getUndoDescription(), "PasteProgramName");

    const auto shownBefore = scaleSetCell->comboBox.getText();
    // Choosing id 30 writes 134 into the program's scale set byte and records an undo step of its
    // own.
    scaleSetCell->comboBox.setSelectedId(30, juce::sendNotificationSync); // "User Octave 1"
    EXPECT_EQ(library().getProgramData(1).image[x58316_data::ProgramData::scaleSetOffset], 134);
    EXPECT_EQ(undoManager().getUndoDescription(), "PasteProgramTuning");

    undoManager().undo();
    pumpMessages(100);
    // The cell is fetched again after pumping, not reused from before the undo.
    EXPECT_EQ(cellAt(1, 6)->comboBox.getText(), shownBefore) << "the refresh after the undo shows the old choice";
}

TEST_F(ProgramListComponentTest, AScaleSetBoxDrawsInTheListsColours)
{
    // A box created on its own already carries the list's colours: created-colour text, a light
    // grey arrow, and a transparent button, background and outline.
    ProgramListItemComboBox box;
    const struct
    {
        int id;
        juce::uint32 argb;
    } expected[] = {
        { juce::ComboBox::textColourId, programListItemColours::created },
        { juce::ComboBox::arrowColourId, 0xffd3d3d3 }, // light grey
        { juce::ComboBox::buttonColourId, 0x00000000 },
        { juce::ComboBox::backgroundColourId, 0x00000000 },
        { juce::ComboBox::outlineColourId, 0x00000000 },
    };
    for (const auto& colour : expected)
        EXPECT_EQ(box.findColour(colour.id).getARGB(), colour.argb) << std::hex << colour.id;

    // The cell's rows colour the text by selection, over the list's colours.
    auto* scaleSetCell = cellAt(1, 6);
    ASSERT_NE(scaleSetCell, nullptr);
    // Marking row 1 as selected switches the text to the selected colour and leaves the arrow
    // grey.
    scaleSetCell->setRowAndSelection(1, true);
    EXPECT_EQ(scaleSetCell->comboBox.findColour(juce::ComboBox::textColourId).getARGB(),
              programListItemColours::selected);
    EXPECT_EQ(scaleSetCell->comboBox.findColour(juce::ComboBox::arrowColourId).getARGB(), 0xffd3d3d3u);
}

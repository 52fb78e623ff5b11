/*
 * Tests how dropped paths are given to one of three openers, chosen by file extension. OpenedFiles
 * builds the openers and records each call as "kind:path", so a case can compare exactly what was
 * opened. Extensions match in any case, a relative path is passed over, only the first accepted
 * path is opened, and nothing is accepted while a ScopedModalDialog is open.
 */
#include <gtest/gtest.h>

#include "ui/DocumentFileDrop.h"
#include "ui/ModalDialogState.h"

using x58316_ui::DocumentFileKind;

namespace
{
// What the openers were handed, as "kind:path".
struct OpenedFiles
{
    juce::StringArray opened;

    x58316_ui::DocumentFileOpeners openers()
    {
        // Each opener captures this, so the OpenedFiles must outlive the openers it returns; the
        // order library, program, preset is the order of the DocumentFileOpeners aggregate.
        auto record = [this](const char* kind) {
            return [this, kind](const juce::File& file) { opened.add(juce::String(kind) + ":" + file.getFullPathName()); };
        };
        return { record("library"), record("program"), record("preset") };
    }
};

class DocumentFileDrop : public testing::Test
{
protected:
    // The ModalDialogState singleton is deleted so a dialog state set in one test cannot reach the
    // next.
    void TearDown() override { delete ui::ModalDialogState::getInstance(); }
};
} // namespace

TEST_F(DocumentFileDrop, TheFirstLibraryProgramOrPresetFileIsOpenedWithItsOwnOperation)
{
    struct Case
    {
        const char* what;
        juce::StringArray paths;
        const char* opened; // null: nothing
    };
    // Only the last extension counts: "my.qarnprog.d/set.qarnlib" opens as a library, and
    // "All.qarnlib.txt" opens nothing; with a relative program listed first, the full library path
    // is opened.
    const Case cases[] = {
        { "a library in capitals", { "/drops/LIBRARY.QARNLIB" }, "library:/drops/LIBRARY.QARNLIB" },
        { "a text file, then a program", { "/drops/notes.txt", "/drops/Lead.qarnprog" },
          "program:/drops/Lead.qarnprog" },
        { "a program, then a library", { "/drops/Lead.qarnprog", "/drops/All.qarnlib" },
          "program:/drops/Lead.qarnprog" },
        { "a preset in mixed case", { "/drops/Factory.QarnPreset" }, "preset:/drops/Factory.QarnPreset" },
        { "a library inside a folder with a dot", { "/drops/my.qarnprog.d/set.qarnlib" },
          "library:/drops/my.qarnprog.d/set.qarnlib" },
        { "only look-alike names",
          { "/drops/All.qarnlib.txt", "/drops/Factory.qarnpresets", "/drops/qarnprog", "/drops/Scale.qarntuns" },
          nullptr },
        { "a relative name before a full one", { "Lead.qarnprog", "/drops/All.qarnlib" }, "library:/drops/All.qarnlib" },
        { "nothing", {}, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenedFiles files;
        EXPECT_EQ(x58316_ui::isInterestedInDocumentFiles(c.paths), c.opened != nullptr);
        x58316_ui::openDroppedDocumentFiles(c.paths, files.openers());
        EXPECT_EQ(files.opened, c.opened != nullptr ? juce::StringArray(c.opened) : juce::StringArray());
    }
}

TEST_F(DocumentFileDrop, NothingIsTakenWhileADialogIsOpen)
{
    const juce::StringArray paths { "/drops/All.qarnlib" };
    OpenedFiles files;
    {
        ui::ScopedModalDialog dialog;
        EXPECT_FALSE(x58316_ui::isInterestedInDocumentFiles(paths));
        x58316_ui::openDroppedDocumentFiles(paths, files.openers());
        EXPECT_TRUE(files.opened.isEmpty());
    }
    // Once the dialog scope ends, the same drop is accepted and opened.
    EXPECT_TRUE(x58316_ui::isInterestedInDocumentFiles(paths));
    x58316_ui::openDroppedDocumentFiles(paths, files.openers());
    EXPECT_EQ(files.opened, juce::StringArray("library:/drops/All.qarnlib"));
}

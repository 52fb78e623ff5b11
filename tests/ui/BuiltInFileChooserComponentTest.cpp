// The program's own file chooser, shown when the desktop has no chooser
// program: what the user names there is what the program gets.

#include <gtest/gtest.h>

#include <functional>

#include "support/ModalDialogDriver.h"
#include "support/ModalWindowScript.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "ui/CDWXResource.h"
#include "ui/FileChoice.h"

namespace
{
struct NamingCase
{
    const char* description;
    const char* titleKey;
    // The name the user types into the chooser's file box.
    const char* typed;
    const char* actionButton;
    std::function<std::optional<juce::File>(const char* titleKey)> choose;
    // The file the program gets, in the folder the chooser shows.
    const char* expected;
};

TEST(FileChoiceWithTheBuiltInChooser, GivesTheFileTheUserNamedUnderItsTitle)
{
    testsupport::TemporaryFolder folder;
    // No chooser program anywhere on PATH, whatever the machine has.
    const auto noPrograms = folder.getFile("no-programs");
    ASSERT_TRUE(noPrograms.createDirectory());
    testsupport::ScopedEnvironment environment;
    environment.set("PATH", noPrograms.getFullPathName().toRawUTF8());
    const auto shown = folder.getFile("shown");
    ASSERT_TRUE(shown.createDirectory());
    ASSERT_TRUE(shown.getChildFile("library.qarnlib").replaceWithText("x"));

    const NamingCase cases[] = {
        { "an existing file to open", "FileOpenLibraryTitle", "library.qarnlib", "Open",
          [](const char* key) { return ui::chooseFile(key, "*.qarnlib", ui::FileChoiceFlags::open); },
          "library.qarnlib" },
        { "a new name to save, typed without the extension", "FileSaveProgramTitle", "program", "Save",
          [](const char* key) { return ui::chooseFileToSave(key, ".qarnprog"); }, "program.qarnprog" },
    };
    for (const auto& namingCase : cases)
    {
        SCOPED_TRACE(namingCase.description);
        juce::String title;
        testsupport::ModalWindowScript script({
            [&](juce::Component& window) {
                auto* browser = testsupport::findComponentOfClass<juce::FileBrowserComponent>(window);
                if (browser == nullptr)
                    return false;
                title = window.getName();
                browser->setRoot(shown);
                auto* fileBox = testsupport::findComponentOfClass<juce::TextEditor>(*browser);
                if (fileBox == nullptr)
                    return false;
                fileBox->setText(namingCase.typed, true);
                return testsupport::clickButton(window, TRANS(namingCase.actionButton));
            },
        });

        const auto chosen = namingCase.choose(namingCase.titleKey);

        EXPECT_TRUE(script.isComplete());
        EXPECT_FALSE(script.windowHadToBeForcedClosed());
        EXPECT_EQ(title, CDWXResource::getString(namingCase.titleKey));
        EXPECT_EQ(chosen, std::optional<juce::File>(shown.getChildFile(namingCase.expected)));
    }
}
} // namespace

#pragma once

#include "application/LastSavedFileStatus.h"
#include "data/DataChangeBroadcaster.h"
#include "data/PresetDataChangeBroadcaster.h"
#include "file/LibraryFileWriter.h"
#include "file/PresetFileManager.h"
#include "file/PresetFileWriter.h"
#include "support/LibraryEditFixture.h"
#include "support/TemporaryFolder.h"
#include "ui/ModalDialogState.h"

namespace testsupport
{
// The document of LibraryEditFixture, with no last saved file and an empty
// preset store, plus a folder for the test's files. Everything is reset
// afterwards.
class ApplicationFileOperationsFixture : public LibraryEditFixture
{
protected:
    void SetUp() override
    {
        LibraryEditFixture::SetUp();
        resetPresetStore();
    }

    void TearDown() override
    {
        pumpMessages(1);
        delete data::DataChangeBroadcaster::getInstance();
        delete data::PresetDataChangeBroadcaster::getInstance();
        delete application::LastSavedFileStatus::getInstance();
        delete ui::ModalDialogState::getInstance();
        resetPresetStore();
        LibraryEditFixture::TearDown();
    }

    static void resetPresetStore()
    {
        delete x58316_file::PresetFileManager::getInstance();
        x58316_file::PresetFileManager::getPresetFolder().deleteRecursively();
    }

    static juce::String lastSavedFile() { return application::LastSavedFileStatus::getInstance()->getLastSavedFile(); }

    // A library file holding a library filled distinctly with tag.
    juce::File writeLibraryFile(const juce::String& name, const juce::String& tag,
                                x58316_data::LibraryData* written = nullptr)
    {
        x58316_data::LibraryData library;
        fillDistinctly(library, tag);
        const auto file = folder.getFile(name);
        EXPECT_EQ(x58316_file::LibraryFileWriter(library).write(file), file::WriteError::noError);
        if (written != nullptr)
            *written = library;
        return file;
    }

    // A preset file whose DataID and first program's comment are both tag.
    juce::File writePresetFile(const juce::String& name, const juce::String& tag)
    {
        x58316_data::PresetData preset;
        preset.information.dataID = tag;
        preset.information.name = tag;
        preset.getProgramData(0).information.comment = tag;
        const auto file = folder.getFile(name);
        EXPECT_EQ(x58316_file::PresetFileWriter(preset).write(file), file::WriteError::noError);
        return file;
    }

    TemporaryFolder folder;
};
} // namespace testsupport

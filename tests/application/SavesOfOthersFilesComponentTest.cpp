#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "ApplicationFileOperationsFixture.h"
#include "application/ApplicationFileOperations.h"
#include "data/InitializeProgramDataAction.h"
#include "file/TeamFolders.h"
#include "support/AlertRecorder.h"
#include "support/ExternalTools.h"
#include "support/HandBuiltZip.h"
#include "support/OtherUsers.h"
#include "ui/CDWXResource.h"

// Save Library (Ctrl+S) by bob, over a library of alice's: a save that
// keeps who may read the file is done, and a refused one says why in words
// bob can act on, the file left as it was. The message thread acts as bob
// while it writes the document as Save Library does; the alert Save Library
// then shows for the result is shown as root, for the display does not let
// bob in.

using namespace teamfolders;

namespace
{
class SavesOfOthersFiles : public testsupport::ApplicationFileOperationsFixture
{
protected:
    void editAProgram()
    {
        undoManager().beginNewTransaction("ClearProgramData");
        undoManager().perform(new x58316_action::InitializeProgramDataAction(4));
        ASSERT_TRUE(isEdited());
    }
};
} // namespace

TEST_F(SavesOfOthersFiles, SaveLibraryOverAnotherUsersFileSavesOrSaysWhyNot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as other users needs root";
    SZO_SKIP_UNLESS_INSTALLED("setfacl");
    struct Case
    {
        const char* what;
        gid_t folderGroup;
        mode_t folderMode;
        gid_t fileGroup;
        mode_t fileMode;
        const char* shownKey; // nullptr: saved, nothing shown
    };
    const Case cases[] = {
        { "a team's folder, alice's file the team may write", team, 0775, alice.ownGroup, 0666, nullptr },
        { "a team's folder, alice's file only her group reads", team, 0775, alice.ownGroup, 0640,
          "WriteErrorNotWritableByUser" },
        { "a sticky folder, alice's file everybody reads", 0, 01777, alice.ownGroup, 0644,
          "WriteErrorOnlyOwnerMayReplace" },
        { "a team's folder, alice's file the team may write but not read", team, 0775, team, 0620,
          "WriteErrorNotReadableByUser" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Folder shared(0, c.folderGroup, c.folderMode);
        const auto target = shared.getFile("alices.qarnlib");
        testsupport::writeBytes(target, "alice's library");
        setOwnerGroupModeAndList(target, alice.uid, c.fileGroup, c.fileMode);
        const auto accessBefore = testsupport::accessOf(target);
        application::LastSavedFileStatus::getInstance()->setLastSavedFile(target.getFullPathName());
        editAProgram();
        testsupport::AlertRecorder alert;

        auto result = file::WriteError::noError;
        {
            testsupport::ThreadActingAs asBob(bob.uid, bob.groups);
            ASSERT_TRUE(asBob.isActing());
            result = x58316_application::saveLibraryFile(target);
        }
        if (result != file::WriteError::noError)
            x58316_application::showWriteErrorDialog(result);

        EXPECT_EQ(alert.shown(), c.shownKey != nullptr);
        EXPECT_EQ(isEdited(), c.shownKey != nullptr);
        if (c.shownKey != nullptr)
        {
            EXPECT_EQ(alert.message, CDWXResource::getString(c.shownKey));
            EXPECT_EQ(testsupport::readBytes(target), "alice's library");
        }
        EXPECT_EQ(testsupport::accessOf(target), accessBefore);
        EXPECT_EQ(shared.names(), juce::StringArray("alices.qarnlib"));
    }
}

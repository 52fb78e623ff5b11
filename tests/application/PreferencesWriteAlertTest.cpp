#include <gtest/gtest.h>

#include <set>

#include "application/PreferencesWriteAlert.h"
#include "ui/CDWXResource.h"

// The alert says what keeps the settings from being saved, which file, the
// system's reason when it gave one, and that the settings will not be kept,
// in the shipped table's words.

using x58316_preferences::PreferencesWriteProblem;
using Kind = PreferencesWriteProblem::Kind;

TEST(PreferencesWriteAlert, NamesTheObstacleTheFileTheReasonAndWhatIsLost)
{
    const auto file = juce::File("/home/someone/.config/VANTOR solvarine Zadov Ozodarezi/PreferencesData.xml");
    const auto lostAtQuit = CDWXResource::getString("PreferencesNotKeptAtQuit");
    const auto lostThisRun = CDWXResource::getString("PreferencesNotKeptThisRun");
    ASSERT_TRUE(lostAtQuit.isNotEmpty() && lostThisRun.isNotEmpty()) << "no text table";

    std::set<juce::String> firstLines;
    for (const auto kind : { Kind::readOnlyFile, Kind::notAFile, Kind::othersFile, Kind::folderNotWritable,
                             Kind::refusedBySystem, Kind::unreadableFileKept, Kind::saveFailed })
    {
        PreferencesWriteProblem problem;
        problem.kind = kind;
        problem.file = file;
        if (kind == Kind::refusedBySystem)
            problem.systemReason = "Read-only file system";
        if (kind == Kind::saveFailed)
            problem.writeError = file::WriteError::writeData;
        const auto message = x58316_application::describePreferencesWriteProblem(problem);
        SCOPED_TRACE(message.toStdString());

        juce::StringArray lines;
        lines.addLines(message);
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines[0].isNotEmpty());
        firstLines.insert(lines[0]);
        EXPECT_EQ(lines[1], file.getFullPathName());
        EXPECT_EQ(message.contains("(Read-only file system)"), kind == Kind::refusedBySystem);
        EXPECT_EQ(message.contains(CDWXResource::getString("WriteErrorWriteData")), kind == Kind::saveFailed);
        // The unreadable file stays the only copy whatever the user does now.
        EXPECT_TRUE(message.endsWith(kind == Kind::unreadableFileKept ? lostThisRun : lostAtQuit));
    }
    EXPECT_EQ(firstLines.size(), 7u) << "two obstacles are told in the same words";
}

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "data/SafeXmlParser.h"
#include "platform/BundleResources.h"
#include "ui/CDWXResource.h"
#include "ui/TextKeyTable.h"

// The shipped English table must answer every text key the program can ask
// for: the ones the program's design names (including those of parts built
// later), the ones the code asks for today, and every literal key passed to
// CDWXResource::getString anywhere in the sources.
namespace
{
const char* const designKeys[] = {
    // Common words and the main window's title
    "CommonApplicationName", "CommonUntitledFileName", "CommonWindowTitleModified", "CommonErrorDialogTitle",
    "CommonOK", "CommonCancel", "CommonYes", "CommonNo", "CommonImport", "CommonClr",
    // Menu bar categories and the 36 commands with keyed texts
    "MenuCategoryFile", "MenuCategoryEdit", "MenuCategoryMidi", "MenuCategoryOption",
    "MenuFileNew", "MenuFileOpen", "MenuFileSave", "MenuFileSaveAs", "MenuFileLoadProgram", "MenuFileSaveProgram",
    "MenuFileLoadTuning", "MenuFileSaveTuning", "MenuFileImportTuningWindow", "MenuFileImportTuning",
    "MenuFileImportTuningMap", "MenuFileExportTuning", "MenuFileImportPresetFile", "MenuFileImportVoicingEditorFile",
    "MenuFileSavePreset", "MenuFileExit", "MenuFileTuningTemplate",
    "MenuEditUndo", "MenuEditRedo", "MenuEditCut", "MenuEditCopy", "MenuEditPaste", "MenuEditClear",
    "MenuEditProgramName", "MenuEditProgramTuning",
    "MenuMidiReceiveLibrary", "MenuMidiWriteLibrary", "MenuMidiReceiveProgram", "MenuMidiWriteProgram",
    "MenuMidiReceiveTuning", "MenuMidiWriteTuning", "MenuMidiTransCurrentTuning",
    "MenuOptionPreferences", "MenuOptionOpenPresetWindow", "MenuOptionAbout", "MenuOptionInit",
    // File chooser titles
    "FileOpenLibraryTitle", "FileSaveLibraryTitle", "FileLoadProgramTitle", "FileSaveProgramTitle",
    "FileLoadTuneScaleTitle", "FileLoadTuneOctTitle", "FileSaveTuneScaleTitle", "FileSaveTuneOctTitle",
    "FileImportPresetTitle", "FileImportVeTitle", "FileSavePresetTitle", "FileImportTuneScaleTitle",
    "FileImportTuneOctTitle", "FileImportTuneMapScaleTitle", "FileImportTuneMapOctTitle",
    "FileExportTuneScaleScalaTitle", "FileExportTuneOctScalaTitle", "FileExportTuneScaleMapTitle",
    "FileExportTuneOctMapTitle",
    // Unsaved changes, dialog and window titles
    "FileDiscardCheckTitle", "FileDiscardCheckMessage", "AboutDialogTitle", "PreferencesDialogTitle",
    "PresetInformationEditTitle", "PresetWindowTitle", "ProgramTuningDialogTitle", "TuningTemplateDialogTitle",
    "ImportTuningDialogTitle",
    // Write warning
    "WriteWarningDialogTitle", "WriteWarningDialogLine1", "WriteWarningDialogLine2",
    "WriteWarningDialogDontConfirmNext",
    // Preferences dialog
    "PreferencesDialogGroupMidiPort", "PreferencesDialogGroupOther", "PreferencesDialogMidiPortManualSetting",
    "PreferencesDialogMidiInPort", "PreferencesDialogMidiOutPort", "PreferencesDialogAutoReceive",
    "PreferencesDialogWarningBeforeWriting", "PreferencesDialogFontSize",
    // Program list column titles
    "ProgramListColumnProgramName", "ProgramListColumnVco1Wave", "ProgramListColumnVco2Wave",
    "ProgramListColumnSliderAssign", "ProgramListColumnScaleSet",
    // Read errors, codes 0 to 31
    "ReadErrorNoError", "ReadErrorOpenFile", "ReadErrorInvalidType", "ReadErrorInvalidType1",
    "ReadErrorInvalidType2", "ReadErrorInvalidType3", "ReadErrorInvalidType4", "ReadErrorInvalidType5",
    "ReadErrorInvalidType6", "ReadErrorInvalidType7", "ReadErrorInvalidType8", "ReadErrorReadData",
    "ReadErrorInvalidProgramNumber", "ReadErrorDifferentTargetDevice", "ReadErrorFailedToUncompressZipFile",
    "ReadErrorFailedToParseXmlDocument", "ReadErrorInvalidXmlDocument", "ReadErrorProgramDataMissing",
    "ReadErrorTuneScaleDataMissing", "ReadErrorTuneOctDataMissing", "ReadErrorScalaDataMissing",
    "ReadErrorPresetInformationMissing", "ReadErrorFailedToReadProgramBinary",
    "ReadErrorFailedToReadTuneScaleBinary", "ReadErrorFailedToReadTuneOctBinary",
    "ReadErrorFailedToReadProgramInformation", "ReadErrorFailedToReadTuneScaleInformation",
    "ReadErrorFailedToReadTuneOctInformation", "ReadErrorFailedToReadPresetInformation",
    "ReadErrorFailedToImportPresetData", "ReadErrorFailedToImportScalaData", "ReadErrorFailedToImportMapData",
    // Write errors, codes 0 to 3
    "WriteErrorNoError", "WriteErrorDeleteFile", "WriteErrorOpenFile", "WriteErrorWriteData",
    // Instrument operation results: names and details (the cancel code has one text)
    "MidiCommunicationNoError", "MidiCommunicationNoErrorDetail", "MidiCommunicationCanceled",
    "MidiCommunicationErrorFailedToOpenDialog", "MidiCommunicationErrorFailedToOpenDialogDetail",
    "MidiCommunicationErrorTimeout", "MidiCommunicationErrorTimeoutDetail",
    "MidiCommunicationErrorTargetDevice", "MidiCommunicationErrorTargetDeviceDetail",
    "MidiCommunicationErrorReceiveNakOnReceive", "MidiCommunicationErrorReceiveNakOnReceiveDetail",
    "MidiCommunicationErrorReceiveNakOnWrite", "MidiCommunicationErrorReceiveNakOnWriteDetail",
    "MidiCommunicationErrorReceiveWriteError", "MidiCommunicationErrorReceiveWriteErrorDetail",
    "MidiCommunicationErrorMessageBroken", "MidiCommunicationErrorMessageBrokenDetail",
    // Connection errors and progress window titles
    "ConnectionErrorFailedToOpenPort", "ConnectionErrorNotFoundsolvarine",
    "ConnectionReceiveLibraryTitle", "ConnectionWriteLibraryTitle", "ConnectionReceiveSelectedProgramTitle",
    "ConnectionWriteSelectedProgramTitle", "ConnectionReceiveTuneScaleTitle", "ConnectionWriteTuneScaleTitle",
    "ConnectionReceiveTuneOctTitle", "ConnectionWriteTuneOctTitle", "ConnectionTransmitCurrentProgramTitle",
    "ConnectionTransmitCurrentTuneScaleTitle", "ConnectionTransmitCurrentTuneOctTitle",
    // Progress window status texts
    "CommunicationProcessReceiveLibrary", "CommunicationProcessWriteLibrary",
    "CommunicationProcessReceiveSelectedProgram", "CommunicationProcessWriteSelectedProgram",
    "CommunicationProcessReceiveSelectedScale", "CommunicationProcessWriteSelectedScale",
    "CommunicationProcessReceiveSelectedOctave", "CommunicationProcessWriteSelectedOctave",
    "CommunicationProcessTransmitCurrentProgram", "CommunicationProcessTransmitCurrentTuneScale",
    "CommunicationProcessTransmitCurrentTuneOct",
};

// Texts of our own beyond the design's: the generic error text, the
// question before a file whose name was completed is replaced, the about
// box's version prefix and legal notice, the reasons a save is refused
// (write error codes 4 to 6), and the alert that the settings cannot be
// saved.
const juce::String ownKeys[] = {
    ui::unknownResultKey,
    "WriteErrorNotWritableByUser",
    "WriteErrorOnlyOwnerMayReplace",
    "WriteErrorNotReadableByUser",
    "FileReplaceCheckTitle",
    "FileReplaceCheckMessage",
    "AboutDialogVersion",
    "AboutDialogLegalNotice",
    "PreferencesNotSavedTitle",
    "PreferencesFileReadOnly",
    "PreferencesFileNotAFile",
    "PreferencesFileOfOthers",
    "PreferencesFolderNotWritable",
    "PreferencesFileRefusedBySystem",
    "PreferencesFileUnreadableKept",
    "PreferencesFileNotWritten",
    "PreferencesNotKeptAtQuit",
    "PreferencesNotKeptThisRun",
};

// Keys the code builds today reaches through tables or variables, which the
// source scan below cannot see.
const juce::String codeKeys[] = {
    ui::unknownResultKey,
    "WriteErrorNotWritableByUser", "WriteErrorOnlyOwnerMayReplace", "WriteErrorNotReadableByUser",
    "CommonOK", "CommonCancel", "CommonYes", "CommonNo",
    "WriteWarningDialogTitle", "WriteWarningDialogLine1", "WriteWarningDialogLine2",
    "WriteWarningDialogDontConfirmNext",
};

juce::File shippedTable()
{
    return platform::findBundleResource("LocalizableStrings", "xml");
}

// Every string literal handed directly to CDWXResource::getString in the sources.
std::set<std::string> keysLiterallyAskedForInSources()
{
    const std::regex call(R"(getString\s*\(\s*"([^"]*)\"\s*\))");
    std::set<std::string> keys;
    const juce::File root(SZO_SOURCE_DIR);
    for (const char* folder : { "application", "data", "preferences", "midi", "file", "menu", "ui", "platform" })
    {
        for (const auto& entry : juce::RangedDirectoryIterator(root.getChildFile(folder), true, "*.cpp;*.h",
                                                              juce::File::findFiles))
        {
            const auto text = entry.getFile().loadFileAsString().toStdString();
            for (std::sregex_iterator match(text.begin(), text.end(), call), end; match != end; ++match)
                keys.insert((*match)[1].str());
        }
    }
    return keys;
}
} // namespace

TEST(ShippedLocalisationTable, AnswersEveryKeyTheDesignNames)
{
    ASSERT_TRUE(shippedTable().existsAsFile()) << "resources are not beside the test executable";
    for (const char* key : designKeys)
        EXPECT_TRUE(CDWXResource::getString(key).isNotEmpty()) << key;
}

TEST(ShippedLocalisationTable, AnswersEveryKeyTheCodeAsksFor)
{
    for (const auto& key : codeKeys)
        EXPECT_TRUE(CDWXResource::getString(key).isNotEmpty()) << key;

    const auto literalKeys = keysLiterallyAskedForInSources();
    EXPECT_GE(literalKeys.size(), 5u) << "the source scan found nothing: has the call's form changed?";
    for (const auto& key : literalKeys)
        EXPECT_TRUE(CDWXResource::getString(juce::String(key)).isNotEmpty()) << key;
}

TEST(ShippedLocalisationTable, HoldsOneTextPerKeyAndNothingElse)
{
    const auto root = data::parseXmlFileSafely(shippedTable());
    ASSERT_NE(root, nullptr);

    std::set<juce::String> seen;
    for (const auto* child : root->getChildIterator())
    {
        const auto key = child->getTagName();
        EXPECT_TRUE(seen.insert(key.toLowerCase()).second) << "duplicate key " << key;
        EXPECT_TRUE(child->getStringAttribute("Text").isNotEmpty()) << key;
        EXPECT_EQ(child->getNumChildElements(), 0) << key;
    }
    for (const auto& key : ownKeys)
        EXPECT_EQ(seen.count(key.toLowerCase()), 1u) << key;
    EXPECT_EQ(seen.size(), std::size(designKeys) + std::size(ownKeys)) << "the design's keys and our own";
}

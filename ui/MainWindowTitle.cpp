/*
 * Builds the main window's title from localised texts and the name of the last saved file.
 */
#include "ui/MainWindowTitle.h"

#include "ui/CDWXResource.h"

namespace x58316_ui
{
juce::String makeMainWindowTitle(const juce::String& lastSavedFilePath, bool edited)
{
    auto title = CDWXResource::getString("CommonApplicationName") + " - ";
    // For "/music/lib.dat" the name part is "lib.dat". A path with no "/" is used whole, because
    // fromLastOccurrenceOf returns the whole string when the separator is not found.
    title += lastSavedFilePath.isEmpty() ? CDWXResource::getString("CommonUntitledFileName")
                                         : lastSavedFilePath.fromLastOccurrenceOf("/", false, false);
    if (edited)
        title += CDWXResource::getString("CommonWindowTitleModified");
    return title;
}
} // namespace x58316_ui

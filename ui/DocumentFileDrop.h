#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

// Files dropped from the desktop onto the application's windows: the first
// library, program or preset file among them is opened, the rest ignored.
// Message thread only.
namespace x58316_ui
{
enum class DocumentFileKind
{
    library, // ".qarnlib"
    program, // ".qarnprog"
    preset,  // ".qarnpreset"
};

struct DroppedDocumentFile
{
    DocumentFileKind kind;
    juce::File file;
};

// The first path with one of the three extensions (compared ignoring case),
// or nothing.
std::optional<DroppedDocumentFile> findDroppedDocumentFile(const juce::StringArray& paths);

// What opens each kind; the application's file operations unless a test
// puts others in.
struct DocumentFileOpeners
{
    std::function<void(const juce::File&)> openLibrary;
    std::function<void(const juce::File&)> openProgram;
    std::function<void(const juce::File&)> openPreset;

    static DocumentFileOpeners application();
};

// Whether a drag of these paths would be taken: never while a modal dialog
// is open.
bool isInterestedInDocumentFiles(const juce::StringArray& paths);

// Opens the first document file among the paths with the matching opener;
// nothing while a modal dialog is open or when none of them is one.
void openDroppedDocumentFiles(const juce::StringArray& paths,
                              const DocumentFileOpeners& openers = DocumentFileOpeners::application());
} // namespace x58316_ui

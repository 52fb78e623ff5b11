#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace ui
{
// The file-selection flags the program asks its choosers for.
namespace FileChoiceFlags
{
constexpr int open = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles; // 5
constexpr int openSeveral = open | juce::FileBrowserComponent::canSelectMultipleItems;                  // 21
constexpr int save = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                   | juce::FileBrowserComponent::warnAboutOverwriting;                                  // 134
} // namespace FileChoiceFlags

// What a file chooser was asked for: its (localised) title, its pattern and
// its flags.
struct FileChooserRequest
{
    juce::String title;
    juce::String pattern;
    int flags = 0;
};

// Answers file choosers in place of the user; installed by tests. The answer
// is what the user would have chosen, or nothing for Cancel.
class FileChooserAnswerer
{
public:
    virtual ~FileChooserAnswerer() = default;
    virtual std::optional<juce::File> answer(const FileChooserRequest& request) = 0;
};

// While an answerer is installed, choosers ask it instead of showing a
// window. Pass null to show real choosers again.
void setFileChooserAnswererForTesting(FileChooserAnswerer* answerer);

// Shows the desktop's chooser program where there is one
// (platform::runDesktopFileChooser), else the framework's own chooser,
// titled with the text of titleKey, at the platform's default location (the
// home folder), filtering with pattern ("*.ext", several joined by ";"). The
// modal-dialog flag is set while it is open and afterwards is what it was
// before. Gives the first chosen file resolved as the system resolves it when
// it opens it (platform::resolveFileName), or nothing when cancelled; an
// answer that names no file exactly ("(null)", a relative name, malformed
// UTF-8, a name ending with "/", more output than any answer holds) or a
// name that cannot be resolved shows the open or write error and gives
// nothing. The chooser is transient for the window that asks (see
// ui::askingWindow); while the desktop's chooser program is open, the
// program's windows take no clicks or keys, as under a dialog of ours.
// Message thread only.
std::optional<juce::File> chooseFile(const juce::String& titleKey, const juce::String& pattern, int flags);

// Asks for a file to write that must end with extension (".qarnlib"): the
// chooser filters with "*" + extension and warns about overwriting; a name
// typed without the extension gets it, and when that names an existing file
// the chooser could not warn about, the user is asked before it is replaced.
// A folder chosen (or a link to one) that lacks the extension shows the
// write error: the file would otherwise go beside it unasked. Nothing when
// the user cancels either question or the name is refused.
std::optional<juce::File> chooseFileToSave(const juce::String& titleKey, const juce::String& extension);
} // namespace ui

#include "ui/FileChoice.h"

#include "file/FileExtensionChecker.h"
#include "file/ReadError.h"
#include "file/WriteError.h"
#include "platform/DesktopFileChooser.h"
#include "platform/FileNameResolution.h"
#include "ui/AlertDialogComponent.h"
#include "ui/AskingWindow.h"
#include "ui/CDWXResource.h"
#include "ui/ModalDialogState.h"
#include "ui/ProgramDialog.h"
#include "ui/WaitForChooserProgram.h"

namespace ui
{
namespace
{
FileChooserAnswerer* installedAnswerer = nullptr;

// What a chooser gave: the bytes of the first chosen name, a cancel, or a
// refusal of an answer that names no file exactly.
struct ChooserResult
{
    enum class Kind
    {
        cancelled,
        chosen,
        refused,
    };

    Kind kind = Kind::cancelled;
    std::string name;
};

// The chooser stays above the window that asked, as a dialog of ours does.
unsigned long onTheDisplay(juce::Component* window)
{
    if (window != nullptr)
        return static_cast<unsigned long>(reinterpret_cast<juce::pointer_sized_uint>(window->getWindowHandle()));
    return 0;
}

// The framework's chooser window, brought forward as our dialogs are when a
// window it blocks is clicked.
class BuiltInChooserWindow : public juce::FileChooserDialogBox
{
public:
    using juce::FileChooserDialogBox::FileChooserDialogBox;
    void inputAttemptWhenModal() override { bringModalWindowForward(); }
};

// The framework's own chooser, for a desktop without a chooser program, made
// from the framework's parts as its own chooser makes them, but shown as our
// dialogs are: placed by its own platform::WindowPlace and transient for the
// window that asked, so that every window manager keeps it above that window
// (the framework's chooser runs a modal loop of its own and tells the window
// manager of no owner). Its listings
// leave out names that are not well-formed UTF-8 (platform/FolderNamesAsText),
// so whatever it gives is text that names the file exactly.
ChooserResult showBuiltInChooser(const FileChooserRequest& request)
{
    const auto pattern = request.pattern.containsNonWhitespaceChars() ? request.pattern : juce::String("*");
    const bool selectsFiles = (request.flags & juce::FileBrowserComponent::canSelectFiles) != 0;
    const bool selectsFolders = (request.flags & juce::FileBrowserComponent::canSelectDirectories) != 0;
    juce::WildcardFileFilter filter(selectsFiles ? pattern : juce::String(),
                                    selectsFolders ? juce::String("*") : juce::String(), {});
    // In the working folder, where the framework's chooser starts without a
    // file to show.
    juce::FileBrowserComponent browser(request.flags, juce::File(), &filter, nullptr);
    BuiltInChooserWindow dialog(request.title, {}, browser,
                                      (request.flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0,
                                      browser.findColour(juce::AlertWindow::backgroundColourId), nullptr);
    // The framework's default size for a chooser without a preview, centred
    // on the main display.
    dialog.centreWithSize(600, 500);
    if (runModalDialog(dialog) == 0 || browser.getNumSelectedFiles() == 0)
        return {};
    const auto chosen = browser.getSelectedFile(0);
    if (chosen == juce::File())
        return {};
    return { ChooserResult::Kind::chosen, chosen.getFullPathName().toStdString() };
}

// The desktop's chooser program runs here rather than through the framework,
// which changes the working folder of the whole process for it, splits
// several names at ":" and takes its output as text unchecked.
ChooserResult showChooser(const FileChooserRequest& request)
{
    if (installedAnswerer != nullptr)
    {
        if (const auto answer = installedAnswerer->answer(request))
            return { ChooserResult::Kind::chosen, answer->getFullPathName().toStdString() };
        return {};
    }

    platform::DesktopChooserRequest desktopRequest;
    desktopRequest.title = request.title.toStdString();
    desktopRequest.pattern = request.pattern.toStdString();
    desktopRequest.saving = (request.flags & juce::FileBrowserComponent::saveMode) != 0;
    desktopRequest.warnAboutOverwriting = (request.flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0;
    desktopRequest.several = (request.flags & juce::FileBrowserComponent::canSelectMultipleItems) != 0;
    auto* asking = askingWindow();
    desktopRequest.parentWindow = onTheDisplay(asking);
    std::optional<platform::DesktopChooserAnswer> answer;
    {
        WaitForChooserProgram wait(asking);
        answer = platform::runDesktopFileChooser(desktopRequest,
                                                 [&wait](unsigned long window) { wait.chooserShown(window); });
    }
    if (!answer)
        return showBuiltInChooser(request);
    switch (answer->outcome)
    {
        case platform::DesktopChooserAnswer::Outcome::chosen:
            return { ChooserResult::Kind::chosen, answer->names.front() };
        case platform::DesktopChooserAnswer::Outcome::refused:
            return { ChooserResult::Kind::refused, {} };
        case platform::DesktopChooserAnswer::Outcome::cancelled:
            break;
    }
    return {};
}

// Shown whatever else is open: the chooser that asked may itself run inside
// a dialog, and the file must not be replaced unasked.
bool confirmReplacing(const juce::File& file)
{
    ScopedModalDialog modal;
    AlertDialogComponent question(AlertDialogComponent::okCancelKind,
                                  CDWXResource::getString("FileReplaceCheckMessage") + "\n"
                                      + file.getFullPathName());
    return runProgramDialog(question, CDWXResource::getString("FileReplaceCheckTitle")) == 1;
}

// The open or write error of a chosen name the system cannot resolve (a
// folder on the way that cannot be searched, say), or of a chooser's answer
// that names no file exactly. Shown whatever else is
// open, as the chooser that asked may itself run inside a dialog.
void showUnusableName(bool saving)
{
    ScopedModalDialog modal;
    AlertDialogComponent alert(AlertDialogComponent::okKind,
                               CDWXResource::getString(saving ? file::getWriteErrorKey(file::WriteError::openFile)
                                                              : file::getReadErrorKey(file::ReadError::openFile)));
    runProgramDialog(alert, CDWXResource::getString("CommonErrorDialogTitle"));
}
} // namespace

void setFileChooserAnswererForTesting(FileChooserAnswerer* answerer)
{
    installedAnswerer = answerer;
}

std::optional<juce::File> chooseFile(const juce::String& titleKey, const juce::String& pattern, int flags)
{
    const FileChooserRequest request { CDWXResource::getString(titleKey), pattern, flags };
    ScopedModalDialog modal;
    const auto chosen = showChooser(request);
    if (chosen.kind == ChooserResult::Kind::cancelled)
        return std::nullopt;
    if (chosen.kind == ChooserResult::Kind::chosen)
        if (auto resolved = platform::resolveFileName(chosen.name.data(), chosen.name.size()))
            return resolved;
    showUnusableName((flags & juce::FileBrowserComponent::saveMode) != 0);
    return std::nullopt;
}

std::optional<juce::File> chooseFileToSave(const juce::String& titleKey, const juce::String& extension)
{
    const file::FileExtensionChecker checker(extension);
    const auto chosen = chooseFile(titleKey, "*" + checker.getExtension(), FileChoiceFlags::save);
    if (!chosen)
        return std::nullopt;

    const auto target = checker.getFileWithExtension(*chosen);
    if (target == *chosen)
        return target;
    // A folder (or a link to one) is no name typed without the extension:
    // the file would go beside it, under another name, unasked.
    if (chosen->isDirectory())
    {
        showUnusableName(true);
        return std::nullopt;
    }
    // The chooser warned only about the name as typed.
    if (target.exists() && !confirmReplacing(target))
        return std::nullopt;
    return target;
}
} // namespace ui

#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/FileChoice.h"
#include "ui/ModalDialogState.h"

namespace testsupport
{
// Answers the program's file choosers in place of the user, while it lives:
// each chooser takes the next scripted answer (a file, or nothing for
// Cancel; Cancel too when the script has run out). Records what each chooser
// asked for and whether the modal-dialog flag was set while it was open, and
// runs whileOpen (when set) before each answer: what changes in the program
// while a chooser is open.
class ScriptedFileChooser : public ui::FileChooserAnswerer
{
public:
    explicit ScriptedFileChooser(std::vector<std::optional<juce::File>> answersInOrder = {})
        : answers(answersInOrder.begin(), answersInOrder.end())
    {
        ui::setFileChooserAnswererForTesting(this);
    }

    ~ScriptedFileChooser() override { ui::setFileChooserAnswererForTesting(nullptr); }

    std::optional<juce::File> answer(const ui::FileChooserRequest& request) override
    {
        requests.push_back(request);
        modalWhileOpen.push_back(ui::ModalDialogState::getInstance()->isModal());
        if (whileOpen)
            whileOpen();
        if (answers.empty())
            return std::nullopt;
        auto next = answers.front();
        answers.pop_front();
        return next;
    }

    std::vector<ui::FileChooserRequest> requests;
    std::vector<bool> modalWhileOpen;
    std::function<void()> whileOpen;

private:
    std::deque<std::optional<juce::File>> answers;

    JUCE_DECLARE_NON_COPYABLE(ScriptedFileChooser)
};
} // namespace testsupport

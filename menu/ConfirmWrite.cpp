/*
 * Guards a write to the instrument. The preference can skip the question entirely. An open modal
 * dialog refuses the write. Otherwise the write warning's answer decides.
 */
#include "menu/ConfirmWrite.h"

#include "preferences/PreferencesData.h"
#include "ui/CDWXResource.h"
#include "ui/ModalDialogState.h"
#include "ui/ProgramDialog.h"
#include "ui/WriteWarningComponent.h"

namespace x58316_menu
{
bool confirmWrite()
{
    if (!x58316_preferences::PreferencesData::getInstance()->getBool(x58316_preferences::warnBeforeWritingKey, true))
        return true;

    ui::ScopedModalDialog modal;
    if (modal.anotherDialogIsOpen())
        return false;

    WriteWarningComponent warning;
    // Any nonzero result from the dialog counts as the user's OK. A zero result, such as a cancel,
    // refuses the write.
    return ui::runProgramDialog(warning, CDWXResource::getString("WriteWarningDialogTitle")) != 0;
}
} // namespace x58316_menu

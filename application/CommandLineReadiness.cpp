/*
 * Tells the single-instance channel whether a later launch's command line can be handled now,
 * checking for ending first, then for an open dialog, and otherwise taking it.
 */
#include "application/CommandLineReadiness.h"

#include "ui/ModalDialogState.h"

#include <juce_events/juce_events.h>

namespace x58316_application
{
platform::SingleInstanceChannel::Readiness commandLineReadiness()
{
    using Readiness = platform::SingleInstanceChannel::Readiness;
    if (juce::MessageManager::getInstance()->hasStopMessageBeenSent())
        return Readiness::ending;
    if (ui::ModalDialogState::hasInstance() && ui::ModalDialogState::getInstance()->isModal())
        return Readiness::dialogOpen;
    return Readiness::takes;
}
} // namespace x58316_application

/*
 * Creates the tooltip window lazily, with no parent component and the manager's delay.
 */
#include "ui/TooltipWindowManager.h"

namespace x58316_ui
{
void TooltipWindowManager::createTooltipWindow()
{
    if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow>(nullptr, tooltipDelayMs);
}
} // namespace x58316_ui

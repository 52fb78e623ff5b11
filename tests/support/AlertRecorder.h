#pragma once

#include <gtest/gtest.h>

#include "support/ModalDialogDriver.h"
#include "ui/AlertDialogComponent.h"
#include "ui/CDWXResource.h"

namespace testsupport
{
// What the first alert that showed said; it is answered with OK. Create it
// before the call that shows the alert.
struct AlertRecorder
{
    AlertRecorder()
        : driver([this](juce::DialogWindow& dialog) {
              title = dialog.getName();
              if (auto* alert = findComponentOfClass<AlertDialogComponent>(dialog))
                  message = alert->getMessageEditor().getText();
              EXPECT_TRUE(clickButton(dialog, CDWXResource::getString("CommonOK")));
          })
    {
    }

    bool shown() const { return driver.dialogWasShown(); }

    juce::String title, message;
    WhenModalDialogShows driver;
};
} // namespace testsupport

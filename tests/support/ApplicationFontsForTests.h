#pragma once

#include "application/ApplicationFonts.h"
#include "ui/FontLibrary.h"

namespace testsupport
{
// A fresh font registry with the application's registrations, as after
// start-up; deleted again by forgetApplicationFonts.
inline void registerApplicationFontsAfresh()
{
    if (ui::FontLibrary::hasInstance())
        delete ui::FontLibrary::getInstance();
    x58316_application::initialiseLanguageAndFonts();
    x58316_application::registerApplicationFonts();
}

inline void forgetApplicationFonts()
{
    delete ui::FontLibrary::getInstance();
}
} // namespace testsupport

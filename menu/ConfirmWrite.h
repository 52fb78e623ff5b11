#pragma once

namespace x58316_menu
{
// Asks before data is written to the instrument. True at once when the
// preference "WarnBeforeWriting" is off; otherwise shows the write warning
// and answers whether the user pressed OK. While another modal dialog is
// open, shows nothing and answers false. Message thread only.
bool confirmWrite();
} // namespace x58316_menu

#pragma once

#include "platform/midi/MidiTypes.h"

namespace platform::midi
{
// A new object reference, unique in the process for its whole run (so a
// reference of one backend never names an object of another).
ObjectRef makeObjectRef();
} // namespace platform::midi

/*
 * Hands out object references that are unique for the process's whole run.
 */
#include "platform/midi/ObjectRefs.h"

#include <atomic>

namespace platform::midi
{
ObjectRef makeObjectRef()
{
    static std::atomic<ObjectRef> next { 1 };
    return next.fetch_add(1);
}
} // namespace platform::midi

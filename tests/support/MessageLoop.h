#pragma once

namespace testsupport
{
// Runs the message loop for a while so that pending asynchronous updates are
// delivered.
void pumpMessages(int milliseconds = 30);

// Runs the message loop until the condition holds or the time is up; true
// when it holds.
template <typename Condition>
bool pumpMessagesUntil(Condition&& condition, int timeoutMilliseconds = 5000);
} // namespace testsupport

#include "support/MessageLoop.inl"

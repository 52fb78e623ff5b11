#include <gtest/gtest.h>

#include "midi/MidiCommunicationResult.h"

using x58316_midi::errorDetailKeyFor;
using x58316_midi::errorNameKeyFor;
using x58316_midi::MidiCommunicationResult;

TEST(MidiCommunicationResult, EveryCodeHasItsKeys)
{
    struct Case
    {
        int code;
        const char* name;
        const char* detail;
    };
    const Case cases[] = {
        { 0, "MidiCommunicationNoError", "MidiCommunicationNoErrorDetail" },
        { 1, "MidiCommunicationCanceled", "MidiCommunicationCanceled" },
        { 2, "MidiCommunicationErrorFailedToOpenDialog", "MidiCommunicationErrorFailedToOpenDialogDetail" },
        { 3, "MidiCommunicationErrorTimeout", "MidiCommunicationErrorTimeoutDetail" },
        { 4, "MidiCommunicationErrorTargetDevice", "MidiCommunicationErrorTargetDeviceDetail" },
        { 5, "MidiCommunicationErrorReceiveNakOnReceive", "MidiCommunicationErrorReceiveNakOnReceiveDetail" },
        { 6, "MidiCommunicationErrorReceiveNakOnWrite", "MidiCommunicationErrorReceiveNakOnWriteDetail" },
        { 7, "MidiCommunicationErrorReceiveWriteError", "MidiCommunicationErrorReceiveWriteErrorDetail" },
        { 8, "MidiCommunicationErrorMessageBroken", "MidiCommunicationErrorMessageBrokenDetail" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(errorNameKeyFor(c.code), c.name);
        EXPECT_EQ(errorDetailKeyFor(c.code), c.detail);
    }
    EXPECT_EQ(MidiCommunicationResult::ErrorTimeout, 3);
    EXPECT_EQ(MidiCommunicationResult::ErrorMessageBroken, 8);
}

TEST(MidiCommunicationResult, UnknownCodesHaveNoKeys)
{
    for (int code : { -1, 9, 100, -2147483647 - 1 })
    {
        EXPECT_TRUE(errorNameKeyFor(code).isEmpty()) << code;
        EXPECT_TRUE(errorDetailKeyFor(code).isEmpty()) << code;
    }
}

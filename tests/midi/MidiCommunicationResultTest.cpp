/*
 * Checks how MIDI communication result codes map to localisation keys and to the texts looked up
 * from them. errorNameKeyFor and errorDetailKeyFor turn codes 0 to 8 into fixed key strings and
 * any other code into "CommonUnknownError". getErrorNameKey and getErrorDetailKey return the
 * CDWXResource strings for those keys. The last test also reads a text on a second thread and
 * expects the same value as on the test's own thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "midi/MidiCommunicationResult.h"
#include "ui/CDWXResource.h"

using x58316_midi::errorDetailKeyFor;
using x58316_midi::errorNameKeyFor;
using x58316_midi::getErrorDetailKey;
using x58316_midi::getErrorNameKey;
using x58316_midi::MidiCommunicationResult;

TEST(MidiCommunicationResult, EveryCodeHasItsKeys)
{
    // Code 1 is the one row whose detail key equals its name key; every other detail key is the
    // name key with "Detail" appended.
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
    // Pinning two enum values to the table's numbers means that a reordered enum fails here, not
    // only in the key lookups.
    EXPECT_EQ(MidiCommunicationResult::ErrorTimeout, 3);
    EXPECT_EQ(MidiCommunicationResult::ErrorMessageBroken, 8);
}

TEST(MidiCommunicationResult, UnknownCodesGiveTheGenericText)
{
    // The smallest int is written as an expression because 2147483648 alone is not an int literal.
    for (int code : { -1, 9, 100, -2147483647 - 1 })
    {
        EXPECT_EQ(errorNameKeyFor(code), "CommonUnknownError") << code;
        EXPECT_EQ(errorDetailKeyFor(code), "CommonUnknownError") << code;
        EXPECT_EQ(getErrorNameKey(code), CDWXResource::getString("CommonUnknownError")) << code;
    }
}

// The texts come from the localisation table beside the program; a worker
// thread may ask for them once the table exists.
TEST(MidiCommunicationResult, TextsAreLookedUpInTheLocalisationTable)
{
    // Without a loaded table the equality checks below could pass on empty strings, so the test
    // stops here instead.
    ASSERT_TRUE(CDWXResource::getInstance()->isLoaded());
    for (int code = 0; code <= 8; ++code)
    {
        EXPECT_FALSE(getErrorNameKey(code).isEmpty()) << code;
        EXPECT_EQ(getErrorNameKey(code), CDWXResource::getString(errorNameKeyFor(code))) << code;
        EXPECT_EQ(getErrorDetailKey(code), CDWXResource::getString(errorDetailKeyFor(code))) << code;
    }
    // Code 1 uses one key for both texts, so they must match; code 3 has two keys, so its texts
    // must differ.
    EXPECT_EQ(getErrorDetailKey(1), getErrorNameKey(1));
    EXPECT_NE(getErrorDetailKey(3), getErrorNameKey(3));

    juce::String fromWorker;
    // The lambda captures by reference, and join() finishes before fromWorker is read, so the two
    // threads never touch it at once.
    std::thread worker([&] { fromWorker = getErrorDetailKey(3); });
    worker.join();
    EXPECT_EQ(fromWorker, getErrorDetailKey(3));
}

/*
 * Maps each WriteError code to its text key, using the code's number as an index into a table. Any
 * number outside 0 to 6 gets the unknown-result key.
 */
#include "file/WriteError.h"

#include "ui/TextKeyTable.h"

namespace file
{
namespace
{
// The order must follow the enumeration's values, because the code's number is the index.
const char* const writeErrorKeys[numWriteErrors] = {
    "WriteErrorNoError",
    "WriteErrorDeleteFile",
    "WriteErrorOpenFile",
    "WriteErrorWriteData",
    "WriteErrorNotWritableByUser",
    "WriteErrorOnlyOwnerMayReplace",
    "WriteErrorNotReadableByUser",
};
} // namespace

juce::String getWriteErrorKey(WriteError code)
{
    const auto index = static_cast<int>(code);
    return index >= 0 && index < numWriteErrors ? juce::String(writeErrorKeys[index]) : juce::String(ui::unknownResultKey);
}
} // namespace file

/*
 * Fills the table that gives each value-text kind its conversions and its formatter or name list,
 * indexed by kind number. Kinds 1 to 13 only choose a width or a sign. Kind 14 also shifts the
 * value by one each way. Kinds 16, 18 and 19 show names from lists instead of formatting.
 */
#include "data/ValueTextKind.h"

#include "data/ParameterNameLists.h"
#include "data/ValueTextFormatters.h"

namespace x58316_data
{
// Row 0 has every cell null. Every other row sets exactly one of toText and names, and only row 14
// sets the conversions. Rows sit in kind order, so the enum value is the index: valueTextWaveName,
// 17, reaches valueToTextWaveName.
const ValueTextKindEntry valueTextKindTable[numValueTextKinds] = {
    { nullptr, nullptr, nullptr, nullptr },                                      // 0
    { nullptr, nullptr, valueToText2Digits, nullptr },                           // 1
    { nullptr, nullptr, valueToText2Digits, nullptr },                           // 2
    { nullptr, nullptr, valueToText3Digits, nullptr },                           // 3
    { nullptr, nullptr, valueToText3Digits, nullptr },                           // 4
    { nullptr, nullptr, valueToText5Digits, nullptr },                           // 5
    { nullptr, nullptr, valueToText1Digit, nullptr },                            // 6
    { nullptr, nullptr, valueToText1Digit, nullptr },                            // 7
    { nullptr, nullptr, valueToText2Digits, nullptr },                           // 8
    { nullptr, nullptr, valueToTextSigned, nullptr },                            // 9
    { nullptr, nullptr, valueToTextSigned, nullptr },                            // 10
    { nullptr, nullptr, valueToTextSigned, nullptr },                            // 11
    { nullptr, nullptr, valueToTextSigned, nullptr },                            // 12
    { nullptr, nullptr, valueToText3Digits, nullptr },                           // 13
    { displayOffsetPlusOne, displayOffsetMinusOne, valueToText3Digits, nullptr }, // 14
    { nullptr, nullptr, valueToTextCharacter, nullptr },                         // 15
    { nullptr, nullptr, nullptr, disableEnableNames },                           // 16
    { nullptr, nullptr, valueToTextWaveName, nullptr },                          // 17
    { nullptr, nullptr, nullptr, assignableParameterNames },                     // 18
    { nullptr, nullptr, nullptr, scaleSetNames },                                // 19
    { nullptr, nullptr, valueToTextOffOn, nullptr },                             // 20
};
} // namespace x58316_data

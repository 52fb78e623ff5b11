/*
 * Hashes the bytes with the framework's MD5 class and returns its hexadecimal string.
 */
#include "data/Md5Hash.h"

#include <juce_cryptography/juce_cryptography.h>

namespace data
{
juce::String md5Hex(const void* bytes, size_t numBytes)
{
    return juce::MD5(bytes, numBytes).toHexString();
}
} // namespace data

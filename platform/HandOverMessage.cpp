/*
 * Packs arguments into one byte message and unpacks them: the header with its NUL, then each
 * argument as UTF-8 followed by a NUL. Decoding refuses a wrong header, too many bytes or
 * arguments, a last argument without its NUL, or an argument that is not well-formed UTF-8.
 */
#include "platform/HandOverMessage.h"

#include "platform/OutsideText.h"

#include <cstring>

namespace platform
{
namespace
{
const char header[] = "szo-arguments-1"; // and its NUL
constexpr size_t headerBytes = sizeof(header);
} // namespace

std::optional<std::string> encodeHandOver(const juce::StringArray& arguments)
{
    if (arguments.size() > maxHandOverArguments)
        return std::nullopt;
    std::string message(header, headerBytes);
    for (const auto& argument : arguments)
    {
        message += argument.toStdString();
        message += '\0';
        // The size is checked after each argument is appended, so encoding stops as soon as the
        // message passes maxHandOverBytes.
        if (message.size() > maxHandOverBytes)
            return std::nullopt;
    }
    return message;
}

std::optional<juce::StringArray> decodeHandOver(const char* data, size_t size)
{
    if (data == nullptr || size < headerBytes || size > maxHandOverBytes || std::memcmp(data, header, headerBytes) != 0)
        return std::nullopt;

    juce::StringArray arguments;
    for (size_t position = headerBytes; position < size;)
    {
        const auto* end = static_cast<const char*>(std::memchr(data + position, '\0', size - position));
        if (end == nullptr || arguments.size() == maxHandOverArguments)
            return std::nullopt;
        const auto length = static_cast<size_t>(end - (data + position));
        // The check changes nothing exactly when the bytes are well-formed
        // UTF-8: each byte it replaces grows into three.
        auto text = textFromOutsideBytes(data + position, length);
        if (text.getNumBytesAsUTF8() != length)
            return std::nullopt;
        arguments.add(std::move(text));
        // Steps over the argument and its NUL: "ab" starting at 16 ends at 18, so the next
        // argument starts at 19.
        position += length + 1;
    }
    return arguments;
}
} // namespace platform

#include "platform/DesktopChooserAnswer.h"

#include "platform/OutsideText.h"

namespace platform
{
namespace
{
// A name that ends with "/" names a folder, whatever is there: no file to
// open or write. Among several names it is not canonical either, and its end
// could be taken for the separator, so what makes the split sound is checked
// too, not assumed.
bool isUsableName(const std::string& name)
{
    return !name.empty() && name.front() == '/' && name.back() != '/' && isStrictUtf8(name.data(), name.size());
}

std::vector<std::string> splitAt(const std::string& text, const std::string& separator)
{
    if (separator.empty())
        return { text };
    std::vector<std::string> pieces;
    size_t start = 0;
    for (auto found = text.find(separator); found != std::string::npos; found = text.find(separator, start))
    {
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

DesktopChooserAnswer refused()
{
    return { DesktopChooserAnswer::Outcome::refused, {} };
}
} // namespace

DesktopChooserAnswer readDesktopChooserAnswer(const std::string& output, bool exitedWithSuccess,
                                              const std::string& separator)
{
    if (!exitedWithSuccess)
        return output.empty() ? DesktopChooserAnswer { DesktopChooserAnswer::Outcome::cancelled, {} } : refused();
    if (isPastChooserOutputCap(output.size()) || output.empty() || output.back() != '\n')
        return refused();

    auto names = splitAt(output.substr(0, output.size() - 1), separator);
    for (const auto& name : names)
        if (!isUsableName(name))
            return refused();
    return { DesktopChooserAnswer::Outcome::chosen, std::move(names) };
}
} // namespace platform

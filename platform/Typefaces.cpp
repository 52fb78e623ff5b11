#include "platform/Typefaces.h"

namespace platform
{
namespace
{
const char* const latinFallbacks[] = { "DejaVu Sans", "Noto Sans", "Liberation Sans", "FreeSans",
                                       "Nimbus Sans", "Noto Sans CJK JP" };

const char* const japaneseFallbacks[] = { "Noto Sans CJK JP", "Noto Sans JP", "IPAexGothic", "IPAGothic",
                                          "TakaoGothic", "VL Gothic", "Droid Sans Fallback" };

juce::String findInstalled(const juce::String& name, const juce::StringArray& installedNames)
{
    const int index = installedNames.indexOf(name, true);
    return index >= 0 ? installedNames[index] : juce::String();
}
} // namespace

juce::String chooseTypefaceName(const juce::String& wantedName, bool needsJapanese,
                                const juce::StringArray& installedNames)
{
    if (auto found = findInstalled(wantedName, installedNames); found.isNotEmpty())
        return found;

    if (needsJapanese)
        for (const char* name : japaneseFallbacks)
            if (auto found = findInstalled(name, installedNames); found.isNotEmpty())
                return found;

    for (const char* name : latinFallbacks)
        if (auto found = findInstalled(name, installedNames); found.isNotEmpty())
            return found;

    for (const auto& name : installedNames)
        if (name.isNotEmpty())
            return name;

    return juce::Font::getDefaultSansSerifFontName();
}

juce::String chooseInstalledTypefaceName(const juce::String& wantedName, bool needsJapanese)
{
    return chooseTypefaceName(wantedName, needsJapanese, juce::Font::findAllTypefaceNames());
}
} // namespace platform

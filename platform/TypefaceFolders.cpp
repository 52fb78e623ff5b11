#include "platform/TypefaceFolders.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/OutsideText.h"

namespace platform
{
namespace
{
// Where typefaces usually are when the font configuration cannot say.
juce::StringArray usualTypefaceFolders()
{
    return { "/usr/share/fonts", "/usr/local/share/fonts", "~/.fonts", "~/.local/share/fonts" };
}

struct PatternDeleter
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter
{
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
struct FontSetDeleter
{
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};
struct ConfigurationDeleter
{
    void operator()(FcConfig* configuration) const { FcConfigDestroy(configuration); }
};

// A configuration of our own, read afresh and destroyed after use: the
// library's shared one would stay for the rest of the process.
using Configuration = std::unique_ptr<FcConfig, ConfigurationDeleter>;
Configuration loadConfiguration()
{
    return Configuration(FcInitLoadConfigAndFonts());
}

// A path as a text; empty when its bytes are not valid UTF-8, as a text
// could not name that file again.
juce::String pathText(const char* bytes)
{
    return isStrictUtf8(bytes, std::strlen(bytes)) ? juce::String::fromUTF8(bytes) : juce::String();
}

// The real folder of a typeface file the configuration names; empty for a
// file that is gone or a name that is not valid UTF-8.
juce::String realFolderOf(const char* path)
{
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path, nullptr), &std::free);
    if (real == nullptr)
        return {};
    return pathText(real.get()).upToLastOccurrenceOf("/", false, false);
}

// The real folders of the family's files that the framework reads.
juce::StringArray foldersOfFamily(FcConfig* configuration, const juce::String& family)
{
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FILE, nullptr));
    if (pattern == nullptr || objects == nullptr
        || !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toRawUTF8())))
        return {};
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(configuration, pattern.get(), objects.get()));
    juce::StringArray folders;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i)
    {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
            continue;
        const auto* path = reinterpret_cast<const char*>(file);
        if (!isTypefaceFileTheFrameworkReads(pathText(path)))
            continue;
        if (const auto folder = realFolderOf(path); folder.isNotEmpty())
            folders.addIfNotAlreadyThere(folder);
    }
    return folders;
}
} // namespace

bool isTypefaceFileTheFrameworkReads(const juce::String& path)
{
    const auto name = path.fromLastOccurrenceOf("/", false, false);
    const auto extension = name.fromLastOccurrenceOf(".", false, false).toLowerCase();
    return name.contains(".") && (extension == "ttf" || extension == "otf" || extension == "pfb" || extension == "pcf");
}

juce::StringArray outermostFolders(const juce::StringArray& folders)
{
    juce::Array<juce::File> given;
    for (const auto& folder : folders)
        if (folder.startsWithChar('/'))
            given.addIfNotAlreadyThere(juce::File(folder));

    juce::StringArray outermost;
    for (const auto& folder : given)
        if (std::none_of(given.begin(), given.end(),
                         [&folder](const juce::File& other) { return other != folder && folder.isAChildOf(other); }))
            outermost.add(folder.getFullPathName());
    return outermost;
}

juce::StringArray findFoldersOfFirstInstalledFamily(const juce::StringArray& familiesInOrder)
{
    const auto configuration = loadConfiguration();
    if (configuration == nullptr)
        return {};
    for (const auto& family : familiesInOrder)
        if (const auto folders = foldersOfFamily(configuration.get(), family); !folders.isEmpty())
            return outermostFolders(folders);
    return {};
}

juce::StringArray findAllTypefaceFolders()
{
    const auto configuration = loadConfiguration();
    if (configuration == nullptr)
        return usualTypefaceFolders();
    juce::StringArray folders;
    if (FcStrList* list = FcConfigGetFontDirs(configuration.get()))
    {
        while (const FcChar8* folder = FcStrListNext(list))
            if (const auto text = pathText(reinterpret_cast<const char*>(folder)); text.isNotEmpty())
                folders.add(text);
        FcStrListDone(list);
    }
    return folders.isEmpty() ? usualTypefaceFolders() : outermostFolders(folders);
}
} // namespace platform

/*
 * Converts between a preset information record and its XML element. load checks the root tag
 * ignoring case, looks up each field's child ignoring case and fills a fresh record, which
 * replaces the caller's only after the root matched. create builds the root with one text child
 * per field, in a fixed order.
 */
#include "file/PresetInformationXml.h"

#include <climits>
#include <cstdlib>

#include "file/LibraryFileFormat.h"

namespace x58316_file
{
const juce::String PresetInformationXml::rootTag("solvarine_Preset");
const juce::String PresetInformationXml::dataIDTag("DataID");
const juce::String PresetInformationXml::nameTag("Name");
const juce::String PresetInformationXml::authorTag("Author");
const juce::String PresetInformationXml::versionTag("Version");
const juce::String PresetInformationXml::numOfProgTag("NumOfProg");
const juce::String PresetInformationXml::dateTag("Date");
const juce::String PresetInformationXml::prefixTag("Prefix");
const juce::String PresetInformationXml::copyrightTag("Copyright");

namespace
{
// Leading white space, an optional sign, then digits up to the first other
// character, as the C library reads a number; kept within int.
int leadingInteger(const juce::String& text)
{
    // strtol stops at the first character that cannot continue the number and gives 0 when none
    // starts the text, e.g. " 42abc" gives 42; a value beyond long comes back as LONG_MAX or
    // LONG_MIN, which jlimit clamps to the int range.
    const long value = std::strtol(text.toRawUTF8(), nullptr, 10);
    return (int) juce::jlimit((long) INT_MIN, (long) INT_MAX, value);
}
} // namespace

bool PresetInformationXml::load(const juce::XmlElement& element, x58316_data::PresetInformation& information)
{
    if (!element.getTagName().equalsIgnoreCase(rootTag))
        return false;

    // Starting from the record's defaults means a missing child leaves that field at its default,
    // not at the caller's earlier value.
    x58316_data::PresetInformation read;
    const auto text = [&](const juce::String& tag, juce::String& field) {
        if (const auto* child = LibraryFileFormat::findChildIgnoringCase(element, tag))
            field = child->getAllSubText();
    };
    const auto number = [&](const juce::String& tag, int& field) {
        if (const auto* child = LibraryFileFormat::findChildIgnoringCase(element, tag))
            field = leadingInteger(child->getAllSubText());
    };
    text(dataIDTag, read.dataID);
    text(nameTag, read.name);
    text(authorTag, read.author);
    number(versionTag, read.version);
    number(numOfProgTag, read.numOfProg);
    text(dateTag, read.date);
    text(prefixTag, read.prefix);
    text(copyrightTag, read.copyright);

    // Assigned only after every field is read, so the caller's record changes in one step.
    information = read;
    return true;
}
std::unique_ptr<juce::XmlElement> PresetInformationXml::create(const x58316_data::PresetInformation& information)
{
    auto root = std::make_unique<juce::XmlElement>(rootTag);
    // A text child, even an empty one, keeps the element from being written
    // as a single empty-element tag.
    const auto add = [&](const juce::String& tag, const juce::String& text) {
        root->createNewChildElement(tag)->addTextElement(text);
    };
    add(dataIDTag, information.dataID);
    add(nameTag, information.name);
    add(authorTag, information.author);
    add(versionTag, juce::String(information.version));
    add(numOfProgTag, juce::String(information.numOfProg));
    add(dateTag, information.date);
    add(prefixTag, information.prefix);
    add(copyrightTag, information.copyright);
    return root;
}
} // namespace x58316_file

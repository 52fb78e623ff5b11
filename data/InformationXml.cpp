#include "data/InformationXml.h"

namespace data
{
namespace
{
const juce::String programmerTag("Programmer");
const juce::String commentTag("Comment");

const juce::XmlElement* findChildIgnoringCase(const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(tag))
            return child;
    return nullptr;
}
} // namespace

std::unique_ptr<juce::XmlElement> createInformationXml(const juce::String& rootTag,
                                                       const juce::String& programmer,
                                                       const juce::String& comment)
{
    auto root = std::make_unique<juce::XmlElement>(rootTag);
    root->createNewChildElement(programmerTag)->addTextElement(programmer);
    root->createNewChildElement(commentTag)->addTextElement(comment);
    return root;
}

bool loadInformationXml(const juce::XmlElement& element,
                        const juce::StringArray& acceptedRootTags,
                        juce::String& programmer,
                        juce::String& comment)
{
    if (!acceptedRootTags.contains(element.getTagName(), true))
        return false;

    if (auto* child = findChildIgnoringCase(element, programmerTag))
        programmer = child->getAllSubText();
    if (auto* child = findChildIgnoringCase(element, commentTag))
        comment = child->getAllSubText();
    return true;
}
} // namespace data

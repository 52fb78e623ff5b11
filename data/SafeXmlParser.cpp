#include "data/SafeXmlParser.h"

#include "data/XmlCharacterProtection.h"
#include "platform/RegularFileReading.h"

#include <expat.h>

#include <cstring>
#include <string>
#include <vector>

namespace data
{
namespace
{
// Each element sets its attributes one by one, and the framework looks for
// an existing attribute of the same name first: a cap keeps that cheap. The
// application's elements carry at most four.
constexpr int maximumAttributesPerElement = 256;

bool startsWithIgnoringCase(const char* text, const char* end, const char* word)
{
    for (; *word != 0; ++text, ++word)
        if (text == end || (*text | 0x20) != *word)
            return false;
    return true;
}

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Builds the framework's element tree from the parser's events. Children
// are collected per open element and linked when it closes, so a document
// of many siblings is built in linear time (the framework's appending walks
// the whole child list).
class TreeBuilder
{
public:
    TreeBuilder(XML_Parser parser, bool charactersProtected) : parser(parser), charactersProtected(charactersProtected) {}

    std::unique_ptr<juce::XmlElement> takeDocumentElement() { return complete ? std::move(document) : nullptr; }
    bool isComplete() const { return complete; }

    static void XMLCALL startElement(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<TreeBuilder*>(self)->openElement(name, attributes);
    }

    static void XMLCALL endElement(void* self, const XML_Char*)
    {
        static_cast<TreeBuilder*>(self)->closeElement();
    }

    static void XMLCALL characters(void* self, const XML_Char* text, int length)
    {
        auto& builder = *static_cast<TreeBuilder*>(self);
        builder.text.append(text, (size_t) length);
        for (int i = 0; i < length && !builder.textHasContent; ++i)
            builder.textHasContent = !isWhitespace(text[i]);
    }

    static void XMLCALL startCdata(void* self)
    {
        static_cast<TreeBuilder*>(self)->flushText();
    }

    // A CDATA section is a text element of its own, even when empty or blank.
    static void XMLCALL endCdata(void* self)
    {
        auto& builder = *static_cast<TreeBuilder*>(self);
        builder.textHasContent = true;
        builder.flushText();
    }

    // The application writes no processing instruction (the XML declaration
    // is none) and no document type declaration.
    static void XMLCALL processingInstruction(void* self, const XML_Char*, const XML_Char*)
    {
        static_cast<TreeBuilder*>(self)->refuse();
    }

    static void XMLCALL startDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<TreeBuilder*>(self)->refuse();
    }

private:
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    void refuse()
    {
        refused = true;
        XML_StopParser(parser, XML_FALSE);
    }

    bool countNodes(int count)
    {
        nodes += count;
        if (nodes <= XmlReadLimits::maximumNodes)
            return true;
        refuse();
        return false;
    }

    void openElement(const XML_Char* name, const XML_Char** attributes)
    {
        if (refused)
            return;
        flushText();
        int attributeCount = 0;
        while (attributes[2 * attributeCount] != nullptr)
            ++attributeCount;
        if ((int) open.size() >= XmlReadLimits::maximumDepth || attributeCount > maximumAttributesPerElement
            || !countNodes(1 + attributeCount))
        {
            refuse();
            return;
        }

        auto element = std::make_unique<juce::XmlElement>(juce::String::fromUTF8(name));
        for (int i = 0; i < attributeCount; ++i)
            element->setAttribute(juce::Identifier(juce::String::fromUTF8(attributes[2 * i])),
                                  restored(attributes[2 * i + 1]));
        open.push_back({ std::move(element), {} });
    }

    void closeElement()
    {
        if (refused || open.empty())
            return;
        flushText();
        auto closing = std::move(open.back());
        open.pop_back();
        for (auto child = closing.children.rbegin(); child != closing.children.rend(); ++child)
            closing.element->prependChildElement(child->release());

        if (!open.empty())
        {
            open.back().children.push_back(std::move(closing.element));
            return;
        }
        // Nothing after the document element is read.
        document = std::move(closing.element);
        complete = true;
        XML_StopParser(parser, XML_FALSE);
    }

    juce::String restored(const char* value) const
    {
        if (!charactersProtected)
            return juce::String::fromUTF8(value);
        std::string restoredValue(value);
        restoreCharacters(restoredValue);
        return juce::String::fromUTF8(restoredValue.data(), (int) restoredValue.size());
    }

    void flushText()
    {
        if (textHasContent && !open.empty() && countNodes(1))
        {
            if (charactersProtected)
                restoreCharacters(text);
            open.back().children.push_back(std::unique_ptr<juce::XmlElement>(
                juce::XmlElement::createTextElement(juce::String::fromUTF8(text.data(), (int) text.size()))));
        }
        text.clear();
        textHasContent = false;
    }

    XML_Parser parser;
    const bool charactersProtected;
    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> document;
    std::string text;
    bool textHasContent = false;
    bool refused = false;
    bool complete = false;
    int nodes = 0;
};

struct ParserDeleter
{
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
} // namespace

bool holdsDocumentTypeDeclaration(const char* text, size_t size)
{
    // Both declarations start with "<!", which has no letter case: look for
    // that first and compare only what follows it ignoring case.
    const auto* end = text + size;
    for (const auto* position = text; position < end;)
    {
        const auto* found = static_cast<const char*>(std::memchr(position, '<', (size_t) (end - position)));
        if (found == nullptr)
            return false;
        if (found + 1 < end && found[1] == '!'
            && (startsWithIgnoringCase(found + 2, end, "doctype") || startsWithIgnoringCase(found + 2, end, "entity")))
            return true;
        position = found + 1;
    }
    return false;
}

bool holdsDocumentTypeDeclaration(const juce::String& text)
{
    return holdsDocumentTypeDeclaration(text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::unique_ptr<juce::XmlElement> parseXmlSafely(const void* bytes, size_t size)
{
    if (bytes == nullptr)
        return nullptr;
    const auto* text = static_cast<const char*>(bytes);
    if (const auto* zero = static_cast<const char*>(std::memchr(text, 0, size)))
        size = (size_t) (zero - text);
    if (size == 0 || size > XmlReadLimits::maximumDocumentBytes || holdsDocumentTypeDeclaration(text, size))
        return nullptr;

    // Whatever the declaration says, the text is read as UTF-8.
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate("UTF-8"));
    if (parser == nullptr)
        return nullptr;

    // Texts the writers write are read back whole (see protectCharacters).
    std::string protectedText;
    const bool charactersProtected = protectCharacters(text, size, protectedText);
    if (charactersProtected)
    {
        text = protectedText.data();
        size = protectedText.size();
    }

    TreeBuilder builder(parser.get(), charactersProtected);
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &TreeBuilder::startElement, &TreeBuilder::endElement);
    XML_SetCharacterDataHandler(parser.get(), &TreeBuilder::characters);
    XML_SetCdataSectionHandler(parser.get(), &TreeBuilder::startCdata, &TreeBuilder::endCdata);
    XML_SetProcessingInstructionHandler(parser.get(), &TreeBuilder::processingInstruction);
    XML_SetStartDoctypeDeclHandler(parser.get(), &TreeBuilder::startDoctype);

    // The parser stops itself after the document element, which reports as
    // an abort; only a complete document element counts.
    XML_Parse(parser.get(), text, (int) size, XML_TRUE);
    return builder.takeDocumentElement();
}

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text)
{
    return parseXmlSafely(text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::unique_ptr<juce::XmlElement> parseXmlFileSafely(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!platform::readRegularFile(file, XmlReadLimits::maximumDocumentBytes, bytes))
        return nullptr;
    return parseXmlSafely(bytes.getData(), bytes.getSize());
}
} // namespace data

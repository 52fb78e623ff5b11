/*
 * Builds, writes and reads the small information document of programs and tunings.
 * createInformationXml builds a framework element. writeInformationXmlDocument produces that
 * element's written text directly into a std::string, using a compile-time table of characters
 * that are copied without escaping. loadInformationXml takes the two texts back out of an already
 * parsed element.
 */
#include "data/InformationXml.h"

#include <cstdio>
#include <string>

namespace data
{
namespace
{
const juce::String programmerTag("Programmer");
const juce::String commentTag("Comment");

// The characters the framework's XML writer copies as they are; every other
// one becomes a reference. Built at compile time, so it is ready whenever a
// document is written.
struct PlainCharacterTable
{
    // Indexed by ASCII code and value-initialised to false, so only characters set in
    // makePlainCharacterTable count as plain.
    bool plain[128] {};

    // Bytes of 128 and above are never plain, so every multi-byte UTF-8 sequence leaves the fast
    // copy loop.
    bool contains(unsigned char c) const { return c < 128 && plain[c]; }
};

constexpr PlainCharacterTable makePlainCharacterTable()
{
    PlainCharacterTable table;
    for (int c = 'a'; c <= 'z'; ++c)
        table.plain[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        table.plain[c] = true;
    for (int c = '0'; c <= '9'; ++c)
        table.plain[c] = true;
    // Iterating the literal also visits its terminating zero, hence the skip. If zero counted as
    // plain, the run loop in appendEscaped would not stop at the end of the text.
    for (const char c : " .,;:-()_+=?!$#@[]/|*%~{}'\\")
        if (c != '\0')
            table.plain[(unsigned char) c] = true;
    return table;
}

constexpr PlainCharacterTable plainCharacters = makePlainCharacterTable();

void appendReference(std::string& out, juce::juce_wchar character)
{
    char digits[16];
    // Code point 233, for example, gives "&#233;". Sixteen bytes hold the reference for any int
    // value.
    const auto length = std::snprintf(digits, sizeof digits, "&#%d;", (int) character);
    out.append(digits, (size_t) length);
}

// Plain runs are copied in one go; everything else as the framework does it,
// code point by code point (decoded by the framework's own UTF-8 reader, so
// that even a malformed sequence gives the same bytes).
void appendEscaped(std::string& out, const juce::String& text)
{
    const char* position = text.toRawUTF8();
    for (;;)
    {
        const char* run = position;
        while (plainCharacters.contains((unsigned char) *position))
            ++position;
        out.append(run, (size_t) (position - run));

        const auto byte = (unsigned char) *position;
        if (byte == 0)
            return;
        // Non-plain ASCII. The four markup characters get named entities, CR and LF are copied
        // unchanged, and every other such byte becomes a numeric reference, so a tab gives "&#9;".
        if (byte < 128)
        {
            ++position;
            switch (byte)
            {
                case '&': out += "&amp;"; break;
                case '"': out += "&quot;"; break;
                case '>': out += "&gt;"; break;
                case '<': out += "&lt;"; break;
                case '\n':
                case '\r': out += (char) byte; break;
                default: appendReference(out, byte); break;
            }
            continue;
        }

        // getAndAdvance decodes one whole sequence and moves the pointer past it. A decoded zero
        // ends the text just like the terminator.
        juce::CharPointer_UTF8 character(position);
        const auto codePoint = character.getAndAdvance();
        if (codePoint == 0)
            return;
        appendReference(out, codePoint);
        position = character.getAddress();
    }
}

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

juce::MemoryBlock writeInformationXmlDocument(const juce::String& rootTag,
                                              const juce::String& programmer,
                                              const juce::String& comment)
{
    std::string out;
    // Only a capacity hint: fixed markup, the root tag twice and the raw texts. Escaping can make
    // the result longer, and the string then grows as usual.
    out.reserve(160 + 2 * (size_t) rootTag.getNumBytesAsUTF8() + (size_t) programmer.getNumBytesAsUTF8()
                + (size_t) comment.getNumBytesAsUTF8());
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<";
    out += rootTag.toRawUTF8();
    out += ">";
    // Programmer first, then Comment, the same child order createInformationXml uses.
    for (const auto& [tag, text] : { std::pair(&programmerTag, &programmer), std::pair(&commentTag, &comment) })
    {
        out += "\r\n  <";
        out += tag->toRawUTF8();
        out += ">";
        appendEscaped(out, *text);
        out += "</";
        out += tag->toRawUTF8();
        out += ">";
    }
    out += "\r\n</";
    out += rootTag.toRawUTF8();
    out += ">\r\n";
    return juce::MemoryBlock(out.data(), out.size());
}

bool loadInformationXml(const juce::XmlElement& element,
                        const juce::StringArray& acceptedRootTags,
                        juce::String& programmer,
                        juce::String& comment)
{
    // The second argument makes the root-tag comparison ignore case.
    if (!acceptedRootTags.contains(element.getTagName(), true))
        return false;

    // getAllSubText joins every text beneath the child. When a child is found, its old text is
    // replaced even if the new one is empty.
    if (auto* child = findChildIgnoringCase(element, programmerTag))
        programmer = child->getAllSubText();
    if (auto* child = findChildIgnoringCase(element, commentTag))
        comment = child->getAllSubText();
    return true;
}
} // namespace data

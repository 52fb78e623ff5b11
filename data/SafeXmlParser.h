#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace data
{
// Every XML text the application reads comes from outside (files, the
// clipboard, preferences), so it is parsed by a parser made for untrusted
// input, within fixed limits. The result is the framework's element tree,
// built the way the framework's own parser builds it: a run of text between
// two tags (comments left out) becomes one text element, kept only when it
// holds more than white space; a CDATA section becomes a text element of its
// own; whatever follows the document element is not read.
//
// What the application's writers write is read back whole, though XML 1.0
// forbids or changes it (see protectCharacters): numbered references to
// control characters and to U+FFFE and U+FFFF, carriage returns in texts,
// and an element's text of white space only.
//
// A document is refused (no element) when it is not well formed, holds a
// document type declaration or a processing instruction (the application
// writes neither), is not UTF-8, or breaks one of the limits.
struct XmlReadLimits
{
    // Far above every document the application writes (the largest, a
    // preset index of hundreds of presets, is tens of KiB; elements nest at
    // most three deep), low enough that a hostile text costs little.
    static constexpr size_t maximumDocumentBytes = 4 * 1024 * 1024;
    static constexpr int maximumDepth = 64;
    // Elements, text elements and attributes together.
    static constexpr int maximumNodes = 100000;
};

// Whether the text holds a document type or entity declaration, which the
// application never writes.
bool holdsDocumentTypeDeclaration(const char* text, size_t size);
bool holdsDocumentTypeDeclaration(const juce::String& text);

// The document element, or null when the text is refused.
std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text);

// The same for UTF-8 bytes as they came from outside. A zero byte ends the
// text, as it ends a string.
std::unique_ptr<juce::XmlElement> parseXmlSafely(const void* bytes, size_t size);

// The same for a whole file; null when it is not a regular file, cannot be
// read or is larger than the document limit.
std::unique_ptr<juce::XmlElement> parseXmlFileSafely(const juce::File& file);
} // namespace data

#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace data
{
// Every XML text the application reads comes from outside (files, the
// clipboard, instrument-independent preferences). The framework's parser
// does not terminate on nested entity definitions, and the application never
// writes a document type declaration, so any text holding one is refused
// before it reaches the parser.
bool holdsDocumentTypeDeclaration(const juce::String& text);

// The document element, or null when the text is refused or not well formed.
std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text);

// The same for a whole file; null when it cannot be read.
std::unique_ptr<juce::XmlElement> parseXmlFileSafely(const juce::File& file);
} // namespace data

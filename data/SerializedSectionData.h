#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <vector>

#include "data/SerializedData.h"

namespace data
{
// Builds a container: a top header reserved on construction, sections
// appended one after another, the top header filled in by finish().
class SerializedSectionDataWriter
{
public:
    explicit SerializedSectionDataWriter(SerializedData& target);
    virtual ~SerializedSectionDataWriter() = default;

    void addSection(const std::string& identifier, const juce::MemoryBlock& data);
    void finish(const std::string& identifier);

private:
    std::unique_ptr<juce::MemoryOutputStream> stream;
    juce::int64 topHeaderPosition = 0;
    uint32_t count = 0;
    uint32_t totalLength = 0;
};

// Reads a container into its top identifier and its list of sections.
class SerializedSectionDataReader
{
public:
    struct Section
    {
        std::string identifier;
        int16_t reserved16[3] = { 0, 0, 0 };
        juce::MemoryBlock data;
    };

    explicit SerializedSectionDataReader(const SerializedData& source);
    virtual ~SerializedSectionDataReader() = default;

    // False as soon as a header cannot be read or a section's data is
    // shorter than its stated payload length.
    bool read();

    const std::string& getIdentifier() const noexcept { return identifier; }
    const std::vector<Section>& getSections() const noexcept { return sections; }

    // The sections, for a caller that takes their data over instead of
    // copying it (nested containers).
    std::vector<Section>& getSections() noexcept { return sections; }

private:
    juce::MemoryInputStream stream;
    std::string identifier;
    int16_t reserved16[3] = { 0, 0, 0 };
    std::vector<Section> sections;
};

// Turns an information document (see x58316_data::ProgramInformation::
// createXmlDocument) into the text an information section carries: the
// document's UTF-8 bytes followed by one zero byte.
juce::MemoryBlock informationSectionFromDocument(juce::MemoryBlock document);

// The same for an element at hand, written by the framework's XML writer.
juce::MemoryBlock informationSectionFromXml(const juce::XmlElement& element);

// Parses an information section back into an element; null when it holds no
// well-formed document.
std::unique_ptr<juce::XmlElement> xmlFromInformationSection(const juce::MemoryBlock& section);

// Copies section data into a fixed-size target: shorter data fills the start
// and zeroes the rest, longer data is cut.
void copySectionDataInto(const juce::MemoryBlock& section, void* target, size_t targetSize);
} // namespace data

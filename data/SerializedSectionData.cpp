/*
 * Builds and reads the chunked container. The writer reserves a top header, appends each section
 * as a header plus its bytes while summing count and length, and finish() fills the top header in.
 * The reader walks one header and payload per counted section, checking each length against the
 * bytes left. The helpers move XML into zero-ended information sections and back.
 */
#include "data/SerializedSectionData.h"

#include "data/SafeXmlParser.h"
#include "data/SerializedDataHeader.h"

#include <cstring>
#include <limits>

namespace data
{
SerializedSectionDataWriter::SerializedSectionDataWriter(SerializedData& target)
    : stream(std::make_unique<juce::MemoryOutputStream>(target.getBlock(), true))
{
    // The stream appends, so the top header starts where the block's earlier content ends, not
    // necessarily at zero.
    topHeaderPosition = stream->getPosition();
    uint8_t reserved[SerializedDataHeaderLayout::headerLength];
    std::memset(reserved, 0xff, sizeof(reserved));
    // These are placeholder bytes until finish(). Read as a header, their length field gives
    // 0xffff, not 32, so an unfinished container is refused.
    stream->write(reserved, sizeof(reserved));
}

void SerializedSectionDataWriter::addSection(const std::string& sectionIdentifier, const juce::MemoryBlock& data)
{
    SerializedDataHeaderWriter header(*stream);
    header.identifier = sectionIdentifier;
    header.count = 1;
    header.payloadLength = (uint32_t) data.getSize();
    header.write();
    stream->write(data.getData(), data.getSize());

    ++count;
    // The top payload length counts each section header plus its data, so a 10-byte section adds
    // 42.
    totalLength += (uint32_t) (SerializedDataHeaderLayout::headerLength + data.getSize());
}

void SerializedSectionDataWriter::finish(const std::string& topIdentifier)
{
    // The top header is written back in place, then the stream returns to the end so later appends
    // do not land over the sections.
    const auto end = stream->getPosition();
    stream->setPosition(topHeaderPosition);

    SerializedDataHeaderWriter header(*stream);
    header.identifier = topIdentifier;
    header.count = count;
    header.payloadLength = totalLength;
    header.write();

    stream->setPosition(end);
    stream->flush();
}

SerializedSectionDataReader::SerializedSectionDataReader(const SerializedData& source)
    : stream(source.getData(), source.getSize(), false)
{
}

bool SerializedSectionDataReader::read()
{
    // Cleared and rewound so read() can be repeated. When it fails, the sections read before the
    // failure stay in the list.
    sections.clear();
    stream.setPosition(0);

    SerializedDataHeaderReader top(stream);
    if (top.read() != 0)
        return false;

    identifier = top.identifier;
    std::copy(std::begin(top.reserved16), std::end(top.reserved16), std::begin(reserved16));

    const auto* bytes = static_cast<const char*>(stream.getData());
    const auto totalSize = (juce::int64) stream.getDataSize();

    // Every count and length comes from the data: positions are 64-bit and
    // every length is compared with what is left before anything is reserved
    // or copied. Each section takes at least its 32 header bytes, so a false
    // count ends at the end of the data.
    for (uint32_t index = 0; index < top.count; ++index)
    {
        const auto sectionStart = stream.getPosition();

        SerializedDataHeaderReader header(stream);
        if (header.read() != 0)
            return false;

        const auto dataStart = stream.getPosition();
        // Positions are 64-bit, so this cannot wrap. With 100 bytes in all and data at 64, a
        // stated length of 40 exceeds the 36 left.
        if ((juce::int64) header.payloadLength > totalSize - dataStart)
            return false;

        Section section;
        section.identifier = header.identifier;
        std::copy(std::begin(header.reserved16), std::end(header.reserved16), std::begin(section.reserved16));
        section.data.replaceAll(bytes + dataStart, header.payloadLength);
        sections.push_back(std::move(section));

        stream.setPosition(sectionStart + SerializedDataHeaderLayout::headerLength + (juce::int64) header.payloadLength);
    }

    stream.setPosition(std::min(totalSize, (juce::int64) SerializedDataHeaderLayout::headerLength
                                                + (juce::int64) top.payloadLength));
    return true;
}

juce::MemoryBlock informationSectionFromDocument(juce::MemoryBlock document)
{
    const char terminator = 0;
    document.append(&terminator, 1);
    return document;
}

juce::MemoryBlock informationSectionFromXml(const juce::XmlElement& element)
{
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    format.customEncoding = "UTF-8";

    juce::MemoryOutputStream out;
    element.writeTo(out, format);
    return informationSectionFromDocument(out.getMemoryBlock());
}

std::unique_ptr<juce::XmlElement> xmlFromInformationSection(const juce::MemoryBlock& section)
{
    const auto* bytes = static_cast<const char*>(section.getData());
    // The text runs to the first zero byte, or the whole section when there is none. A length
    // beyond int range cannot be handed to fromUTF8.
    const auto length = (size_t) (std::find(bytes, bytes + section.getSize(), '\0') - bytes);
    if (length > (size_t) std::numeric_limits<int>::max())
        return nullptr;
    return parseXmlSafely(juce::String::fromUTF8(bytes, (int) length));
}

void copySectionDataInto(const juce::MemoryBlock& section, void* target, size_t targetSize)
{
    const auto copied = std::min(section.getSize(), targetSize);
    // Zeroing comes first, so 5 bytes into an 8-byte target leave bytes 5-7 zero, while 12 bytes
    // fill only 8.
    std::memset(target, 0, targetSize);
    if (copied > 0)
        std::memcpy(target, section.getData(), copied);
}
} // namespace data

#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>

#include "data/Data.h"
#include "data/InitialProgramImage.h"
#include "data/ProgramInformation.h"
#include "data/SerializableData.h"

namespace x58316_data
{
// One program: the 448-byte image exactly as the instrument's program dump
// carries it, its descriptive texts and the MD5 of the image.
//
// Code that writes image bytes directly must call updateHash() afterwards, so
// the hash always describes the current image.
class ProgramData : public data::Data, public data::SerializableData
{
public:
    static constexpr int imageSize = programImageSize;
    static constexpr int nameOffset = 4;
    static constexpr int nameLength = 12;
    static constexpr int scaleSetOffset = 38;

    ProgramData();
    ProgramData(const ProgramData&) = default;
    ProgramData& operator=(const ProgramData&) = default;
    ~ProgramData() override = default;

    // The name up to its first zero byte; a byte of 0x80 or more ends it too.
    std::string getProgramName() const;

    // Writes the name left-aligned, cut or space-padded to 12 bytes.
    void setProgramName(const std::string& name);

    void updateHash();

    data::SerializedData serialize() const override;
    bool deserialize(const data::SerializedData& serialized) override;

    uint8_t image[imageSize];
    ProgramInformation information;
    juce::String hash;
};

// The program shown when nothing is selected; never written to.
extern const ProgramData defaultProgramData;
} // namespace x58316_data

/*
 * Reads a library archive through ZipLibraryFileReader and, only once that read succeeds, fills
 * the target's fixed program, user-scale and user-octave slots.
 */
#include "file/LibraryFileReader.h"

#include "file/ZipLibraryFileReader.h"

namespace x58316_file
{
namespace
{
// Slot i takes item i of the file, or a fresh value when the file has fewer.
template <typename Value, typename Item, typename Get>
void fill(int numSlots, const std::vector<Item>& items, Get&& slot)
{
    // Items beyond numSlots are ignored. Value cannot be deduced from the arguments, so each call
    // names it.
    for (int i = 0; i < numSlots; ++i)
        slot(i) = i < (int) items.size() ? items[(size_t) i].data : Value();
}
} // namespace

file::ReadError LibraryFileReader::read(const juce::File& file)
{
    ZipLibraryFileReader reader(file);
    const auto result = reader.readFromFile();
    // This returns before any slot is touched, so a failed read leaves the target as it was.
    if (result != file::ReadError::noError)
        return result;

    using x58316_data::LibraryData;
    fill<x58316_data::ProgramData>(LibraryData::numPrograms, reader.getPrograms(),
                                   [&](int i) -> auto& { return target.getProgramData(i); });
    fill<x58316_data::TuneScaleData>(LibraryData::numTuneScales, reader.getTuneScales(),
                                     [&](int i) -> auto& { return target.getTuneScaleData(i); });
    fill<x58316_data::TuneOctData>(LibraryData::numTuneOcts, reader.getTuneOcts(),
                                   [&](int i) -> auto& { return target.getTuneOctData(i); });
    return file::ReadError::noError;
}
} // namespace x58316_file

#pragma once

#include <memory>

#include "data/LibraryData.h"

namespace benchlibrary
{
// A library as a user keeps it: every program named, changed and described,
// every user scale and user octave tuned. The file benchmarks and the
// save-and-load process use the same one.
std::unique_ptr<x58316_data::LibraryData> makeLibrary();
} // namespace benchlibrary

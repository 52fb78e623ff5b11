#pragma once

#include <cstddef>

// Counts the heap memory of the whole benchmark process: every allocation
// through malloc and its relatives (so also operator new, the framework's
// memory blocks and zlib) is seen. Benchmarks use it to report how much
// memory an operation needed at its peak, and how much it left behind.
namespace allocationmeter
{
// Starts a new measurement at the memory currently in use.
void startMeasuring();

// The most memory in use since startMeasuring(), above what was in use then.
size_t peakBytesSinceStart();

// The memory in use now.
size_t bytesInUse();
} // namespace allocationmeter

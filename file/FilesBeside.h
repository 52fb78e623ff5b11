#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

#include <string>

// The files a save makes beside its target, by names relative to the
// target's open folder, and the writing both ways of saving share.
namespace file::saving
{
// Creates a new hidden file in the folder under a short name of its own
// (never one derived from the target's, which could exceed the system's
// limit for a name where the target's does not), never taking the place of
// anything and never through a link: the descriptor, open for writing, or
// -1 when none can be made.
int createHiddenFile(int folder, mode_t mode, std::string& name);

// Writes every byte at the offset, going on after short writes; false at
// the first refusal (a full disk, a file size limit).
bool writeAllAt(int fd, const void* data, size_t size, off_t offset);

// Writes the bytes from the start of the open file and syncs them: only
// bytes on the disk may take the place of the previous ones.
bool writeAllAndSync(int fd, const juce::MemoryBlock& bytes);
} // namespace file::saving

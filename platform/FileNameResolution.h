#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace platform
{
// A file name from outside (a command line, a file chooser, a drop, a
// stored path, the environment) resolved the way the system resolves it
// when it opens it, so that reading, the window title and writing all use
// one file. The folders on the way are resolved as the kernel walks them: a
// linked folder followed by "..", ".", "//" mean what they mean to the
// kernel. The last component stays as it stands, so a link named there is
// still that link (a save replaces the file it leads to, as the kernel
// writes through it).
//
// A name that ends with "/", "." or ".." names a folder and is resolved
// whole; that folder must exist. Folders at the end of the way that do not
// exist yet are kept as written, without "." and doubled "/", as the system
// will create and then find them; ".." after a missing folder is refused, as
// the system could not pass it.
//
// A link on the way is followed only where mayFollowLink allows it.
//
// The result is absolute and holds no ".", ".." or empty component, so
// juce::File keeps it exactly. Nothing for a name that is not absolute, not
// strictly well-formed UTF-8 (or holds a NUL), whose folders cannot be
// resolved for any reason other than not existing yet, or whose resolved
// form is not well-formed UTF-8: such a name is refused, never changed into
// another name.
std::optional<juce::File> resolveFileName(const char* bytes, size_t size);
std::optional<juce::File> resolveFileName(const juce::String& name);

// Whether the link at this path (its folder part resolved) may be followed:
// the system's protected-links rule, applied whatever the kernel is set to.
// A link in a sticky folder that everybody may write to (/tmp) is followed
// only when it belongs to this process's user or to the folder's owner, as
// anybody can put a link there. True for anything that is no link.
bool mayFollowLink(const juce::File& link);

// The file at the end of a chain of symbolic links, as a save writes it (the
// file itself when it is none; it need not exist), each step resolved as the
// system resolves it (a relative link from its own folder). Nothing for a
// name resolveFileName refuses, a loop or a chain too long, a link whose
// target is not well-formed UTF-8 (it cannot be followed faithfully), and a
// link mayFollowLink forbids following (another user's link in /tmp).
std::optional<juce::File> fileLinksLeadTo(const juce::File& start);
} // namespace platform

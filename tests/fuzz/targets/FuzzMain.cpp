// A libFuzzer target for one reader; SZO_FUZZ_TARGET names it (see
// fuzz/FuzzTargets.h). Built only with -DSZO_BUILD_FUZZERS=ON and clang.
#include <cstdlib>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The preferences and the preset store go into a folder of their own,
    // never the user's.
    char pattern[] = "/tmp/szo-fuzz-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr)
        std::abort();
    const juce::String home(folder);
    setenv("HOME", home.toRawUTF8(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").toRawUTF8(), 1);
    fuzztargets::setScratchFolder(juce::File(home).getChildFile("scratch"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto* target = fuzztargets::findTarget(SZO_FUZZ_TARGET);
    if (target == nullptr || !target->entryPoint(data, size))
        std::abort();
    return 0;
}

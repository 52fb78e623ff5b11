#include <chrono>
#include <cstdio>

#include "BenchLibrary.h"
#include "file/LibraryFileReader.h"
#include "file/LibraryFileWriter.h"

// One save and one load of a library, as a process of its own: what a user
// pays for saving the document and opening it again, start-up included. The
// file benchmark starts it beside Python's zipfile doing the same. Prints the
// seconds the work took without the process's start-up and exit.
//
// Usage: szo_library_save_and_load <target file>
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <target file>\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const juce::File target(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));

    const auto library = benchlibrary::makeLibrary();
    const auto written = x58316_file::LibraryFileWriter(*library).write(target);
    if (written != file::WriteError::noError)
    {
        std::fprintf(stderr, "writing failed: %d\n", (int) written);
        return 1;
    }

    auto loaded = std::make_unique<x58316_data::LibraryData>();
    const auto read = x58316_file::LibraryFileReader(*loaded).read(target);
    if (read != file::ReadError::noError)
    {
        std::fprintf(stderr, "reading failed: %d\n", (int) read);
        return 1;
    }
    if (loaded->getProgramData(99).hash != library->getProgramData(99).hash)
        return 1;

    std::printf("%.9f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}

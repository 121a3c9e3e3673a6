// libFuzzer harness of the exclusion-mask matcher. The input is a mask text, a newline, and a
// path (any bytes). Matching must end (no crash, no hang) and the byte screen that runs over
// every path of a task must answer exactly as the full match does.
#include "engine/ExclusionMasks.h"
#include "engine/ExclusionTest.h"
#include "base/PathBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string maskText = input.substr(0, split);
    const std::string path = split == std::string::npos ? std::string("/") : input.substr(split + 1);

    const engine::ExclusionMasks masks(PathFromBytes(maskText));
    engine::ExclusionTest screen(masks);
    const bool screened = screen.Excludes(path);
    const bool matched = masks.Excludes(PathFromBytes(path));
    if (screened != matched)
        std::abort();
    // The test object is reused across a task's paths: a second answer must not differ.
    if (screen.Excludes(path) != screened)
        std::abort();
    return 0;
}

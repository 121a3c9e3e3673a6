// The counts of one task's mirroring, shown in its summary.
#pragma once

#include <cstdint>

namespace engine {

struct RunCounters {
    std::int32_t copied = 0;
    std::int32_t deleted = 0;
    std::int32_t errors = 0;
};

}  // namespace engine

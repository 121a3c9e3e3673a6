// How far a step of a run got.
#pragma once

namespace engine {

enum class Outcome {
    Done,       // the step ran to its end (errors on the way are reported and counted)
    Cancelled,  // the run was cancelled: the step stopped early
};

}  // namespace engine

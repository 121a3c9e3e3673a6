// How a long file operation asks whether to stop.
#pragma once

#include <functional>

// Asked between the chunks of a copy; true stops it with ECANCELED. Empty: never cancelled.
using CancelCheck = std::function<bool()>;

// The time that passes, for whoever tells the user how long work takes (a progress line).
#pragma once

#include <cstdint>

// Milliseconds on a clock that only moves forward (its start is of no meaning).
uint64_t monotonic_milliseconds();

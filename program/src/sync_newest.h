#pragma once
// Which of two copies of a file the synchronization keeps: the newest wins.
#include <cstdint>

namespace mirvalt {

// A copy is older than another when its last-write time (UTC, 100-ns units) is earlier,
// counted in whole seconds.
inline bool Older(int64_t a, int64_t b) { return a / 10000000 < b / 10000000; }

}  // namespace mirvalt

#include "sync_progress.h"

#include <cmath>
#include <cstdint>

namespace mirvalt {

int WholePercent(int64_t done, int64_t total) {
  if (total <= 0) return 0;
  // Exact where the product fits: in floating point 29 of 100 would come out as 28.
  if (done >= 0 && done <= INT64_MAX / 100) return static_cast<int>(done * 100 / total);
  double p = static_cast<double>(done) / static_cast<double>(total) * 100.0;
  return static_cast<int>(std::trunc(p));
}

std::string PercentText(int percent) { return std::to_string(percent) + " %"; }

SyncProgress::~SyncProgress() = default;

// A changed percentage is answered, an unchanged one equals last: either way the percentage.
int QuietProgress::DOPROGRESS1(int64_t, int64_t done, int64_t total, int) {
  return WholePercent(done, total);
}

int QuietProgress::DOPROGRESS2(int64_t done, int64_t total, int) {
  return WholePercent(done, total);
}

}  // namespace mirvalt

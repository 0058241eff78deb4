/*
 * Start and Stop change the state; RunSeconds and Display only read it, adding the open run to the
 * banked seconds, so a display can be taken at any moment without stopping the watch.
 */
#include "controls/timer/stopwatch.h"

#include <cmath>
#include <cstdio>

#include "rt/numbers.h"

namespace qx::timer {

bool Stopwatch::Start(double now) {
  if (running_) return false;
  running_ = true;
  start_ = now;
  return true;
}

bool Stopwatch::Stop(double now) {
  if (!running_) return false;
  // Fractions are dropped per run rather than in total: two runs of 1.5 s bank 2 seconds, not 3.
  elapsed_ += static_cast<int64_t>(std::trunc(RunSeconds(now)));
  running_ = false;
  return true;
}

void Stopwatch::Reset() {
  running_ = false;
  start_ = 0;
  elapsed_ = 0;
}

double Stopwatch::RunSeconds(double now) const {
  if (!running_) return 0;
  const double r = now - start_;
  return r > 0 ? r : 0;
}

rt::Value Stopwatch::Display(long style, double now, double secondsOfDay) const {
  const double r = RunSeconds(now);
  const int64_t whole = elapsed_ + static_cast<int64_t>(std::trunc(r));
  switch (style) {
    case 0: return rt::Value(TimeOfDay(secondsOfDay));
    case 1: return rt::Value(whole);
    case 2: return rt::Value(whole / 60);
    // Unlike styles 1 and 2, the open run keeps its fraction here: 90 banked plus 15.5 running
    // gives 105.5 / 60 = 1.758…, shown as 1.76.
    case 3: return rt::Value(rt::Round((static_cast<double>(elapsed_) + r) / 60, 2));
    default: return rt::Value();
  }
}

std::string TimeOfDay(double secondsOfDay) {
  long s = static_cast<long>(std::floor(secondsOfDay));
  if (s < 0) s = 0;
  // A negative count shows as 00:00:00, and a day's overflow wraps: 90061.5 floors to 90061, wraps
  // to 3661 and shows as 01:01:01.
  s %= 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

}  // namespace qx::timer

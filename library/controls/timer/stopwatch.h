#pragma once
// The stopwatch of the timer edit, without any window: runs from Start to Stop, banks the
// whole seconds of finished runs, and gives the display of each style. It measures with a
// monotonic clock (seconds since any fixed moment) that the caller hands in, so a change of
// the clock of the day never makes it jump; the time of day is only shown.
#include <cstdint>
#include <string>

#include "rt/value.h"

namespace qx::timer {

class Stopwatch {
 public:
  // Starts a run unless one is running; answers TRUE when it started one.
  bool Start(double now);
  // Ends the run and banks its whole seconds (truncated); answers TRUE when one was running.
  bool Stop(double now);
  void Reset();
  bool Running() const { return running_; }
  // Seconds of the current run, with fractions; 0 when stopped.
  double RunSeconds(double now) const;
  // Whole seconds of the finished runs.
  int64_t Elapsed() const { return elapsed_; }

  // The display of a style: 0 the time of day (seconds since midnight given), 1 whole seconds,
  // 2 whole minutes, 3 minutes with hundredths; NIL for any other style (nothing changes).
  rt::Value Display(long style, double now, double secondsOfDay) const;

 private:
  bool running_ = false;
  double start_ = 0;
  int64_t elapsed_ = 0;
};

// "hh:mm:ss" of seconds since midnight.
std::string TimeOfDay(double secondsOfDay);

}  // namespace qx::timer

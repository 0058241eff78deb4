#pragma once
// TimerSLE: shows the time of day or a running stopwatch, refreshed by a window timer of the
// edit. Styles: 0 the time of day "hh:mm:ss", 1 whole seconds (the default), 2 whole minutes,
// 3 minutes with hundredths. Durations are measured with a monotonic clock, so a change of the
// clock of the day never makes the stopwatch jump; whole seconds are truncated.
#include <memory>

#include "quarnex/rightsle.h"

namespace qx::timer {
class Stopwatch;
}

class QX_API TimerSLE : public rightSle {
 public:
  TimerSLE();
  ~TimerSLE() override;
  const char* ClassName() const override { return "TIMERSLE"; }

  // Starts the timer (and a run) unless it runs; a second Start keeps the first start.
  void Start();
  // Stops it and banks the whole seconds of the run.
  void Stop();
  // Stops it, clears the counts, shows 0.
  void Reset();
  // One tick: the display of the style.
  virtual void sleTimer();
  // Assigns; each answers the value. A new interval takes effect at the next Start.
  long Style(long style);
  long Interval(long milliseconds);
  bool Running() const { return nTimerId != 0; }

  long Dispatch(gui::Event& e) override;
  void Destroy() override;

 protected:
  void Detached() override;

  UINT_PTR nTimerId = 0;   // the window timer while running, 0 when stopped
  long nElapsed = 0;       // whole seconds of finished runs
  float nStartSeconds = 0;  // seconds since midnight at the last Start
  long nStyle = 1;
  long nInterval = 500;

 private:
  std::unique_ptr<qx::timer::Stopwatch> watch_;
};

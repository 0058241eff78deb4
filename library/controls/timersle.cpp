// TimerSLE: an edit that shows the time of day or a running stopwatch.
#include "quarnex/timersle.h"

#include "controls/timer/stopwatch.h"
#include "quarnex/pickerseams.h"
#include "rt/seams.h"

namespace {

// The edit's one window timer.
constexpr UINT_PTR kTimer = 1;

}  // namespace

TimerSLE::TimerSLE() : watch_(std::make_unique<qx::timer::Stopwatch>()) {}
TimerSLE::~TimerSLE() = default;

void TimerSLE::Start() {
  // nTimerId serves as the running flag, so a second Start while the window timer runs does
  // nothing.
  if (nTimerId != 0) return;
  nTimerId = Handle() ? SetTimer(Handle(), kTimer, static_cast<UINT>(nInterval), nullptr) : 0;
  nStartSeconds = static_cast<float>(rt::seams::Now().seconds);
  // Without a window nTimerId stays 0, so the stopwatch is not started and a later Stop returns at
  // once.
  if (nTimerId != 0) watch_->Start(qx::seams::Ticks());
  Timer();
}

void TimerSLE::Stop() {
  if (nTimerId == 0) return;
  if (Handle()) KillTimer(Handle(), kTimer);
  nTimerId = 0;
  watch_->Stop(qx::seams::Ticks());
  // nElapsed mirrors the stopwatch's banked whole seconds after each stop.
  nElapsed = static_cast<long>(watch_->Elapsed());
}

void TimerSLE::Reset() {
  // Stopping first kills the window timer, so no WM_TIMER can redraw the old count after the value
  // is set to 0.
  Stop();
  nStartSeconds = 0;
  watch_->Reset();
  nElapsed = 0;
  SetValue(rt::Value(0));
}

void TimerSLE::sleTimer() {
  rt::Value v = watch_->Display(nStyle, qx::seams::Ticks(), rt::seams::Now().seconds);
  // A style outside 0 to 3 gives NIL, and then the text is left as it was.
  if (!v.IsNil()) SetValue(v);
}

long TimerSLE::Style(long style) { return nStyle = style; }
long TimerSLE::Interval(long milliseconds) { return nInterval = milliseconds; }

long TimerSLE::Dispatch(gui::Event& e) {
  if (e.message == WM_TIMER) sleTimer();
  return rightSle::Dispatch(e);
}

void TimerSLE::Destroy() {
  // The id is cleared even without a window, so a later Start can set a new timer.
  if (nTimerId != 0 && Handle()) KillTimer(Handle(), kTimer);
  nTimerId = 0;
  rightSle::Destroy();
}

void TimerSLE::Detached() {
  // The window's timers went with it.
  nTimerId = 0;
  rightSle::Detached();
}

#include "quarnex/pickerseams.h"

#include <windows.h>

#include <utility>

#include "quarnex/dlgzarncalendar.h"
#include "quarnex/popupcalc.h"
#include "quarnex/rightsle.h"

namespace qx::seams {
namespace {

CalcPickerHook& CalcHook() {
  static auto* h = new CalcPickerHook;
  return *h;
}
CalendarPickerHook& CalendarHook() {
  static auto* h = new CalendarPickerHook;
  return *h;
}
TicksHook& TickHook() {
  static auto* h = new TicksHook;
  return *h;
}

std::string RealCalc(rightSle& edit, const std::string& start) {
  auto calc = std::make_shared<PopUpCalc>();
  if (!calc->Init(edit.Owner().get(), rt::Value(start))) return {};
  edit.SetOrigin(*calc);
  calc->Show();
  return calc->SEXPORT;
}

rt::Date RealCalendar(rightSle& edit) {
  auto dialog = std::make_shared<dlgZarnCalendar>();
  auto self = std::static_pointer_cast<rightSle>(edit.shared_from_this());
  if (!dialog->Init(edit.Owner().get(), self)) return {};
  // The dialog has placed itself; the edit's placement keeps it on the desktop.
  edit.SetOrigin(*dialog);
  dialog->Show();
  return dialog->DSELECTED;
}

}  // namespace

CalcPickerHook SetCalcPicker(CalcPickerHook h) {
  std::swap(CalcHook(), h);
  return h;
}
std::string CalcPicker(rightSle& edit, const std::string& start) {
  return CalcHook() ? CalcHook()(edit, start) : RealCalc(edit, start);
}

CalendarPickerHook SetCalendarPicker(CalendarPickerHook h) {
  std::swap(CalendarHook(), h);
  return h;
}
rt::Date CalendarPicker(rightSle& edit) {
  return CalendarHook() ? CalendarHook()(edit) : RealCalendar(edit);
}

TicksHook SetTicks(TicksHook h) {
  std::swap(TickHook(), h);
  return h;
}
double Ticks() {
  if (TickHook()) return TickHook()();
  return static_cast<double>(GetTickCount64()) / 1000.0;
}

}  // namespace qx::seams

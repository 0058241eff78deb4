/*
 * Opens the pop-up calculator and calendar for an edit, and reads the clock, each through a seam.
 * A hook set on the seam answers instead; otherwise the real modal dialog runs or the system tick
 * count is read. Each seam is a function-local static made on first use and never destroyed.
 */
#include "quarnex/pickerseams.h"

#include <windows.h>

#include <utility>

#include "quarnex/dlgzarncalendar.h"
#include "quarnex/popupcalc.h"
#include "quarnex/rightsle.h"

namespace qx::seams {
namespace {

std::string RealCalc(rightSle& edit, const std::string& start) {
  auto calc = std::make_shared<PopUpCalc>();
  // An empty string means no result; the edit's ShowCalc changes nothing when the result is empty.
  if (!calc->Init(edit.Owner().get(), rt::Value(start))) return {};
  edit.SetOrigin(*calc);
  calc->Show();
  return calc->SEXPORT;
}

rt::Date RealCalendar(rightSle& edit) {
  auto dialog = std::make_shared<dlgZarnCalendar>();
  auto self = std::static_pointer_cast<rightSle>(edit.shared_from_this());
  // A default Date when the dialog cannot be made; the edit changes nothing when the date is
  // empty.
  if (!dialog->Init(edit.Owner().get(), self)) return {};
  // The dialog has placed itself; the edit's placement keeps it on the desktop.
  edit.SetOrigin(*dialog);
  dialog->Show();
  return dialog->DSELECTED;
}

}  // namespace

rt::Seam<CalcPickerHook>& CalcPickerSeam() {
  static auto* s = new rt::Seam<CalcPickerHook>;
  return *s;
}
std::string CalcPicker(rightSle& edit, const std::string& start) {
  if (auto h = CalcPickerSeam().Get()) return h(edit, start);
  return RealCalc(edit, start);
}

rt::Seam<CalendarPickerHook>& CalendarPickerSeam() {
  static auto* s = new rt::Seam<CalendarPickerHook>;
  return *s;
}
rt::Date CalendarPicker(rightSle& edit) {
  if (auto h = CalendarPickerSeam().Get()) return h(edit);
  return RealCalendar(edit);
}

rt::Seam<TicksHook>& TicksSeam() {
  static auto* s = new rt::Seam<TicksHook>;
  return *s;
}
double Ticks() {
  if (auto h = TicksSeam().Get()) return h();
  // Milliseconds since start-up, given as seconds: 1500 ms gives 1.5.
  return static_cast<double>(GetTickCount64()) / 1000.0;
}

}  // namespace qx::seams

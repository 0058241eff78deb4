#pragma once
// Test seams of the pickers that the entry controls open: the pop-up calculator, the calendar
// dialog and the monotonic clock of the stopwatch edit. Without an installed hook, the real
// picker or clock.
#include <functional>
#include <string>

#include "quarnex/api.h"
#include "rt/seam.h"
#include "rt/value.h"

class rightSle;

namespace qx::seams {

// The pop-up calculator opened beside `edit` with the start text; answers what it hands back
// (its SEXPORT): a result text, or "" when the user left without one.
using CalcPickerHook = std::function<std::string(rightSle& edit, const std::string& start)>;
QX_API rt::Seam<CalcPickerHook>& CalcPickerSeam();
QX_API std::string CalcPicker(rightSle& edit, const std::string& start);

// The calendar dialog opened beside `edit`; answers the chosen date (its DSELECTED), or the
// empty date when nothing was chosen.
using CalendarPickerHook = std::function<rt::Date(rightSle& edit)>;
QX_API rt::Seam<CalendarPickerHook>& CalendarPickerSeam();
QX_API rt::Date CalendarPicker(rightSle& edit);

// Seconds from a fixed moment, never going back (the system's tick count).
using TicksHook = std::function<double()>;
QX_API rt::Seam<TicksHook>& TicksSeam();
QX_API double Ticks();

}  // namespace qx::seams

// dlgZarnCalendar: the modal calendar dialog that a date edit opens under itself.
#include "quarnex/dlgzarncalendar.h"

#include "controls/calendar/month.h"
#include "controls_ids.h"
#include "gui/binding.h"
#include "gui/module.h"
#include "rt/dates.h"

// --- _dlgZarnCalendar ---

_dlgZarnCalendar::_dlgZarnCalendar() : oCalendar(std::make_shared<ZarnCalendar>()) {}
_dlgZarnCalendar::~_dlgZarnCalendar() = default;

bool _dlgZarnCalendar::Init(gui::Window* parent, const std::shared_ptr<rightSle>& edit) {
  PreInit();
  // The template names the calendar's class, which must exist before the dialog is built.
  if (!ZarnCalendar::RegisterCalendarClass() ||
      !DialogWindow::Init(parent, gui::ThisModule(), "_DLGZARNCALENDAR", true))
    return false;
  if (!gui::BindControls(*this, {{*oCalendar, IDC_ZARNCALENDAR, "CALENDAR"}})) return false;
  // The title shown is not the template's, which the hyperlabel keeps.
  SetCaption("Календарь");
  SetHyperLabel(gui::HyperLabel("_dlgZarnCalendar", "Calendar"));
  PostInit(parent, edit);
  return true;
}

// --- dlgZarnCalendar ---

dlgZarnCalendar::dlgZarnCalendar() = default;
dlgZarnCalendar::~dlgZarnCalendar() = default;

void dlgZarnCalendar::PostInit(gui::Window*, const std::shared_ptr<rightSle>& edit) {
  ODATESLE = edit;
  rt::Date d;
  if (edit) {
    d = rt::CToD(edit->TextValue());
    // Under the edit on the screen: the top edge on the edit's bottom edge, the left edge at
    // the edit's left end, or at its right end when the edit does not align calendars left.
    RECT r{};
    if (edit->Handle() && GetWindowRect(edit->Handle(), &r)) {
      const int x = edit->LALIGNCALENDARLEFT ? r.left : r.right;
      SetWindowPos(Handle(), nullptr, x, r.bottom, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  oCalendar->CurrentDate(d.empty() ? rt::Today() : d);
  // 99 (not chosen yet) keeps the calendar's own, the locale's.
  if (edit && edit->FirstDayoftheweek >= 1 && edit->FirstDayoftheweek <= 7)
    oCalendar->FirstDayoftheweek(edit->FirstDayoftheweek);
}

// DateSle: the ready-made date edit, with its calendar button.
#include "quarnex/datesle.h"

#include "controls/calendar/month.h"
#include "gui/edit.h"
#include "quarnex/contextmenus.h"
#include "rt/classes.h"
#include "rt/dates.h"
#include "rt/seams.h"

namespace {

rt::ClassRegistration registration("DateSle", [] { return std::make_shared<DateSle>(); });

}  // namespace

DateSle::DateSle() = default;
DateSle::~DateSle() = default;

bool DateSle::Attached() {
  if (!rightSle::Attached()) return false;
  // The calendar button at the right end, the edit narrowed to make room for it.
  if (!AddPickerButton(PickerButton::Date)) return false;
  SetFieldSpec(gui::FieldSpec('D'));
  SetValue(rt::Value(rt::Date{}));
  FirstDayoftheweek = qx::calendar::FirstDayFromLocale(rt::seams::FirstDayOfWeek());
  auto menu = std::make_shared<ZarnDateSleContextMenu>();
  if (menu->Init()) SetContextMenu(menu);
  showpb();
  return true;
}

long DateSle::Dispatch(gui::Event& e) {
  if (e.message == WM_KEYUP && (e.wParam == VK_SPACE || e.wParam == VK_F4) && !ReadOnly()) {
    if (e.wParam == VK_SPACE) {
      SetValue(rt::Value(rt::Today()));
    } else {
      ShowCalendar();
    }
    SetEventReturnValue(0);
    return 1;
  }
  return rightSle::Dispatch(e);
}

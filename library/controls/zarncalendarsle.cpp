// ZarnCalendarSLE: the month calendar's in-place year edit.
#include "quarnex/zarncalendarsle.h"

ZarnCalendarSLE::ZarnCalendarSLE() = default;
ZarnCalendarSLE::~ZarnCalendarSLE() = default;

bool ZarnCalendarSLE::ProcessEnter() {
  // The calendar applies the year when it gets the focus.
  if (HWND owner = OwnerHandle()) ::SetFocus(owner);
  return true;
}

#pragma once
// ZarnCalendarSLE: the month calendar's in-place year edit. Enter gives the focus back to the
// calendar, which then applies the typed year and closes the edit.
#include "quarnex/api.h"
#include "quarnex/rightsle.h"

class QX_API ZarnCalendarSLE : public rightSle {
 public:
  ZarnCalendarSLE();
  ~ZarnCalendarSLE() override;
  const char* ClassName() const override { return "ZARNCALENDARSLE"; }

  bool ProcessEnter();
  bool processEnter() override { return ProcessEnter(); }
};

#pragma once
// DateSle: the ready-made date edit. A rightSle with a date field, a calendar button at its
// right end and the locale's first day of the week; Space (on release) enters today's date and
// F4 (on release) opens the calendar. A read-only DateSle is changed by neither.
#include "quarnex/api.h"
#include "quarnex/rightsle.h"

class QX_API DateSle : public rightSle {
 public:
  DateSle();
  ~DateSle() override;
  const char* ClassName() const override { return "DATESLE"; }

  long Dispatch(gui::Event& e) override;

 protected:
  bool Attached() override;
};

#pragma once
// The calendar dialog: a small modal dialog holding one month calendar. The date edit that
// opens it is given to Init; the dialog places itself under the edit and starts on the edit's
// date (or today) with the edit's first day of the week. After Show, DSELECTED holds the chosen
// date, or stays empty when the user cancelled.
//
//   auto dlg = std::make_shared<dlgZarnCalendar>();
//   if (dlg->Init(edit->Owner().get(), edit)) {
//     dlg->Show();            // modal: returns when the dialog has closed
//     if (!dlg->DSELECTED.empty()) ...
//   }
#include <memory>

#include "gui/dialog.h"
#include "quarnex/api.h"
#include "quarnex/rightsle.h"
#include "quarnex/zarncalendar.h"

// The dialog's window: the template "_DLGZARNCALENDAR" and its calendar (control 100).
class QX_API _dlgZarnCalendar : public gui::DialogWindow {
 public:
  _dlgZarnCalendar();
  ~_dlgZarnCalendar() override;
  const char* ClassName() const override { return "_DLGZARNCALENDAR"; }

  // Builds the modal dialog with `parent` as its owner (may be null), then PostInit with the
  // same two arguments. `edit` is the calling edit, or null.
  bool Init(gui::Window* parent, const std::shared_ptr<rightSle>& edit);
  virtual void PostInit(gui::Window* parent, const std::shared_ptr<rightSle>& edit) {}
  using DialogWindow::PostInit;

  const std::shared_ptr<ZarnCalendar>& Calendar() const { return oCalendar; }

 protected:
  std::shared_ptr<ZarnCalendar> oCalendar;
};

class QX_API dlgZarnCalendar : public _dlgZarnCalendar, public ZarnCalendarOwner {
 public:
  dlgZarnCalendar();
  ~dlgZarnCalendar() override;
  const char* ClassName() const override { return "DLGZARNCALENDAR"; }

  // Remembers the edit, places the dialog under it and primes the calendar.
  void PostInit(gui::Window* parent, const std::shared_ptr<rightSle>& edit) override;
  using _dlgZarnCalendar::PostInit;

  // Exported fields: DSELECTED (ZarnCalendarOwner), then the edit that opened the dialog.
  std::shared_ptr<rightSle> ODATESLE;
};

#pragma once
// ZarnCalendar: an owner-drawn one-month calendar. A header with the month and the year
// between two arrows, a weekday row and six week rows, the current date highlighted. Keys,
// clicks, the arrows, a menu of the months (a click on the month's name) and an in-place year
// edit with a spinner (a click on the year) move the current date. Enter or a double-click on a
// day hands the date to the owner's DSELECTED and asks the owner to close; Esc only asks it to
// close.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/canvas.h"
#include "gui/controls.h"
#include "gui/graphics.h"
#include "gui/spinner.h"
#include "quarnex/api.h"
#include "quarnex/zarncalendarsle.h"
#include "rt/value.h"

extern "C" {
// Month 1-12 of a command of the calendar's month menu (3001-3012); 0 for any other id.
QX_API long GetMonth(DWORD id);
// Whether (x, y) lies in the rectangle, edges included.
QX_API bool PointInSide(const RECT& r, long x, long y);
// Moves the context's current position; non-zero on success.
QX_API int MoveTo(HDC dc, long x, long y);
}

// What the calendar needs of its owner: the date that Enter or a double-click chose. The owner
// leaves it empty until then.
class QX_API ZarnCalendarOwner {
 public:
  virtual ~ZarnCalendarOwner();
  rt::Date DSELECTED;
};

class QX_API ZarnCalendar : public gui::CustomControl {
 public:
  ZarnCalendar();
  ~ZarnCalendar() override;
  const char* ClassName() const override { return "ZARNCALENDAR"; }

  // The library's window class that the calendar dialog's template names; registered by the
  // calendar's Init and by the dialog before it is built.
  static const wchar_t* WindowClassName() { return L"ZarnCalendar"; }
  static bool RegisterCalendarClass();

  // Binds control `id` of the owner's template, or makes a new calendar. Starts on today with
  // the locale's first day of the week.
  bool Init(gui::Window* owner, int id) override;
  bool Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size, DWORD style = 0,
            DWORD exStyle = 0) override;
  using CustomControl::Init;

  long CastDate2Column(rt::Date d) const;
  // The date in that cell of the shown month's layout; it may lie outside the month.
  rt::Date CastRowCol2Date(long row, long column) const;
  // Drawing into hDC (nothing without one).
  void Draw3DBox(long left, long top, long right, long bottom);
  void DrawArrows();
  void DrawDays();
  void DrawOutLine();
  void HighlightDay();
  void UnHighlightDay();
  void EditMonth();
  void EditYear();
  void MoveDays(long n);
  void MoveMonths(long n);
  void MoveYears(long n);
  void MoveFirstOfMonth();
  void MoveLastOfMonth();
  // Applies the year typed into an open year edit and closes the edit and its spinner.
  void handleYearSLE();

  long CurrentColumnNumber() const;
  long CurrentRowNumber() const;
  rt::Date CurrentDate() const;
  // Sets the current date: only the two cells change within the shown month, the whole control
  // otherwise. An empty date changes nothing.
  rt::Date CurrentDate(rt::Date d);
  DWORD FirstDayOfWeek() const;
  // A weekday 1 (Sunday) to 7 (Saturday); anything else is Monday. No repaint.
  DWORD FirstDayoftheweek(DWORD n);

  void Show(int state = gui::ShowNormal) override;
  void Expose(gui::ExposeEvent& e) override;
  void KeyDown(gui::KeyEvent& e) override;
  void MouseButtonUp(gui::MouseEvent& e) override;
  void MouseButtonDoubleClick(gui::MouseEvent& e) override;
  long Dispatch(gui::Event& e) override;

  // The whole control painted on a canvas (what a paint message draws).
  void Paint(gui::Canvas& canvas);
  // The header's hot areas, as the last painting set them (top-down client coordinates).
  const RECT& MonthArea() const { return rcMonth; }
  const RECT& YearArea() const { return rcYear; }
  const std::shared_ptr<gui::VerticalSpinner>& YearSpinner() const { return oYearSpinner; }
  int ShownYear() const { return nShownYear; }
  int ShownMonth() const { return nShownMonth; }

  // Exported fields.
  std::shared_ptr<rt::Object> BRUSH;  // for clients; the calendar never uses it
  HPEN HWHITEPEN = nullptr;
  HPEN HGREYPEN = nullptr;
  std::shared_ptr<ZarnCalendarSLE> OYEARSLE;

 protected:
  // The geometry and today's month, once the window exists.
  void Bound() override;
  const wchar_t* WindowClass() const override { return WindowClassName(); }
  HINSTANCE WindowModule() const override;
  const gui::MethodTable* Methods() const override;
  // Runs `draw` on a context fetched for the control's window (a highlight move).
  virtual void DrawOnWindow(const std::function<void(gui::Canvas&)>& draw);

  LONG nGridLeft = 0, nGridTop = 0, nGridRight = 0, nGridBottom = 0;
  LONG nGridWidth = 0, nGridHeight = 0;
  LONG nClientLeft = 0, nClientHeight = 0, nClientTop = 0, nClientWidth = 0;
  rt::Date dCurrentDate;
  LONG nHeaderHeight = 25;
  gui::Canvas* hDC = nullptr;
  RECT rcMonth{}, rcYear{};
  std::shared_ptr<gui::VerticalSpinner> oYearSpinner;
  LONG nShownYear = 0, nShownMonth = 0;
  DWORD nFirstDayOfWeek = 2;
  std::vector<std::string> aMonthNames;

 private:
  // Before either Init form: the month names and the window class.
  bool Prepare();
  // Shows a change of the current date (a qx::calendar::Change): only the old and the new
  // cell, or the whole control.
  void Apply(int change, rt::Date after);
  void Hand();  // the current date to the owner, then the owner asked to close
  void AskOwnerToClose();
  std::unique_ptr<gui::Pen> greyPen_;
};

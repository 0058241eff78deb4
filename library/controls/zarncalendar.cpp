// ZarnCalendar: the owner-drawn one-month calendar.
#include "quarnex/zarncalendar.h"

#include <cstdio>

#include "controls/calendar/month.h"
#include "controls/calendar/painter.h"
#include "gui/module.h"
#include "quarnex/dates.h"
#include "rt/codepage.h"
#include "rt/dates.h"
#include "rt/seams.h"

namespace cal = qx::calendar;

// MonthOfCommand gives 0 for an id that is not a month-menu command, which Dispatch's WM_COMMAND
// case relies on.
long GetMonth(DWORD id) { return cal::MonthOfCommand(id); }

bool PointInSide(const RECT& r, long x, long y) {
  return cal::PointInside(r, static_cast<int>(x), static_cast<int>(y));
}

int MoveTo(HDC dc, long x, long y) {
  return MoveToEx(dc, static_cast<int>(x), static_cast<int>(y), nullptr);
}

ZarnCalendarOwner::~ZarnCalendarOwner() = default;

namespace {

cal::Layout LayoutOf(LONG width, LONG height) { return cal::Layout::For(width, height); }

// The seven names come from seven consecutive dates starting on a Sunday, so weekdays[0] holds
// Sunday's name and weekdays[6] Saturday's; only the month name depends on the given date.
cal::Words WordsFor(rt::Date current) {
  cal::Words w;
  w.monthName = RusCmonth(current);
  // 20 October 1996 was a Sunday.
  const rt::Date sunday = rt::MakeDate(1996, 10, 20);
  for (int i = 0; i < 7; ++i) w.weekdays[i] = RusCDoW(rt::Value(sunday + i));
  return w;
}

}  // namespace

ZarnCalendar::ZarnCalendar() = default;
ZarnCalendar::~ZarnCalendar() = default;

bool ZarnCalendar::RegisterCalendarClass() {
  return gui::CustomControl::RegisterWindowClass(gui::ThisModule(), WindowClassName());
}

HINSTANCE ZarnCalendar::WindowModule() const { return gui::ThisModule(); }

const gui::MethodTable* ZarnCalendar::Methods() const {
  // A function-local static: built on the first call and shared by every calendar, it adds these
  // named entries to the CustomControl table.
  static const gui::MethodTable t(
      CustomControl::Methods(),
      {gui::Method("DrawArrows", &ZarnCalendar::DrawArrows),
       gui::Method("DrawDays", &ZarnCalendar::DrawDays),
       gui::Method("DrawOutLine", &ZarnCalendar::DrawOutLine),
       gui::Method("EditMonth", &ZarnCalendar::EditMonth),
       gui::Method("EditYear", &ZarnCalendar::EditYear),
       gui::Method("HighlightDay", &ZarnCalendar::HighlightDay),
       gui::Method("UnHighlightDay", &ZarnCalendar::UnHighlightDay),
       gui::Method("MoveFirstOfMonth", &ZarnCalendar::MoveFirstOfMonth),
       gui::Method("MoveLastOfMonth", &ZarnCalendar::MoveLastOfMonth),
       gui::Method("handleYearSLE", &ZarnCalendar::handleYearSLE)});
  return &t;
}

bool ZarnCalendar::Init(gui::Window* owner, int id) {
  // Prepare runs before the window is created, so the month names are filled and the class
  // registered first; if registration fails, no window is made.
  return Prepare() && CustomControl::Init(owner, id);
}

bool ZarnCalendar::Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size,
                        DWORD style, DWORD exStyle) {
  return Prepare() && CustomControl::Init(owner, id, origin, size, style, exStyle);
}

bool ZarnCalendar::Prepare() {
  // Cleared first so that a second Init does not append another twelve names.
  aMonthNames.clear();
  for (int i = 1; i <= 12; ++i) aMonthNames.push_back(RusNToCMonth(rt::Value(i)));
  return RegisterCalendarClass();
}

void ZarnCalendar::Bound() {
  // The geometry is the client area's at creation, kept for the control's life.
  const gui::Dimension client = ClientSize();
  nClientTop = 0;
  nClientLeft = 0;
  nClientWidth = client.width;
  nClientHeight = client.height;
  // MouseButtonUp compares the click's top-down y with this to tell a header click from a grid
  // click.
  nHeaderHeight = 25;
  // The stock pen needs no deleting; HGREYPEN only borrows greyPen_'s handle and is valid while
  // greyPen_ lives.
  HWHITEPEN = static_cast<HPEN>(GetStockObject(WHITE_PEN));
  greyPen_ = std::make_unique<gui::Pen>(gui::Color::FromRGB(128, 128, 128));
  HGREYPEN = greyPen_->Handle();
  // The drawing methods recompute the same Layout from nClientWidth and nClientHeight on each
  // call, so these grid fields match it only while those two sizes are unchanged.
  const cal::Layout l = LayoutOf(nClientWidth, nClientHeight);
  nGridTop = l.gridTop;
  nGridLeft = l.gridLeft;
  nGridWidth = l.gridWidth;
  nGridRight = l.gridRight;
  nGridHeight = l.gridHeight;
  nGridBottom = l.gridBottom;
  // The calendar opens on today; nShownYear and nShownMonth are refreshed by Apply on every change
  // except a highlight-only one.
  dCurrentDate = rt::Today();
  nShownYear = rt::Year(dCurrentDate);
  nShownMonth = rt::Month(dCurrentDate);
  nFirstDayOfWeek = cal::FirstDayFromLocale(rt::seams::FirstDayOfWeek());
}

long ZarnCalendar::CastDate2Column(rt::Date d) const {
  // A throwaway Month is built on each call and nothing is cached, so these answers always follow
  // dCurrentDate and nFirstDayOfWeek.
  return cal::Month(dCurrentDate, nFirstDayOfWeek).Column(d);
}

rt::Date ZarnCalendar::CastRowCol2Date(long row, long column) const {
  return cal::Month(dCurrentDate, nFirstDayOfWeek)
      .DateAt(static_cast<int>(row), static_cast<int>(column));
}

long ZarnCalendar::CurrentColumnNumber() const {
  return cal::Month(dCurrentDate, nFirstDayOfWeek).CurrentColumn();
}

long ZarnCalendar::CurrentRowNumber() const {
  return cal::Month(dCurrentDate, nFirstDayOfWeek).CurrentRow();
}

rt::Date ZarnCalendar::CurrentDate() const { return dCurrentDate; }

DWORD ZarnCalendar::FirstDayOfWeek() const { return nFirstDayOfWeek; }

DWORD ZarnCalendar::FirstDayoftheweek(DWORD n) {
  // The stored value is passed through ValidFirstDay, but the argument is what is returned, so the
  // answer can differ from FirstDayOfWeek(); nothing is redrawn here.
  nFirstDayOfWeek = cal::ValidFirstDay(static_cast<long>(n));
  return n;
}

// --- Drawing ---

void ZarnCalendar::Draw3DBox(long left, long top, long right, long bottom) {
  // Each drawing method draws only while hDC points at a canvas (set by Paint or Apply) and after
  // Bound has made the grey pen; otherwise it does nothing.
  if (!hDC || !greyPen_) return;
  const cal::Layout l = LayoutOf(nClientWidth, nClientHeight);
  const cal::Month m(dCurrentDate, nFirstDayOfWeek);
  cal::Painter(*hDC, l, m, *greyPen_).Draw3DBox(left, top, right, bottom);
}

void ZarnCalendar::DrawOutLine() {
  if (!hDC || !greyPen_) return;
  const cal::Layout l = LayoutOf(nClientWidth, nClientHeight);
  const cal::Month m(dCurrentDate, nFirstDayOfWeek);
  cal::Painter(*hDC, l, m, *greyPen_).DrawOutLine();
}

void ZarnCalendar::DrawDays() {
  if (!hDC || !greyPen_) return;
  const cal::Layout l = LayoutOf(nClientWidth, nClientHeight);
  const cal::Month m(dCurrentDate, nFirstDayOfWeek);
  // DrawDays also reports where the month name and year were drawn; EditMonth, EditYear and header
  // hit-testing use these rects, so they are empty until the first paint.
  const cal::HeaderAreas areas = cal::Painter(*hDC, l, m, *greyPen_).DrawDays(WordsFor(dCurrentDate));
  rcMonth = areas.month;
  rcYear = areas.year;
}

void ZarnCalendar::DrawArrows() {
  if (!hDC || !greyPen_) return;
  const cal::Layout l = LayoutOf(nClientWidth, nClientHeight);
  const cal::Month m(dCurrentDate, nFirstDayOfWeek);
  cal::Painter(*hDC, l, m, *greyPen_).DrawArrows();
}

void ZarnCalendar::HighlightDay() {
  if (!hDC || !greyPen_) return;
  const cal::Layout l = LayoutOf(nClientWidth, nClientHeight);
  const cal::Month m(dCurrentDate, nFirstDayOfWeek);
  cal::Painter(*hDC, l, m, *greyPen_).HighlightDay();
}

void ZarnCalendar::UnHighlightDay() {
  if (!hDC || !greyPen_) return;
  const cal::Layout l = LayoutOf(nClientWidth, nClientHeight);
  const cal::Month m(dCurrentDate, nFirstDayOfWeek);
  cal::Painter(*hDC, l, m, *greyPen_).UnHighlightDay();
}

void ZarnCalendar::Paint(gui::Canvas& canvas) {
  // hDC is borrowed only for the paint and then restored, so drawing methods called outside a
  // paint find it as it was.
  gui::Canvas* saved = hDC;
  hDC = &canvas;
  // The raised box covers the header, from the client's top-left to the grid's right edge, ending
  // one pixel above the grid.
  Draw3DBox(nClientLeft, nClientTop, nGridRight, nGridTop - 1);
  DrawOutLine();
  DrawDays();
  DrawArrows();
  // Drawn last, so the highlight lies over the day cells just painted.
  HighlightDay();
  hDC = saved;
}

void ZarnCalendar::Expose(gui::ExposeEvent& e) {
  Paint(e.GetCanvas());
  e.SetHandled();
}

void ZarnCalendar::DrawOnWindow(const std::function<void(gui::Canvas&)>& draw) {
  if (!Handle()) return;
  gui::ClientCanvas canvas(Handle());
  draw(canvas);
}

// --- Moves ---

void ZarnCalendar::Apply(int change, rt::Date after) {
  // None leaves everything as is; Highlight redraws only the old and new day cells directly; any
  // other change repaints the whole window through an invalidate.
  const auto c = static_cast<cal::Change>(change);
  if (c == cal::Change::None) return;
  const rt::Date before = dCurrentDate;
  if (c == cal::Change::Highlight) {
    // Inside the lambda the date is switched to the old one to unhighlight its cell, then to the
    // new one; hDC is cleared again so drawing calls made outside a paint draw nothing.
    DrawOnWindow([&](gui::Canvas& canvas) {
      hDC = &canvas;
      dCurrentDate = before;
      UnHighlightDay();
      dCurrentDate = after;
      HighlightDay();
      hDC = nullptr;
    });
    // Set again here because without a window the lambda never runs.
    dCurrentDate = after;
    return;
  }
  dCurrentDate = after;
  nShownYear = rt::Year(dCurrentDate);
  nShownMonth = rt::Month(dCurrentDate);
  // The invalidate brings an Expose, which repaints everything from the new date.
  if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

void ZarnCalendar::MoveDays(long n) {
  cal::Month m(dCurrentDate, nFirstDayOfWeek);
  // Each move works on a copy of the month; the calendar's own date changes only in Apply.
  const cal::Change c = m.MoveDays(static_cast<int>(n));
  Apply(static_cast<int>(c), m.Current());
}

void ZarnCalendar::MoveMonths(long n) {
  cal::Month m(dCurrentDate, nFirstDayOfWeek);
  const cal::Change c = m.MoveMonths(static_cast<int>(n));
  Apply(static_cast<int>(c), m.Current());
}

void ZarnCalendar::MoveYears(long n) {
  cal::Month m(dCurrentDate, nFirstDayOfWeek);
  const cal::Change c = m.MoveYears(static_cast<int>(n));
  Apply(static_cast<int>(c), m.Current());
}

void ZarnCalendar::MoveFirstOfMonth() {
  cal::Month m(dCurrentDate, nFirstDayOfWeek);
  const cal::Change c = m.MoveFirstOfMonth();
  Apply(static_cast<int>(c), m.Current());
}

void ZarnCalendar::MoveLastOfMonth() {
  cal::Month m(dCurrentDate, nFirstDayOfWeek);
  const cal::Change c = m.MoveLastOfMonth();
  Apply(static_cast<int>(c), m.Current());
}

rt::Date ZarnCalendar::CurrentDate(rt::Date d) {
  cal::Month m(dCurrentDate, nFirstDayOfWeek);
  const cal::Change c = m.MoveTo(d);
  Apply(static_cast<int>(c), m.Current());
  // The requested date is returned, not m.Current(), so if MoveTo adjusts or refuses it the answer
  // differs from CurrentDate().
  return d;
}

// --- The month menu and the year edit ---

void ZarnCalendar::EditMonth() {
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  for (size_t i = 0; i < aMonthNames.size(); ++i)
    AppendMenuW(menu, MF_STRING, cal::kFirstMonthCommand + i, rt::ToWide(aMonthNames[i]).c_str());
  // The menu opens at the bottom-left corner of the month name, as last recorded by DrawDays.
  POINT p{rcMonth.left, rcMonth.bottom};
  ClientToScreen(Handle(), &p);
  // The chosen month comes back as a command (Dispatch).
  TrackPopupMenuEx(menu, TPM_LEFTBUTTON, p.x, p.y, Handle(), nullptr);
  // The menu is only needed while tracking; the pick arrives as a WM_COMMAND with lParam 0.
  DestroyMenu(menu);
}

void ZarnCalendar::EditYear() {
  // Only one year edit at a time: clicking the year again while it is open does nothing.
  if (OYEARSLE || !Handle()) return;
  // The width includes the rect's right pixel: left 100 and right 139 give 40.
  const int w = rcYear.right - rcYear.left + 1;
  const int h = rcYear.bottom - rcYear.top;
  // Origins count upwards from the client area's bottom edge.
  const int height = ClientSize().height;
  auto edit = std::make_shared<ZarnCalendarSLE>();
  // With a client height of 200, rcYear.top 5 and h 18, the origin's y is 200 − 5 − 18 = 177.
  if (!edit->Init(this, 0, gui::Point{rcYear.left, height - rcYear.top - h},
                  gui::Dimension{w, h}, WS_CHILD | WS_BORDER | WS_TABSTOP))
    return;
  edit->SetFocusSelect(0);
  edit->ObeyFocus(rt::Value(true));
  edit->ProcessEnterKey(rt::Value(true));
  auto spinner = std::make_shared<gui::VerticalSpinner>();
  // The spinner sits just right of the edit, 20 × 20, with the id that Dispatch checks in
  // WM_NOTIFY.
  if (!spinner->Init(this, cal::kYearSpinnerId, gui::Point{rcYear.left + w, height - rcYear.top - h},
                     gui::Dimension{20, 20}, UDS_ARROWKEYS)) {
    // The edit is destroyed and OYEARSLE stays empty, so EditYear can be tried again.
    edit->Destroy();
    return;
  }
  spinner->SetRange(cal::kMinYear, cal::kMaxYear);
  spinner->SetPosition(nShownYear);
  spinner->SetClient(edit);
  // Stored only after both windows were made, so handleYearSLE never finds one without the other
  // from here.
  OYEARSLE = edit;
  oYearSpinner = spinner;
  char text[16];
  // "%4d" pads to four places with spaces: year 987 becomes " 987".
  std::snprintf(text, sizeof text, "%4d", rt::Year(dCurrentDate));
  edit->SetTextValue(text);
  edit->Show();
  spinner->Show();
  edit->SetFocus();
}

void ZarnCalendar::handleYearSLE() {
  if (!OYEARSLE) return;
  // Closed before anything else, so that a focus change on the way finds nothing open.
  auto edit = std::move(OYEARSLE);
  auto spinner = std::move(oYearSpinner);
  cal::Month m(dCurrentDate, nFirstDayOfWeek);
  // The year typed is applied to a copy of the month; Apply then repaints if the date changed.
  const cal::Change c = m.ApplyYear(edit->CurrentText());
  Apply(static_cast<int>(c), m.Current());
  edit->Hide();
  if (spinner) spinner->Hide();
  edit->Destroy();
  if (spinner) spinner->Destroy();
}

// --- Events ---

void ZarnCalendar::Show(int state) { CustomControl::Show(state); }

// Every key is handed to the month copy; a key it does not use gives Change::None and nothing is
// redrawn.
void ZarnCalendar::KeyDown(gui::KeyEvent& e) {
  cal::Month m(dCurrentDate, nFirstDayOfWeek);
  const cal::Change c = m.Key(e.KeyCode());
  Apply(static_cast<int>(c), m.Current());
  e.SetHandled();
}

void ZarnCalendar::MouseButtonUp(gui::MouseEvent& e) {
  // A year edit still open is applied by the focus change first.
  SetFocus();
  const int x = e.Position().x, y = e.TopDownY();
  const cal::Layout l = LayoutOf(nClientWidth, nClientHeight);
  const cal::Month m(dCurrentDate, nFirstDayOfWeek);
  if (y > nHeaderHeight) {
    // A day outside the shown month changes more than the highlight, so Apply repaints the whole
    // control.
    if (auto day = m.ClickedDay(l, x, y)) CurrentDate(*day);
  } else {
    switch (m.HitHeader(l, rcMonth, rcYear, x, y)) {
      case cal::HeaderHit::PreviousMonth: MoveMonths(-1); break;
      case cal::HeaderHit::NextMonth: MoveMonths(1); break;
      case cal::HeaderHit::MonthName: EditMonth(); break;
      case cal::HeaderHit::Year: EditYear(); break;
      case cal::HeaderHit::None: break;
    }
  }
  e.SetHandled();
}

void ZarnCalendar::MouseButtonDoubleClick(gui::MouseEvent& e) {
  const cal::Layout l = LayoutOf(nClientWidth, nClientHeight);
  const cal::Month m(dCurrentDate, nFirstDayOfWeek);
  // The first click's button-up has already made the picked day current, so Hand gives the owner
  // that date.
  if (m.PickedDay(l, e.Position().x, e.TopDownY())) {
    Hand();
    SetEventReturnValue(1);
  }
  e.SetHandled();
}

void ZarnCalendar::AskOwnerToClose() {
  // Posted rather than sent, so the owner closes after the current message has been handled.
  if (HWND owner = OwnerHandle()) PostMessageW(owner, WM_CLOSE, 0, 0);
}

void ZarnCalendar::Hand() {
  // Only an owner deriving from ZarnCalendarOwner receives the date; any owner window still gets
  // WM_CLOSE.
  if (auto* o = dynamic_cast<ZarnCalendarOwner*>(Owner().get())) o->DSELECTED = dCurrentDate;
  AskOwnerToClose();
}

long ZarnCalendar::Dispatch(gui::Event& e) {
  switch (e.message) {
    case WM_GETDLGCODE: {
      // The dialog manager asks for Enter's key-down and again for its character: only the
      // key-down ends the calendar.
      const auto* query = reinterpret_cast<const MSG*>(e.lParam);
      if (e.wParam == VK_RETURN) {
        if (query && query->message == WM_KEYDOWN) Hand();
        SetEventReturnValue(DLGC_WANTARROWS);
      } else {
        // All other keys, arrows and Escape included, reach KeyDown and WM_KEYUP instead of being
        // used by the dialog.
        SetEventReturnValue(DLGC_WANTALLKEYS);
      }
      return 1;
    }
    case WM_NOTIFY: {
      // Only the year spinner's step, while the year edit is open, and only to a year in range.
      const auto* hdr = reinterpret_cast<const NMHDR*>(e.lParam);
      if (!hdr || hdr->code != UDN_DELTAPOS || hdr->idFrom != cal::kYearSpinnerId ||
          !oYearSpinner || hdr->hwndFrom != oYearSpinner->Handle())
        break;
      const auto* ud = reinterpret_cast<const NMUPDOWN*>(e.lParam);
      // iPos is the spinner's position before the step: 2023 with a delta of 1 gives 2024.
      const long year = static_cast<long>(ud->iPos) + ud->iDelta;
      if (OYEARSLE && year >= cal::kMinYear && year <= cal::kMaxYear)
        OYEARSLE->SetTextValue(std::to_string(year));
      // Returning 0 lets the spinner take its step.
      SetEventReturnValue(0);
      return 1;
    }
    case WM_SETFOCUS:
      // Focus coming back to the calendar, by a click on it or by Enter in the year edit, closes
      // the edit and applies its text.
      handleYearSLE();
      SetEventReturnValue(0);
      return 1;
    case WM_COMMAND:
      // Month-menu picks; everything else (the year edit's notes, its cancel) is swallowed.
      if (e.lParam == 0) {
        if (const int month = cal::MonthOfCommand(LOWORD(e.wParam)))
          MoveMonths(month - rt::Month(dCurrentDate));
      }
      SetEventReturnValue(0);
      return 1;
    case WM_KEYUP:
      // Escape closes the owner on key-up; its key-down still goes to KeyDown.
      if (e.wParam == VK_ESCAPE) {
        AskOwnerToClose();
        SetEventReturnValue(0);
        return 1;
      }
      break;
  }
  return CustomControl::Dispatch(e);
}

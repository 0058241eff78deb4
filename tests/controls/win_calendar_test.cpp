// The month calendar, its dialog and the date edit as the user drives them: the year edit with
// its spinner, the endings seen by a real owner, moves that redraw two cells, and the calendar
// dialog opened for a DateSle.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/calendar/month.h"
#include "gui/gui.h"
#include "gui/module.h"
#include "gui/recorder.h"
#include "qx_picture.h"
#include "qx_test.h"
#include "qx_window.h"
#include "quarnex/datesle.h"
#include "quarnex/dlgzarncalendar.h"
#include "quarnex/zarncalendar.h"
#include "rt/dates.h"
#include "rt/seams.h"
#include "rt/settings.h"

namespace {

using std::make_shared;

rt::Date D(int y, int m, int d) { return rt::MakeDate(y, m, d); }
std::string Iso(rt::Date d) { return d.empty() ? "empty" : rt::DToS(d); }

qxtest::ClockScope At(int y, int m, int d) {
  return qxtest::ClockScope(rt::seams::Clock{rt::JulianDay(y, m, d), 12 * 3600.0});
}

// The locale's first day of the week, for the length of the answer's scope.
rt::Seam<rt::seams::FirstDayHook>::Scope Locale(std::string answer) {
  return rt::seams::FirstDaySeam().Install([answer] { return answer; });
}

// An owner that takes the calendar's date and counts the requests to close, staying open.
class Host : public gui::DialogWindow, public ZarnCalendarOwner {
 public:
  int closeRequests = 0;
  bool Build() { return Init(HWND(nullptr), gui::ThisModule(), "CALOWNER", false); }
  bool QueryClose(gui::Event&) override {
    ++closeRequests;
    return false;
  }
};

// A calendar whose drawing outside painting is also written down, and whose paintings are
// counted.
class Calendar : public ZarnCalendar {
 public:
  int paints = 0;
  int windowDraws = 0;
  std::vector<gui::Drawn> lastWindowDrawing;
  void Expose(gui::ExposeEvent& e) override {
    ++paints;
    ZarnCalendar::Expose(e);
  }

 protected:
  void DrawOnWindow(const std::function<void(gui::Canvas&)>& draw) override {
    gui::RecordingCanvas c;
    draw(c);
    ++windowDraws;
    lastWindowDrawing = c.Items();
    ZarnCalendar::DrawOnWindow(draw);
  }
};

struct Fixture {
  std::shared_ptr<Host> host = make_shared<Host>();
  std::shared_ptr<Calendar> cal = make_shared<Calendar>();
  HWND h = nullptr;

  Fixture() {
    EXPECT_TRUE(host->Build());
    EXPECT_TRUE(cal->Init(host.get(), 100, gui::Point{5, 5}, gui::Dimension{227, 144}, WS_BORDER));
    h = cal->Handle();
    host->Show();
    UpdateWindow(h);
    qxtest::Pump();
    cal->SetFocus();
    qxtest::Pump();
  }
  ~Fixture() { host->Destroy(); }

  POINT Centre(const RECT& r) const { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // The centre of the cell of a day of the shown month.
  POINT CellOf(rt::Date d) const {
    RECT c{};
    GetClientRect(h, &c);
    const int cw = c.right / 7, rh = (c.bottom - 25) / 6 * 6 / 7;
    const int col = cal->CastDate2Column(d);
    const int first = cal->CastDate2Column(FirstDayofMonthOf(d));
    const int row = (rt::Day(d) + first - 2) / 7 + 1;
    return {(col - 1) * cw + cw / 2, 25 + row * rh + rh / 2};
  }
  static rt::Date FirstDayofMonthOf(rt::Date d) { return d - (rt::Day(d) - 1); }
  void Click(POINT p) const {
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    qxtest::Pump();
  }
  void DoubleClick(POINT p) const {
    Click(p);
    PostMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    qxtest::Pump();
  }
};

// A key pressed, its character (if any) handled, then released, as the user types it.
void Stroke(HWND h, int vk) {
  PostMessageW(h, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
  qxtest::Pump();
  PostMessageW(h, WM_KEYUP, static_cast<WPARAM>(vk), 0xC0000001);
  qxtest::Pump();
}

std::string TextOf(HWND h) {
  wchar_t buf[64] = {};
  GetWindowTextW(h, buf, 64);
  std::string s;
  for (wchar_t* p = buf; *p; ++p) s += static_cast<char>(*p);
  return s;
}

TEST(CalendarWindow, TheYearEditTakesATypedYearOnEnterAndGoes) {
  auto clock = At(2024, 5, 17);
  auto monday = Locale("0");
  Fixture f;
  ASSERT_EQ(Iso(f.cal->CurrentDate()), "20240517");
  const RECT year = f.cal->YearArea();
  ASSERT_GT(year.right, year.left);

  f.Click(f.Centre(year));
  ASSERT_TRUE(f.cal->OYEARSLE);
  ASSERT_TRUE(f.cal->YearSpinner());
  const HWND edit = f.cal->OYEARSLE->Handle();
  const HWND spin = f.cal->YearSpinner()->Handle();
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(TextOf(edit), "2024");
  EXPECT_EQ(f.cal->YearSpinner()->Position(), 2024);
  EXPECT_EQ(f.cal->YearSpinner()->Range(), (std::pair<int, int>{1752, 2999}));
  // The edit covers the year; the spinner stands right of it.
  RECT er{}, sr{};
  GetWindowRect(edit, &er);
  GetWindowRect(spin, &sr);
  POINT tl{year.left, year.top};
  ClientToScreen(f.h, &tl);
  EXPECT_EQ(er.left, tl.x);
  EXPECT_EQ(er.top, tl.y);
  EXPECT_EQ(sr.left, er.right);
  EXPECT_EQ(sr.bottom, er.bottom);

  // A step of the spinner writes the next year; other notifications and steps out of the
  // range write nothing.
  NMUPDOWN ud{};
  ud.hdr = {spin, 1102, static_cast<UINT>(UDN_DELTAPOS)};
  ud.iPos = 2024;
  ud.iDelta = 1;
  SendMessageW(f.h, WM_NOTIFY, 1102, reinterpret_cast<LPARAM>(&ud));
  EXPECT_EQ(TextOf(edit), "2025");
  NMHDR released{spin, 1102, static_cast<UINT>(NM_RELEASEDCAPTURE)};
  SendMessageW(f.h, WM_NOTIFY, 1102, reinterpret_cast<LPARAM>(&released));
  ud.iPos = 2999;
  SendMessageW(f.h, WM_NOTIFY, 1102, reinterpret_cast<LPARAM>(&ud));
  EXPECT_EQ(TextOf(edit), "2025");

  SendMessageW(edit, EM_SETSEL, 0, -1);
  qxtest::TypeText(edit, "2030");
  EXPECT_EQ(TextOf(edit), "2030");
  qxtest::PressEnter(edit);
  EXPECT_EQ(Iso(f.cal->CurrentDate()), "20300517");
  EXPECT_EQ(f.cal->ShownYear(), 2030);
  EXPECT_FALSE(f.cal->OYEARSLE);
  EXPECT_FALSE(f.cal->YearSpinner());
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_FALSE(IsWindow(spin));
  EXPECT_EQ(GetFocus(), f.h);
  EXPECT_EQ(f.host->closeRequests, 0);

  // A later focus change changes nothing.
  SetFocus(f.host->Handle());
  SetFocus(f.h);
  qxtest::Pump();
  EXPECT_EQ(Iso(f.cal->CurrentDate()), "20300517");
}

TEST(CalendarWindow, AYearThatIsNoNumberOrOutOfRangeChangesNothing) {
  auto clock = At(2024, 5, 17);
  auto monday = Locale("0");
  Fixture f;
  for (const char* typed : {"20x0", "3000"}) {
    f.cal->EditYear();
    ASSERT_TRUE(f.cal->OYEARSLE) << typed;
    const HWND edit = f.cal->OYEARSLE->Handle();
    SendMessageW(edit, EM_SETSEL, 0, -1);
    qxtest::TypeText(edit, typed);
    // A click on the calendar applies the year too.
    f.Click(f.CellOf(D(2024, 5, 17)));
    EXPECT_FALSE(IsWindow(edit)) << typed;
    EXPECT_EQ(Iso(f.cal->CurrentDate()), "20240517") << typed;
  }
}

TEST(CalendarWindow, EnterDoubleClickAndEscEndingsReachTheOwner) {
  auto clock = At(2024, 5, 17);
  auto monday = Locale("0");
  Fixture f;

  qxtest::PressEnter(f.h);
  EXPECT_EQ(Iso(f.host->DSELECTED), "20240517");
  EXPECT_EQ(f.host->closeRequests, 1);

  f.host->DSELECTED = {};
  qxtest::PressKey(f.h, VK_ESCAPE);
  EXPECT_TRUE(f.host->DSELECTED.empty());
  EXPECT_EQ(f.host->closeRequests, 2);

  f.DoubleClick(f.CellOf(D(2024, 5, 20)));
  EXPECT_EQ(Iso(f.host->DSELECTED), "20240520");
  EXPECT_EQ(f.host->closeRequests, 3);

  // The first cell shows 29 April with Monday first: nothing is picked.
  f.host->DSELECTED = {};
  f.DoubleClick(POINT{10, 25 + 16 + 8});
  EXPECT_TRUE(f.host->DSELECTED.empty());
  EXPECT_EQ(f.host->closeRequests, 3);
  EXPECT_EQ(Iso(f.cal->CurrentDate()), "20240520");

  // The year edit's cancel commands reach the calendar and change nothing.
  SendMessageW(f.h, WM_COMMAND, IDCANCEL, 0);
  // A notification that carries January's command id is no menu command.
  SendMessageW(f.h, WM_COMMAND, MAKEWPARAM(qx::calendar::kFirstMonthCommand, EN_CHANGE),
               reinterpret_cast<LPARAM>(f.h));
  qxtest::Pump();
  EXPECT_EQ(Iso(f.cal->CurrentDate()), "20240520");
  EXPECT_EQ(f.host->closeRequests, 3);
}

TEST(CalendarWindow, MovesInsideTheMonthRedrawTwoCellsAndOthersRepaintAll) {
  auto clock = At(2024, 12, 30);
  auto monday = Locale("0");
  Fixture f;
  const int paints = f.cal->paints;
  ASSERT_GT(paints, 0);

  qxtest::PressKey(f.h, VK_RIGHT);
  EXPECT_EQ(Iso(f.cal->CurrentDate()), "20241231");
  EXPECT_EQ(f.cal->windowDraws, 1);
  EXPECT_EQ(f.cal->paints, paints);
  int fills = 0;
  for (const gui::Drawn& d : f.cal->lastWindowDrawing) fills += d.kind == gui::Drawn::Fill;
  EXPECT_EQ(fills, 2);

  // Over the year's end: the whole control, showing January 2025.
  qxtest::PressKey(f.h, VK_RIGHT);
  EXPECT_EQ(Iso(f.cal->CurrentDate()), "20250101");
  EXPECT_EQ(f.cal->windowDraws, 1);
  EXPECT_EQ(f.cal->paints, paints + 1);
  EXPECT_EQ(f.cal->ShownYear(), 2025);
  f.cal->EditYear();
  ASSERT_TRUE(f.cal->YearSpinner());
  EXPECT_EQ(f.cal->YearSpinner()->Position(), 2025);
  f.cal->SetFocus();
  qxtest::Pump();
  EXPECT_FALSE(f.cal->OYEARSLE);

  // The header arrows: x 19 turns back a month, x 20 is no arrow.
  f.Click(POINT{20, 12});
  EXPECT_EQ(Iso(f.cal->CurrentDate()), "20250101");
  f.Click(POINT{19, 12});
  EXPECT_EQ(Iso(f.cal->CurrentDate()), "20241201");
  // A month of the menu, as its command arrives.
  SendMessageW(f.h, WM_COMMAND, qx::calendar::kFirstMonthCommand + 1, 0);  // February
  EXPECT_EQ(Iso(f.cal->CurrentDate()), "20240201");
  // A date assigned in the shown month moves the highlight only.
  const int draws = f.cal->windowDraws;
  f.cal->CurrentDate(D(2024, 2, 29));
  EXPECT_EQ(f.cal->windowDraws, draws + 1);
}

TEST(CalendarWindow, TheMonthMenuOpensUnderTheMonthNameAndPicksAMonth) {
  auto clock = At(2024, 5, 31);
  auto monday = Locale("0");
  Fixture f;
  const RECT month = f.cal->MonthArea();
  ASSERT_GT(month.right, month.left);
  // The click opens the menu; the keys behind it wait for the menu's own loop: the second
  // item, February.
  const POINT at = f.Centre(month);
  PostMessageW(f.h, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  for (int vk : {VK_DOWN, VK_DOWN, VK_RETURN}) {
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
    PostMessageW(f.h, WM_KEYDOWN, static_cast<WPARAM>(vk), 1 | (static_cast<LPARAM>(scan) << 16));
  }
  qxtest::Pump();
  EXPECT_EQ(Iso(f.cal->CurrentDate()), "20240229");
}

// --- The calendar dialog and the date edit ---

class CountedDateSle : public DateSle {
 public:
  int calendars = 0;
  void ShowCalendar() override { ++calendars; }
};

struct Form {
  std::shared_ptr<Host> host = make_shared<Host>();
  std::shared_ptr<CountedDateSle> edit = make_shared<CountedDateSle>();
  Form() {
    EXPECT_TRUE(host->Build());
    EXPECT_TRUE(edit->Init(host.get(), 200, gui::Point{10, 10}, gui::Dimension{100, 21}));
    host->Show();
    qxtest::Pump();
  }
  ~Form() { host->Destroy(); }
};

// A client program's date format and epoch, for the length of a scope.
class DateFormat {
 public:
  DateFormat(const std::string& f, int epoch)
      : old_(rt::SetDateFormat(f)), oldEpoch_(rt::SetEpoch(epoch)) {}
  ~DateFormat() {
    rt::SetDateFormat(old_);
    rt::SetEpoch(oldEpoch_);
  }

 private:
  std::string old_;
  int oldEpoch_;
};

TEST(CalendarDialog, OpensUnderItsDateSleOnItsDateAndHandsBackADoubleClickedDay) {
  auto clock = At(2025, 3, 3);
  auto sunday = Locale("6");
  DateFormat format("DD.MM.YY", 1950);
  Form form;
  form.edit->SetTextValue("17.05.24");
  ASSERT_EQ(form.edit->FirstDayoftheweek, 1u);

  auto dlg = make_shared<dlgZarnCalendar>();
  ASSERT_TRUE(dlg->Init(form.host.get(), form.edit));
  EXPECT_EQ(dlg->ODATESLE, form.edit);
  RECT er{}, dr{};
  GetWindowRect(form.edit->Handle(), &er);
  GetWindowRect(dlg->Handle(), &dr);
  EXPECT_EQ(dr.top, er.bottom);
  EXPECT_EQ(dr.left, er.left);
  EXPECT_EQ(Iso(dlg->Calendar()->CurrentDate()), "20240517");
  EXPECT_EQ(dlg->Calendar()->FirstDayOfWeek(), 1u);
  EXPECT_EQ(dlg->Caption(), "Календарь");

  // Red and caption-coloured pixels of a picture: the weekend names and the highlighted day.
  const uint32_t caption = GetSysColor(COLOR_ACTIVECAPTION);
  const uint32_t highlight =
      ((caption & 0xFF) << 16) | (caption & 0xFF00) | ((caption >> 16) & 0xFF);
  auto count = [](const qxtest::Picture& p, uint32_t colour) {
    int n = 0;
    for (uint32_t px : p.pixels) n += (px & 0xFFFFFF) == colour;
    return n;
  };
  qxtest::Picture shot;
  POINT cell{};
  const HWND calendar = dlg->Calendar()->Handle();
  qxtest::DialogDriver driver;
  driver.Add("Календарь", [&](HWND d) {
    // The display shows the dialog a moment after it is painted.
    for (int i = 0; i < 100; ++i) {
      UpdateWindow(d);
      shot = qxtest::Capture(d, qxtest::CaptureFrom::Screen);
      if (count(shot, 0xFF0000) > 10 && count(shot, highlight) > 100) break;
      qxtest::Pump(1);
      Sleep(20);
    }
    const std::string self = qxtest::SelfPath();
    qxtest::WriteFile(self.substr(0, self.find_last_of('\\') + 1) + "calendar_dialog.bmp",
                      qxtest::BitmapFile(shot));
    EXPECT_EQ(GetFocus(), calendar);
    // 20 May 2024, a Monday: row 4, column 2 with Sunday first.
    RECT c{};
    GetClientRect(calendar, &c);
    const int cw = c.right / 7, rh = (c.bottom - 25) / 6 * 6 / 7;
    cell = {cw + cw / 2, 25 + 4 * rh + rh / 2};
    PostMessageW(calendar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x, cell.y));
    PostMessageW(calendar, WM_LBUTTONUP, 0, MAKELPARAM(cell.x, cell.y));
  });
  driver.Add("Календарь", [&](HWND) {
    PostMessageW(calendar, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.x, cell.y));
    PostMessageW(calendar, WM_LBUTTONUP, 0, MAKELPARAM(cell.x, cell.y));
  });
  dlg->Show();
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(dlg->Ended());
  EXPECT_EQ(Iso(dlg->DSELECTED), "20240520");

  // The picture (calendar_dialog.bmp beside the test): the highlighted day in the caption
  // colour, the weekend names in red.
  EXPECT_GT(count(shot, 0xFF0000), 10);
  EXPECT_GT(count(shot, highlight), 100);
}

TEST(CalendarDialog, EscLeavesTheChoiceEmptyAndAnEmptyEditStartsOnToday) {
  auto clock = At(2025, 3, 3);
  auto monday = Locale("0");
  Form form;
  form.edit->LALIGNCALENDARLEFT = false;
  auto dlg = make_shared<dlgZarnCalendar>();
  ASSERT_TRUE(dlg->Init(form.host.get(), form.edit));
  RECT er{}, dr{};
  GetWindowRect(form.edit->Handle(), &er);
  GetWindowRect(dlg->Handle(), &dr);
  EXPECT_EQ(dr.left, er.right);
  EXPECT_EQ(Iso(dlg->Calendar()->CurrentDate()), "20250303");
  EXPECT_EQ(dlg->Calendar()->FirstDayOfWeek(), 2u);
  const HWND calendar = dlg->Calendar()->Handle();
  qxtest::DialogDriver driver;
  driver.Add("Календарь", [calendar](HWND) {
    PostMessageW(calendar, WM_KEYDOWN, VK_RIGHT, 1);
    PostMessageW(calendar, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(calendar, WM_KEYUP, VK_ESCAPE, 0xC0000001);
  });
  dlg->Show();
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(dlg->Ended());
  EXPECT_TRUE(dlg->DSELECTED.empty());
}

TEST(DateSleEdit, ButtonSpaceAndF4AndTheReadOnlyCase) {
  auto clock = At(2025, 3, 3);
  auto wednesday = Locale("2");
  Form form;
  DateSle& e = *form.edit;
  // The calendar button: 26 pixels at the right end, the edit narrowed by 25.
  ASSERT_TRUE(e.pb());
  EXPECT_EQ(e.Size(), (gui::Dimension{75, 21}));
  EXPECT_EQ(e.pb()->Size(), (gui::Dimension{26, 22}));
  EXPECT_EQ(e.pb()->Origin().x, 84);
  EXPECT_TRUE(e.pb()->IsVisible());
  EXPECT_EQ(e.GetFieldSpec()->ValType(), 'D');
  EXPECT_TRUE(e.Value().AsDate().empty());
  EXPECT_EQ(e.FirstDayoftheweek, 4u);  // every locale answer is a weekday

  Stroke(e.Handle(), VK_SPACE);
  EXPECT_EQ(Iso(e.Value().AsDate()), "20250303");
  Stroke(e.Handle(), VK_F4);
  EXPECT_EQ(form.edit->calendars, 1);

  e.SetValue(rt::Value(D(2024, 5, 17)));
  e.SetReadOnly(true);
  Stroke(e.Handle(), VK_SPACE);
  Stroke(e.Handle(), VK_F4);
  EXPECT_EQ(Iso(e.Value().AsDate()), "20240517");
  EXPECT_EQ(form.edit->calendars, 1);
}

}  // namespace

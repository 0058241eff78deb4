// The pickers handed to the edits, in a real dialog: the pop-up placed beside its edit, the
// calculator's and the calendar's results written back (with fake pickers), the keypad's day
// keys, the calculator edits' double-click, menu item and context menu, and the real pop-up
// calculator opened by the button of a pbCalcSlE.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/pickers/pickers.h"
#include "gui/gui.h"
#include "qx_edits.h"
#include "qx_window.h"
#include "quarnex/calcsle.h"
#include "quarnex/datesle.h"
#include "quarnex/inlinecalcsle.h"
#include "quarnex/pickerseams.h"
#include "quarnex/popupcalc.h"
#include "quarnex/rightsle.h"
#include "resources/controls_ids.h"
#include "rt/codepage.h"
#include "rt/dates.h"
#include "rt/numbers.h"
#include "rt/seams.h"
#include "rt/settings.h"

namespace {

using std::make_shared;
using qxtest::Pump;

// Beeps counted; the button of the date edits reachable.
class Sle : public rightSle {
 public:
  int beeps = 0;
  void InvalidAction() override { ++beeps; }
  using rightSle::AddPickerButton;
};

// The calendar answers from a script and records what it was given.
struct CalendarScript {
  int calls = 0;
  DWORD firstDay = 0;  // the edit's first day of the week when the calendar opened
  rt::Date answer;
  std::function<void()> during;
  rt::Seam<qx::seams::CalendarPickerHook>::Scope installed{qx::seams::CalendarPickerSeam(),
                                                           [this](rightSle& e) {
                                                             ++calls;
                                                             firstDay = e.FirstDayoftheweek;
                                                             if (during) during();
                                                             return answer;
                                                           }};
};

// The locale's first day of the week is what the test says.
struct LocaleFirstDay {
  std::string answer;
  rt::Seam<rt::seams::FirstDayHook>::Scope installed{rt::seams::FirstDaySeam(),
                                                     [this] { return answer; }};
};

class Pickers : public qxtest::EditDialogTest<> {
 protected:
  void SetUp() override {
    EditDialogTest::SetUp();
    rt::SetDateCountry(4);
    rt::SetEpoch(1950);
  }
  template <class T = Sle>
  std::shared_ptr<T> Edit(gui::FieldSpec fs, int y = 60) {
    auto e = EditDialogTest::Edit<T>(y);
    e->SetFieldSpec(fs);
    return e;
  }
};

TEST_F(Pickers, SetOriginMovesThePopUpBesideTheEdit) {
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  ASSERT_EQ(desktop.right, 1280) << "the test display";
  ASSERT_EQ(desktop.bottom, 1024) << "the test display";
  auto e = Edit(gui::FieldSpec('N', 6, 2, "999.99"));
  auto calc = make_shared<PopUpCalc>();
  ASSERT_TRUE(calc->Init(d.get(), rt::Value(std::string("1"))));
  SetWindowPos(calc->Handle(), nullptr, 0, 0, 250, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  struct Case {
    const char* what;
    POINT edit;  // the edit's top-left corner on the screen; it is 100 pixels wide
    int height;  // the edit's
    POINT popup;
  } cases[] = {
      {"below, from 2 pixels right of the edit's left", {300, 200}, 20, {302, 222}},
      {"just room below", {300, 702}, 20, {302, 724}},
      {"no room below: above", {300, 703}, 20, {302, 401}},
      {"no room on the right: ending 2 pixels inside the edit's right", {1100, 200}, 20, {948, 222}},
      {"no room on the right nor below", {1100, 900}, 20, {948, 598}},
      {"room neither above nor below: against the bottom", {300, 260}, 480, {302, 242}},
  };
  for (const Case& c : cases) {
    POINT origin{0, 0};
    ClientToScreen(d->Handle(), &origin);
    MoveWindow(e->Handle(), c.edit.x - origin.x, c.edit.y - origin.y, 100, c.height, FALSE);
    e->SetOrigin(*calc);
    RECT cr;
    GetWindowRect(calc->Handle(), &cr);
    EXPECT_EQ(cr.left, c.popup.x) << c.what;
    EXPECT_EQ(cr.top, c.popup.y) << c.what;
    EXPECT_EQ(cr.right - cr.left, 250) << c.what << ": the size stays";
    EXPECT_EQ(cr.bottom - cr.top, 300) << c.what << ": the size stays";
  }
  calc->Destroy();
}

// The pop-up calculator shows an empty value of any type as it shows no value; only a value
// of another type than text that is not empty opens it in the error state.
TEST_F(Pickers, ThePopUpCalculatorOpensOnAnyEmptyValueAsOnNone) {
  auto display = [&](const rt::Value& v) {
    auto calc = make_shared<PopUpCalc>();
    EXPECT_TRUE(calc->Init(d.get(), v));
    wchar_t text[64] = {};
    GetDlgItemTextW(calc->Handle(), IDC_POPUPCALC_DISPLAY, text, 64);
    calc->Destroy();
    return rt::FromWide(text);
  };
  const std::string none = display(rt::Value());
  ASSERT_NE(none, "Error");
  struct Case {
    const char* what;
    rt::Value value;
    bool error;
  } cases[] = {
      {"zero", rt::Value(0), false},
      {"FALSE", rt::Value(false), false},
      {"an empty date", rt::Value(rt::Date{}), false},
      {"an empty array", rt::Value::NewArray(), false},
      {"blanks", rt::Value("   "), false},
      {"a number", rt::Value(5), true},
      {"TRUE", rt::Value(true), true},
      {"a date", rt::Value(rt::MakeDate(2024, 5, 1)), true},
  };
  for (const Case& c : cases) EXPECT_EQ(display(c.value), c.error ? "Error" : none) << c.what;
}

TEST_F(Pickers, ShowCalcWritesAConfirmedResultFormattedByTheField) {
  struct Case {
    const char* what;
    const char* picture;
    const char* answer;
    const char* text;  // afterwards
    int beeps;
  } cases[] = {
      {"a result", "999.99", "3.25", "  3.25", 0},
      {"rounded to the field's decimals", "999.99", "1.006", "  1.01", 0},
      {"wider field", "9999.99", "1234.5", "1234.50", 0},
      {"the calculator's error text", "999.99", "Error", "  0.00", 0},
      {"cancelled", "999.99", "", " 12.50", 0},
      {"too wide for the field", "999.99", "1234.5", " 12.50", 1},
  };
  for (const Case& c : cases) {
    qxtest::CalcScript calc;
    calc.answer = c.answer;
    auto e = Edit(gui::FieldSpec('N', 0, 2, c.picture));
    e->SetValue(rt::Value(12.5));
    d->SetFocus();
    e->ShowCalc();
    ASSERT_EQ(calc.starts.size(), 1u) << c.what;
    EXPECT_EQ(rt::Val(calc.starts[0]), 12.5) << c.what << ": the calculator starts at the number";
    EXPECT_EQ(e->CurrentText(), c.text) << c.what;
    EXPECT_EQ(e->beeps, c.beeps) << c.what;
    EXPECT_EQ(GetFocus(), e->Handle()) << c.what << ": the focus comes back";
    if (c.beeps == 0 && c.answer[0]) {
      EXPECT_TRUE(e->Modified()) << c.what;
      EXPECT_EQ(e->Value().AsNumber(), rt::Val(c.text)) << c.what;
    }
    e->Destroy();
  }
}

TEST_F(Pickers, AReadOnlyEditOpensNoPicker) {
  qxtest::CalcScript calc;
  CalendarScript cal;
  calc.answer = "5";
  cal.answer = rt::MakeDate(2024, 5, 1);
  auto n = Edit(gui::FieldSpec('N', 0, 2, "999.99"));
  n->SetValue(rt::Value(1));
  n->SetReadOnly(true);
  n->ShowCalc();
  auto dt = Edit(gui::FieldSpec('D'), 30);
  dt->SetReadOnly(true);
  dt->ShowCalendar();
  EXPECT_TRUE(calc.starts.empty());
  EXPECT_EQ(cal.calls, 0);
  EXPECT_EQ(n->CurrentText(), "  1.00");
  EXPECT_TRUE(rt::CToD(dt->CurrentText()).empty());
}

TEST_F(Pickers, ShowCalendarWritesTheChosenDateInTheRestoredFormat) {
  CalendarScript cal;
  auto e = Edit(gui::FieldSpec('D'));
  LocaleFirstDay day{"0"};
  // The dialog may change the date format; the caller's is back before the date is written.
  cal.during = [] { rt::SetDateFormat("MM/DD/YYYY"); };
  cal.answer = rt::MakeDate(2024, 12, 31);
  e->ShowCalendar();
  EXPECT_EQ(cal.firstDay, 2u) << "Monday from the locale, before the calendar opens";
  EXPECT_EQ(e->FirstDayoftheweek, 2u);
  EXPECT_EQ(rt::GetDateFormat(), "DD.MM.YY");
  EXPECT_EQ(e->CurrentText(), "31.12.24");
  EXPECT_EQ(e->Value().AsDate(), rt::MakeDate(2024, 12, 31));
  EXPECT_TRUE(e->ValueChanged());
  EXPECT_EQ(GetFocus(), e->Handle());

  // Nothing chosen: nothing changes. The first day stays what it was resolved to.
  day.answer = "6";
  cal.answer = rt::Date{};
  e->SetValueChanged(false);
  e->ShowCalendar();
  EXPECT_EQ(e->CurrentText(), "31.12.24");
  EXPECT_FALSE(e->ValueChanged());
  EXPECT_EQ(cal.firstDay, 2u);

  // A locale answer outside the week, and a first day set out of range, give Monday.
  auto f = Edit(gui::FieldSpec('D'), 30);
  day.answer = "9";
  f->ShowCalendar();
  EXPECT_EQ(cal.firstDay, 2u);
  f->FirstDayoftheweek = 0;
  f->ShowCalendar();
  EXPECT_EQ(cal.firstDay, 2u);
  day.answer = "6";
  f->FirstDayoftheweek = 99;
  f->ShowCalendar();
  EXPECT_EQ(cal.firstDay, 1u) << "Sunday";
}

TEST_F(Pickers, DoubleAsTodayEntersTodayUnlessTheButtonAsks) {
  CalendarScript cal;
  cal.answer = rt::MakeDate(2024, 3, 8);
  qxtest::ClockScope clock({rt::JulianDay(2025, 1, 15), 12 * 3600.0});
  auto e = Edit(gui::FieldSpec('D'));
  ASSERT_TRUE(e->AddPickerButton(rightSle::PickerButton::Date));
  e->DoubleAsToday(rt::Value(true));

  // A double-click: today, no calendar.
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_EQ(e->CurrentText(), "15.01.25");
  EXPECT_TRUE(e->ValueChanged());
  EXPECT_EQ(cal.calls, 0);

  // The button: the calendar, and the flag cleared.
  e->LSENDFROMBUTTON = true;
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_EQ(cal.calls, 1);
  EXPECT_FALSE(e->LSENDFROMBUTTON);
  EXPECT_EQ(e->CurrentText(), "08.03.24");

  // The menu's "Calendar..." opens the calendar; its "Today" writes today.
  e->Send(WM_COMMAND, IDM_DATESLE_CALENDAR, 0);
  EXPECT_EQ(cal.calls, 2);
  e->SetTextValue("  .  .  ");
  e->Send(WM_COMMAND, IDM_DATESLE_TODAY, 0);
  EXPECT_EQ(e->CurrentText(), "15.01.25");
}

TEST_F(Pickers, KeypadPlusAndMinusMoveTheDateByADay) {
  auto e = Edit(gui::FieldSpec('D'));
  e->SetFocus();
  Pump();
  e->SetTextValue("31.12.24");
  qxtest::PressKey(e->Handle(), VK_ADD);
  EXPECT_EQ(e->CurrentText(), "01.01.25");
  qxtest::PressKey(e->Handle(), VK_SUBTRACT);
  qxtest::PressKey(e->Handle(), VK_SUBTRACT);
  EXPECT_EQ(e->CurrentText(), "30.12.24");
  e->SetTextValue("  .  .  ");
  qxtest::PressKey(e->Handle(), VK_ADD);
  EXPECT_EQ(e->CurrentText(), "  .  .  ");
  EXPECT_EQ(e->beeps, 0);
}

// The calculator edits open the pop-up on a double-click and on their menu item, only while
// they are numeric and writable.
template <class T>
void CalculatorEditCase(Pickers& t, std::shared_ptr<T> e, const char* what) {
  qxtest::CalcScript calc;
  calc.answer = "7";
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_EQ(calc.starts.size(), 1u) << what;
  EXPECT_EQ(e->CurrentText(), "  7.00") << what;
  calc.answer = "8";
  e->Send(WM_COMMAND, IDM_CALCSLE_CALCULATOR, 0);
  EXPECT_EQ(calc.starts.size(), 2u) << what;
  EXPECT_EQ(e->CurrentText(), "  8.00") << what;
  // Read-only: what rightSle does, no calculator.
  e->SetReadOnly(true);
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  e->Send(WM_COMMAND, IDM_CALCSLE_CALCULATOR, 0);
  EXPECT_EQ(calc.starts.size(), 2u) << what;
  e->SetReadOnly(false);
  // A text field: no calculator either.
  e->SetFieldSpec(gui::FieldSpec('C'));
  e->Send(WM_COMMAND, IDM_CALCSLE_CALCULATOR, 0);
  e->Send(WM_LBUTTONDBLCLK, 0, 0);
  e->Send(WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(calc.starts.size(), 2u) << what;
  EXPECT_EQ(e->SYMMETHOD, rt::Symbol("ShowCalc")) << what;
}

TEST_F(Pickers, TheCalculatorEditsOpenThePopUpWhenNumericAndWritable) {
  CalculatorEditCase(*this, Edit<CalcSLE>(gui::FieldSpec('N', 0, 2, "999.99")), "CalcSLE");
  CalculatorEditCase(*this, Edit<inlineCalcSLE>(gui::FieldSpec('N', 0, 2, "999.99"), 30),
                     "inlineCalcSLE");
}

// An edit that notes the pop-up menu it shows.
template <class T>
class MenuNoted : public T {
 public:
  HMENU shown = nullptr;
  long Dispatch(gui::Event& e) override {
    if (e.message == WM_INITMENUPOPUP) shown = reinterpret_cast<HMENU>(e.wParam);
    return T::Dispatch(e);
  }
};

// The items of the menu that a context-menu request shows; the menu is closed again from its
// own loop.
template <class T>
std::vector<UINT> ContextMenuItems(MenuNoted<T>& e) {
  e.shown = nullptr;
  qxtest::DialogDriver menu;
  menu.Add([&e] { return e.shown ? e.Handle() : nullptr; }, [](HWND) { EndMenu(); });
  RECT r;
  GetWindowRect(e.Handle(), &r);
  e.Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(e.Handle()), MAKELPARAM(r.left, r.bottom));
  Pump();
  std::vector<UINT> items;
  if (e.shown)
    for (int i = 0; i < GetMenuItemCount(e.shown); ++i) items.push_back(GetMenuItemID(e.shown, i));
  return items;
}

TEST_F(Pickers, TheCalculatorEditsShowTheirContextMenu) {
  auto e = Edit<MenuNoted<CalcSLE>>(gui::FieldSpec('N', 0, 2, "999.99"));
  ASSERT_TRUE(e->ContextMenu());
  EXPECT_EQ(ContextMenuItems(*e), (std::vector<UINT>{IDM_CALCSLE_CALCULATOR}));
  auto i = Edit<MenuNoted<inlineCalcSLE>>(gui::FieldSpec('N', 0, 2, "999.99"), 30);
  EXPECT_EQ(ContextMenuItems(*i), (std::vector<UINT>{IDM_CALCSLE_CALCULATOR}));
  const gui::HyperLabel* item = e->ContextMenu()->Item(IDM_CALCSLE_CALCULATOR);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->name, rt::Symbol("FILE_CALCULATOR"));
  EXPECT_EQ(item->description, "Popup Calculator");
}

HWND Calculator() { return qxtest::ThreadWindow("Calculator"); }

TEST_F(Pickers, TheButtonOfAPbCalcSlEOpensTheRealCalculator) {
  for (bool save : {true, false}) {
    auto e = Edit<pbCalcSlE>(gui::FieldSpec('N', 0, 2, "999.99"));
    e->SetValue(rt::Value(2));
    ASSERT_TRUE(e->pb());
    // From the calculator's own loop: 2 + 3 = and SAVE/EXIT or QUIT.
    RECT placed{};
    qxtest::DialogDriver calculator;
    calculator.Add("Calculator", [&](HWND c) {
      GetWindowRect(c, &placed);
      for (int b : {IDC_POPUPCALC_PLUS, IDC_POPUPCALC_B3, IDC_POPUPCALC_EQUALS})
        SendMessageW(GetDlgItem(c, b), BM_CLICK, 0, 0);
      const int leave = save ? IDC_POPUPCALC_SAVEEXIT : IDC_POPUPCALC_QUIT;
      SendMessageW(GetDlgItem(c, leave), BM_CLICK, 0, 0);
    });
    e->pb()->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    e->pb()->Send(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(qxtest::PumpUntil([&] { return calculator.Done() && !Calculator(); }, 10000));
    Pump();
    EXPECT_EQ(e->CurrentText(), save ? "  5.00" : "  2.00") << (save ? "SAVE/EXIT" : "QUIT");
    RECT er;
    GetWindowRect(e->Handle(), &er);
    EXPECT_EQ(placed.left, er.left + 2) << "beside the edit";
    e->Destroy();
  }
}

// The calendar dialog opened by a DateSle, driven from its own modal loop: a day double-clicked,
// or Esc.
HWND CalendarDialog() { return qxtest::ThreadWindow("Календарь"); }

void LeaveCalendar(HWND dialog) {
  HWND cal = GetDlgItem(dialog, IDC_ZARNCALENDAR);
  PostMessageW(cal, WM_KEYDOWN, VK_ESCAPE, 1);
  PostMessageW(cal, WM_KEYUP, VK_ESCAPE, 0xC0000001);
}

void PickADay(HWND dialog) {
  HWND cal = GetDlgItem(dialog, IDC_ZARNCALENDAR);
  // 20 May 2024, a Monday: row 4, column 2 of May with Sunday first.
  RECT c{};
  GetClientRect(cal, &c);
  const int cw = c.right / 7, rh = (c.bottom - 25) / 6 * 6 / 7;
  const LPARAM at = MAKELPARAM(cw + cw / 2, 25 + 4 * rh + rh / 2);
  PostMessageW(cal, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(cal, WM_LBUTTONUP, 0, at);
  PostMessageW(cal, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageW(cal, WM_LBUTTONUP, 0, at);
}

TEST_F(Pickers, ADateSlesMenuWritesTodayAndItsKeyAndButtonOpenTheRealCalendar) {
  LocaleFirstDay day{"6"};
  qxtest::ClockScope clock({rt::JulianDay(2025, 3, 3), 12 * 3600.0});
  auto e = Edit<MenuNoted<DateSle>>(gui::FieldSpec('D'));
  EXPECT_EQ(ContextMenuItems(*e), (std::vector<UINT>{IDM_DATESLE_TODAY, IDM_DATESLE_CALENDAR}));
  const gui::HyperLabel* today = e->ContextMenu()->Item(IDM_DATESLE_TODAY);
  ASSERT_TRUE(today);
  EXPECT_EQ(today->name, rt::Symbol("FILE_TODAY"));
  e->Send(WM_COMMAND, IDM_DATESLE_TODAY, 0);
  EXPECT_EQ(e->CurrentText(), "03.03.25");

  // F4: the calendar opens on the edit's date; the double-clicked day becomes its value.
  e->SetTextValue("17.05.24");
  e->SetFocus();
  Pump();
  {
    qxtest::DialogDriver calendar;
    calendar.Add("Календарь", &PickADay);
    qxtest::PressKey(e->Handle(), VK_F4);
    ASSERT_TRUE(qxtest::PumpUntil([&] { return calendar.Done() && !CalendarDialog(); }, 10000));
  }
  Pump();
  EXPECT_EQ(e->CurrentText(), "20.05.24");
  EXPECT_EQ(e->Value().AsDate(), rt::MakeDate(2024, 5, 20));
  EXPECT_TRUE(e->ValueChanged());

  // The button, left with Esc: nothing changes.
  e->SetValueChanged(false);
  qxtest::DialogDriver calendar;
  calendar.Add("Календарь", &LeaveCalendar);
  e->pb()->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  e->pb()->Send(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  ASSERT_TRUE(qxtest::PumpUntil([&] { return calendar.Done() && !CalendarDialog(); }, 10000));
  Pump();
  EXPECT_EQ(e->CurrentText(), "20.05.24");
  EXPECT_FALSE(e->ValueChanged());
}

}  // namespace

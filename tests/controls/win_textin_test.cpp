// Texts that reach an entry control from outside (pastes, Shift+Insert, Ctrl+V, texts set or
// put at the selection by other code) against the field's rules: a date field keeps a date or
// nothing, numeric and time fields change only through their keystroke engine and SetField.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "gui/gui.h"
#include "qx_edits.h"
#include "qx_test.h"
#include "qx_window.h"
#include "quarnex/datesle.h"
#include "quarnex/rightsle.h"
#include "rt/codepage.h"
#include "rt/dates.h"
#include "rt/seams.h"
#include "rt/settings.h"

namespace {

// Each way in, from the edit's current selection.
struct Way {
  const char* name;
  std::function<void(rightSle&, HWND clipboardOwner, const std::string&)> in;
};
const Way kWays[] = {
    {"typed",
     [](rightSle& e, HWND, const std::string& t) {
       for (wchar_t c : rt::ToWide(t)) e.Send(WM_CHAR, c, 1);
     }},
    {"WM_PASTE",
     [](rightSle& e, HWND owner, const std::string& t) {
       qxtest::SetClipboardText(owner, t);
       e.Send(WM_PASTE);
     }},
    {"Shift+Insert",
     [](rightSle& e, HWND owner, const std::string& t) {
       qxtest::SetClipboardText(owner, t);
       qxtest::HeldKeys shift({VK_SHIFT});
       e.Send(WM_KEYDOWN, VK_INSERT, 0x1520001);
     }},
    {"Ctrl+V",
     [](rightSle& e, HWND owner, const std::string& t) {
       qxtest::SetClipboardText(owner, t);
       {
         qxtest::HeldKeys ctrl({VK_CONTROL});
         e.Send(WM_KEYDOWN, 'V', 0x2F0001);
       }
       qxtest::Pump();
     }},
    {"EM_REPLACESEL",
     [](rightSle& e, HWND, const std::string& t) {
       e.Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(rt::ToWide(t).c_str()));
     }},
    {"WM_SETTEXT",
     [](rightSle& e, HWND, const std::string& t) {
       SetWindowTextW(e.Handle(), rt::ToWide(t).c_str());
     }},
};

const Way& WayNamed(const std::string& name) {
  for (const Way& w : kWays)
    if (name == w.name) return w;
  throw std::logic_error("no way named " + name);
}

// A field that counts its beeps.
template <class Base>
class Counted : public Base {
 public:
  int beeps = 0;
  void InvalidAction() override { ++beeps; }
};

// Digits "123456789123..." of a given length.
std::string Digits(size_t n) {
  std::string s(n, '0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('1' + i % 9);
  return s;
}

class TextIn : public qxtest::EditDialogTest<> {
 protected:
  // The field gets the focus and a selection, a text comes in by the way named, and the focus
  // goes to another control of the dialog, as a Tab or a click takes it.
  template <class Base>
  void BringIn(Counted<Base>& e, gui::Selection sel, const char* way, const std::string& text) {
    e.SetFocus();
    qxtest::Pump();
    e.SetSelection(sel);
    e.beeps = 0;
    WayNamed(way).in(e, d->Handle(), text);
    ::SetFocus(GetDlgItem(d->Handle(), 110));
    qxtest::Pump();
  }
};

TEST_F(TextIn, ADateFieldKeepsADateOrNothing) {
  rt::SetDateCountry(4);
  rt::SetCentury(true);  // DD.MM.YYYY
  auto date = Edit<Counted<DateSle>>();
  const rt::Date may17 = rt::MakeDate(2024, 5, 17), may18 = rt::MakeDate(2024, 5, 18);
  const std::string blank = "  .  .    ";
  struct Row {
    const char* name;
    const char* way;
    std::string text;
    gui::Selection sel;
    int overWrite;
    rt::Date kept;  // the value after leaving; its text is the date's
    bool beep;
  } rows[] = {
      {"an impossible date typed", "typed", "31022024", {0, -1}, 0, may17, true},
      {"an impossible date pasted", "WM_PASTE", "31.02.2024", {0, -1}, 0, may17, true},
      {"nines pasted over the date", "WM_PASTE", "99999999", {0, 0}, 2, may17, true},
      {"nines by Shift+Insert", "Shift+Insert", "99999999", {0, 0}, 2, may17, true},
      {"letters set", "WM_SETTEXT", "abcdef", {0, 0}, 0, may17, true},
      {"an impossible date set", "WM_SETTEXT", "31.02.2024", {0, 0}, 0, may17, true},
      {"a digit put before the day", "EM_REPLACESEL", "9", {0, 0}, 0, may17, true},
      {"digits pasted by the mebibyte", "WM_PASTE", Digits(1 << 16), {0, -1}, 0, may17, true},
      {"digits set by the mebibyte", "WM_SETTEXT", Digits(1 << 16), {0, 0}, 0, may17, true},
      {"a new date pasted", "Shift+Insert", "18.05.2024", {0, -1}, 0, may18, false},
      {"a new date set", "WM_SETTEXT", "18.05.2024", {0, 0}, 0, may18, false},
      {"a new date typed", "typed", "18052024", {0, -1}, 0, may18, false},
      {"nothing set", "WM_SETTEXT", "", {0, 0}, 0, rt::Date{}, false},
      {"the selection replaced by nothing", "EM_REPLACESEL", "", {0, -1}, 0, rt::Date{}, false},
  };
  for (const Row& r : rows) {
    date->SetValue(rt::Value(may17));
    date->SetOverWrite(r.overWrite);
    BringIn(*date, r.sel, r.way, r.text);
    EXPECT_EQ(date->CurrentText(), r.kept.empty() ? blank : rt::DToC(r.kept)) << r.name;
    EXPECT_EQ(date->Value().AsDate(), r.kept) << r.name;
    EXPECT_EQ(date->beeps > 0, r.beep) << r.name;
  }
}

TEST_F(TextIn, NumbersAndTimesChangeOnlyThroughTheirRules) {
  auto n = Edit<Counted<rightSle>>();
  // Insert toggled on: the engine inserts what it is given.
  auto insert = rt::seams::KeyStateSeam().Install(
      [](int vk) -> short { return vk == VK_INSERT ? 1 : 0; });
  const gui::FieldSpec money('N', 0, 2, "9999.99"), plain('N', 10, 2), time('C', 0, 0, "99:99");
  struct Row {
    const char* name;
    const gui::FieldSpec& fs;
    const char* way;
    std::string text;
    gui::Selection sel;
    const char* shown;  // nullptr: the start, kept with a beep
  } rows[] = {
      {"digits put before the number", money, "EM_REPLACESEL", "999", {2, 2}, "9912.50"},
      {"a letter among digits put", money, "EM_REPLACESEL", "1e9", {2, 2}, "1912.50"},
      {"letters put", money, "EM_REPLACESEL", "abc", {0, 0}, nullptr},
      {"a number too wide set", money, "WM_SETTEXT", "99999", {0, 0}, nullptr},
      {"a number set", money, "WM_SETTEXT", "42", {0, 0}, "  42.00"},
      {"a number set, cut to the width", money, "WM_SETTEXT", "1234.5678", {0, 0}, "1234.56"},
      {"letters set", money, "WM_SETTEXT", "abc", {0, 0}, nullptr},
      {"letters put, no picture", plain, "EM_REPLACESEL", "abc", {0, 0}, nullptr},
      {"a number too wide set, no picture", plain, "WM_SETTEXT", "99999999", {0, 0}, nullptr},
      {"a number set, no picture", plain, "WM_SETTEXT", "7.25", {0, 0}, "      7.25"},
      {"letters put into a time", time, "EM_REPLACESEL", "ab", {0, 0}, nullptr},
      {"letters set into a time", time, "WM_SETTEXT", "ab:cd", {0, 0}, nullptr},
      {"a time set", time, "WM_SETTEXT", "12:45", {0, 0}, "12:45"},
      {"a time put", time, "EM_REPLACESEL", "4", {5, 5}, nullptr},  // no room
  };
  for (const Row& r : rows) {
    n->SetFieldSpec(r.fs);
    if (&r.fs == &time) n->SetValue(rt::Value(std::string("12:30")));
    else n->SetValue(rt::Value(12.5));
    const std::string start = n->CurrentText();
    BringIn(*n, r.sel, r.way, r.text);
    const std::string shown = r.shown ? r.shown : start;
    EXPECT_EQ(n->CurrentText(), shown) << r.name;
    if (&r.fs == &time)
      EXPECT_EQ(n->Value().AsString(), shown) << r.name;
    else
      EXPECT_DOUBLE_EQ(n->Value().AsNumber(), r.fs.Val(shown).AsNumber()) << r.name;
    if (!r.shown) EXPECT_GT(n->beeps, 0) << r.name;
  }
}

// A "," pasted into a number is a thousands separator under "." decimal and dropped, while
// typed it acts as the decimal key; under "," decimal it is the decimal separator by every
// way, also in a field made while the separators were still "." and ",".
TEST_F(TextIn, ACommaInANumberIsReadByTheSeparatorsInEffect) {
  auto n = Edit<Counted<rightSle>>();  // made under the default "." decimal, "," thousands
  n->SetFieldSpec(gui::FieldSpec('N', 0, 2, "9999.99"));
  struct Row {
    char dec, thou;
    const char* way;
    const char* shown;
    double value;
  } rows[] = {
      {'.', ',', "Ctrl+V", "1250.00", 1250},
      {'.', ',', "WM_PASTE", "1250.00", 1250},
      {'.', ',', "typed", "  12.50", 12.5},
      {',', '.', "Ctrl+V", "  12,50", 12.5},
      {',', '.', "WM_PASTE", "  12,50", 12.5},
      {',', '.', "Shift+Insert", "  12,50", 12.5},
      {',', '.', "EM_REPLACESEL", "  12,50", 12.5},
      {',', '.', "typed", "  12,50", 12.5},
  };
  for (const Row& r : rows) {
    rt::SetDecimalSep(r.dec);
    rt::SetThousandSep(r.thou);
    n->SetValue(rt::Value(0.0));
    BringIn(*n, {0, -1}, r.way, "12,50");
    const std::string where = std::string(r.way) + " under " + r.dec + r.thou;
    EXPECT_EQ(n->CurrentText(), r.shown) << where;
    EXPECT_DOUBLE_EQ(n->Value().AsNumber(), r.value) << where;
    EXPECT_EQ(n->beeps, 0) << where;
  }
}

}  // namespace

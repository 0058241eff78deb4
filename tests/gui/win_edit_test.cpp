// The single-line edit in a dialog: picture typing, values, focus placement, clipboard.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "qx_test.h"
#include "qx_window.h"
#include "rt/codepage.h"
#include "rt/dates.h"
#include "rt/seams.h"
#include "rt/settings.h"

namespace {

using std::make_shared;

// Runs the pending messages in three rounds, so that a message posted while an earlier one is
// handled is still handled before the test checks.
void Pump() {
  for (int i = 0; i < 3; ++i) gui::Application::Current().RunPending();
}

// Built from the "ALLCONTROLS" template, with edit bound to id 106 and other to id 112; other is
// only a place for the focus to go when a test leaves edit.
class EditDialog : public gui::DialogWindow {
 public:
  std::shared_ptr<gui::SingleLineEdit> edit = make_shared<gui::SingleLineEdit>();
  std::shared_ptr<gui::SingleLineEdit> other = make_shared<gui::SingleLineEdit>();
  // Counts the EditChange events that come from edit; a change in other is not counted.
  int changes = 0;
  bool Build() {
    // The dialog window must exist before the controls are initialised with it as their owner; any
    // failure returns false, which SetUp turns into a failed assertion.
    if (!Init(HWND(nullptr), gui::ThisModule(), "ALLCONTROLS", false)) return false;
    if (!edit->Init(this, 106, gui::HyperLabel("EDIT")) || !other->Init(this, 112)) return false;
    Show();
    SetForegroundWindow(Handle());
    return true;
  }
  void EditChange(gui::ControlEvent& e) override {
    if (e.GetControl() == edit) ++changes;
  }
};

// Focus to the edit, as a Tab or a click does, and let the posted placement arrive.
void Focus(gui::Window& w) {
  w.SetFocus();
  Pump();
}

void Type(gui::Window& w, const std::string& chars) {
  // Each UTF-16 unit goes in as its own WM_CHAR with a repeat count of 1, so "10" is two messages
  // and a Cyrillic letter arrives as one wide character.
  for (wchar_t c : rt::ToWide(chars)) w.Send(WM_CHAR, c, 1);
}

class Edit : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings changed by one test, such as the date country and epoch, would otherwise carry over
    // into the next.
    rt::ResetSettings();
    ASSERT_TRUE(d->Build());
  }
  void TearDown() override { d->Destroy(); }
  // d must be declared before e: members are initialised in declaration order, and e binds to the
  // edit object that d already holds.
  std::shared_ptr<EditDialog> d = make_shared<EditDialog>();
  gui::SingleLineEdit& e = *d->edit;
};

TEST_F(Edit, TypingIntoAnUntouchedNumberReplacesIt) {
  e.SetTextLimit(3);
  e.SetPicture("999");
  e.SetValue(0);
  EXPECT_EQ(e.CurrentText(), "  0");
  // Mode 2 puts a caret, not a selection, at the first place of the template, here {0, 0}.
  e.SetFocusSelect(2);
  Focus(e);
  EXPECT_EQ(e.GetSelection(), (gui::Selection{0, 0}));
  // The field is untouched, so the first digit clears the shown "  0"; "10" then fills from the
  // left and leaves "10 " until the field is left.
  Type(e, "10");
  EXPECT_EQ(e.CurrentText(), "10 ");
  EXPECT_TRUE(e.Modified());
  rt::Value v = e.Value();
  EXPECT_TRUE(v.IsNumber());
  EXPECT_EQ(v.AsNumber(), 10);
  EXPECT_TRUE(e.ValueChanged());
  // Leaving the field shows the number formatted.
  Focus(*d->other);
  EXPECT_EQ(e.CurrentText(), " 10");
  EXPECT_EQ(e.Value().AsNumber(), 10);
}

TEST_F(Edit, TheValueTakesOverTheTextOnlyWhenAsked) {
  e.SetPicture("999");
  e.SetValue(5);
  Focus(e);
  Type(e, "42");
  // StoredValue keeps the 5 set in code, while Value() reads the typed text and gives 42.
  EXPECT_EQ(e.StoredValue().AsNumber(), 5) << "not yet taken over";
  EXPECT_EQ(e.Value().AsNumber(), 42);
  EXPECT_FALSE(e.Modified());
  EXPECT_GT(d->changes, 0) << "the owner heard of the changes";
  // A value set in code is not a change by the user.
  e.SetValueChanged(false);
  e.SetValue(7);
  EXPECT_FALSE(e.Modified());
  EXPECT_EQ(e.Value().AsNumber(), 7);
  EXPECT_FALSE(e.ValueChanged());
  // A text set by a message from outside counts as changed too.
  SetWindowTextW(e.Handle(), L"  9");
  EXPECT_EQ(e.Value().AsNumber(), 9);
  EXPECT_TRUE(e.ValueChanged());
}

TEST_F(Edit, RefusedCharactersLeaveTheText) {
  e.SetPicture("999");
  e.SetValue(5);
  Focus(e);
  // 'x' has no place in a '9' position, so it is dropped: the text stays "  5" and the field is
  // not marked as modified.
  Type(e, "x");
  EXPECT_EQ(e.CurrentText(), "  5");
  EXPECT_FALSE(e.Modified());
}

TEST_F(Edit, BackspaceDeleteCutPasteAndUndoStayInTheTemplate) {
  e.SetPicture("99:99");
  e.SetValue(std::string("12:30"));
  Focus(e);
  e.SetSelection({3, 3});
  // In "12:30" with the caret at 3, just after the ':', Backspace steps over the literal and
  // blanks the '2' at index 1, so the ':' stays at index 2: "1 :30".
  e.Send(WM_CHAR, VK_BACK, 1);
  EXPECT_EQ(e.CurrentText(), "1 :30");
  e.SetSelection({0, 0});
  // Delete blanks the '1' in place rather than shifting the rest left.
  e.Send(WM_KEYDOWN, VK_DELETE, 1);
  EXPECT_EQ(e.CurrentText(), "  :30");
  e.Undo();
  EXPECT_EQ(e.CurrentText(), "1 :30");

  // "0945" pasted over the whole text fills the four digit places in order, stepping over the ':'
  // to give "09:45".
  qxtest::SetClipboardText(d->Handle(), "0945");
  e.SetSelection({0, 5});
  e.Paste();
  EXPECT_EQ(e.CurrentText(), "09:45");
  e.SetSelection({3, 5});
  // Cutting indexes 3..5 puts "45" on the clipboard and blanks those places; the value as a string
  // keeps the blanks and the ':'.
  e.Cut();
  EXPECT_EQ(e.CurrentText(), "09:  ");
  EXPECT_EQ(qxtest::ClipboardText(d->Handle()), "45");
  EXPECT_EQ(e.Value().AsString(), "09:  ");
}

TEST_F(Edit, FieldSpecsWriteAndReadTheirValues) {
  rt::SetDateCountry(4);  // DD.MM.YY
  // With epoch 1930 the two-digit year in "09.03.24" reads back as 2024, as the date case expects.
  rt::SetEpoch(1930);
  // In the second case -5 at width 6 with 2 decimals shows " -5.00", the sign taking a digit
  // place; in the last, "@!" turns "абв" into "АБВ".
  struct Case {
    gui::FieldSpec field;
    rt::Value value;
    std::string text;
  } cases[] = {
      {gui::FieldSpec('N', 8, 2, "9,999.99"), rt::Value(1234.56), "1,234.56"},
      {gui::FieldSpec('N', 6, 2, "999.99"), rt::Value(-5.0), " -5.00"},
      {gui::FieldSpec('D'), rt::Value(rt::MakeDate(2024, 3, 9)), "09.03.24"},
      {gui::FieldSpec('C', 0, 0, "@!"), rt::Value("абв"), "АБВ"},
  };
  for (const Case& c : cases) {
    e.SetFieldSpec(c.field);
    e.SetValue(c.value);
    EXPECT_EQ(e.CurrentText(), c.text);
    e.SetModified(true);  // as if typed: the value is read back from the text
    rt::Value back = e.Value();
    // A string is compared with the shown text, not the value set, since "@!" makes it read back
    // in upper case.
    if (c.value.IsNumber())
      EXPECT_DOUBLE_EQ(back.AsNumber(), c.value.AsNumber()) << c.text;
    else if (c.value.IsDate())
      EXPECT_EQ(back.AsDate(), c.value.AsDate()) << c.text;
    else
      EXPECT_EQ(back.AsString(), c.text);
  }
  // A date typed over its template.
  e.SetFieldSpec(gui::FieldSpec('D'));
  e.SetValue(rt::Value(rt::Date{}));
  EXPECT_EQ(e.CurrentText(), "  .  .  ");
  Focus(e);
  e.SetSelection({0, 0});
  // Six digits fill the day, month and year places in turn, stepping over both dots.
  Type(e, "311224");
  EXPECT_EQ(e.CurrentText(), "31.12.24");
  EXPECT_EQ(e.Value().AsDate(), rt::MakeDate(2024, 12, 31));
}

TEST_F(Edit, FocusPlacementByMode) {
  e.SetPicture("(999)");
  e.SetValue(std::string("(12 )"));
  struct Case {
    int mode;
    gui::Selection expect;
  } cases[] = {{0, {0, 5}}, {1, {0, 5}}, {2, {1, 1}}, {3, {4, 4}}, {4, {5, 5}}};
  for (const Case& c : cases) {
    e.SetFocusSelect(c.mode);
    // Moving the focus away first makes each Focus(e) a new arrival.
    Focus(*d->other);
    Focus(e);
    EXPECT_EQ(e.GetSelection(), c.expect) << "mode " << c.mode;
  }
  e.SetPicture("");
  e.SetValue(std::string("ab  "));
  // Without a picture, "ab  " gives {0, 2} in mode 1 and the caret at 2 in mode 4, leaving out the
  // trailing blanks; mode 2 gives 0.
  for (auto [mode, expect] : {std::pair{1, gui::Selection{0, 2}}, {2, {0, 0}}, {4, {2, 2}}}) {
    e.SetFocusSelect(mode);
    Focus(*d->other);
    Focus(e);
    EXPECT_EQ(e.GetSelection(), expect) << "mode " << mode;
  }
}

TEST_F(Edit, ReadOnlyRefusesTyping) {
  e.SetPicture("999");
  e.SetValue(5);
  e.SetReadOnly(true);
  EXPECT_TRUE(e.ReadOnly());
  // The read-only flag is mirrored in the window's ES_READONLY style, and taken out of it again
  // once cleared.
  EXPECT_TRUE(GetWindowLongPtrW(e.Handle(), GWL_STYLE) & ES_READONLY);
  Focus(e);
  Type(e, "7");
  e.Send(WM_KEYDOWN, VK_DELETE, 1);
  EXPECT_EQ(e.CurrentText(), "  5");
  e.SetReadOnly(false);
  EXPECT_FALSE(GetWindowLongPtrW(e.Handle(), GWL_STYLE) & ES_READONLY);
}

TEST_F(Edit, UpperCaseFunctionWithoutTemplate) {
  e.SetPicture("@!");
  Focus(e);
  Type(e, "abя");
  EXPECT_EQ(e.CurrentText(), "ABЯ");
  EXPECT_EQ(e.Value().AsString(), "ABЯ");
}

TEST_F(Edit, OverwriteFollowsTheSettingAndTheInsertKey) {
  e.SetPicture("99:99");
  // Typing "1" at index 0 of "5 :3 " gives "15:3 " when inserting, the '5' moving into the blank,
  // and "1 :3 " when overwriting. By the cases, 0 inserts and 1 overwrites unless Insert is
  // toggled, which switches them, while 2 overwrites even with Insert toggled.
  struct Case {
    int overWrite;
    short insertToggled;
    const char* expect;
  } cases[] = {{0, 0, "15:3 "}, {1, 0, "1 :3 "}, {1, 1, "15:3 "}, {2, 1, "1 :3 "}};
  for (const Case& c : cases) {
    {
      // The seam answers key-state queries with insertToggled for VK_INSERT and 0 for any other
      // key; the braces bound the life of keys to this case's setup and typing.
      auto keys = rt::seams::KeyStateSeam().Install(
          [&](int vk) -> short { return vk == VK_INSERT ? c.insertToggled : 0; });
      e.SetOverWrite(c.overWrite);
      e.SetValue(std::string("5 :3 "));
      Focus(e);
      e.SetSelection({0, 0});
      Type(e, "1");
    }
    EXPECT_EQ(e.CurrentText(), c.expect) << c.overWrite << "/" << c.insertToggled;
  }
}

// Every way a text comes in from outside, into a field whose whole text is selected.
struct Way {
  const char* name;
  // Takes the edit, the window that owns the clipboard while the text is put there, and the text.
  std::function<void(gui::SingleLineEdit&, HWND clipboardOwner, const std::string&)> in;
};
const Way kWays[] = {
    {"WM_PASTE",
     [](gui::SingleLineEdit& e, HWND owner, const std::string& t) {
       qxtest::SetClipboardText(owner, t);
       e.Send(WM_PASTE);
     }},
    {"Ctrl+V",
     [](gui::SingleLineEdit& e, HWND owner, const std::string& t) {
       qxtest::SetClipboardText(owner, t);
       // 'V' - '@' is 22, the control character Ctrl+V produces; the lParam gives a repeat count
       // of 1 and scan code 0x2F.
       e.Send(WM_CHAR, 'V' - '@', 0x2F0001);
     }},
    {"Shift+Insert",
     [](gui::SingleLineEdit& e, HWND owner, const std::string& t) {
       qxtest::SetClipboardText(owner, t);
       // Shift is held only while the key-down is sent; bit 24 of the lParam marks Insert as an
       // extended key, with scan code 0x52.
       qxtest::HeldKeys shift({VK_SHIFT});
       e.Send(WM_KEYDOWN, VK_INSERT, 0x1520001);
     }},
    {"EM_REPLACESEL",
     [](gui::SingleLineEdit& e, HWND, const std::string& t) {
       // The wide string is a temporary that lives to the end of the full expression, so the
       // pointer stays valid while the message is handled; TRUE makes the replacement undoable.
       e.Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(rt::ToWide(t).c_str()));
     }},
    {"WM_SETTEXT",
     [](gui::SingleLineEdit& e, HWND, const std::string& t) {
       SetWindowTextW(e.Handle(), rt::ToWide(t).c_str());
     }},
};

// A character field with a picture takes what its picture lets in, by every way, and no more
// than the picture's width; a whole text set from outside goes in whole or not at all.
TEST_F(Edit, EveryWayInPassesThePicture) {
  // For example "xy1234567" pasted into "999-99-99" loses x and y and lays the seven digits across
  // the groups as "123-45-67", while the same text by WM_SETTEXT is refused whole and "987-65-43"
  // stays.
  struct Row {
    const char* picture;
    const char* start;
    const char* way;  // nullptr: every way
    std::string text;
    const char* shown;  // after leaving the field, and its value; nullptr: the start, kept
  } rows[] = {
      {"999-99-99", "987-65-43", "WM_PASTE", "xy1234567", "123-45-67"},
      {"999-99-99", "987-65-43", "Ctrl+V", "xy1234567", "123-45-67"},
      {"999-99-99", "987-65-43", "Shift+Insert", "xy1234567", "123-45-67"},
      {"999-99-99", "987-65-43", "EM_REPLACESEL", "xy1234567", "123-45-67"},
      {"999-99-99", "987-65-43", "WM_SETTEXT", "xy1234567", nullptr},
      {"999-99-99", "987-65-43", nullptr, "123-45-67", "123-45-67"},
      {"@! AAAA", "ABCD", "Shift+Insert", "xy12", "XY  "},
      {"@! AAAA", "ABCD", "EM_REPLACESEL", "ab12cd", nullptr},
      {"@! AAAA", "ABCD", "WM_SETTEXT", "xy12", nullptr},
      {"@! AAAA", "ABCD", "WM_SETTEXT", "wxyz", "WXYZ"},
      {"@R 999", "987", "Shift+Insert", "1x2", "12 "},
      {"@R 999", "987", "WM_SETTEXT", "12a", nullptr},
      {"@! AAAA", "ABCD", nullptr, std::string(65536, 'q'), nullptr},
  };
  for (const Row& r : rows) {
    for (const Way& w : kWays) {
      // A row with a way runs only that way; a row without one runs all five.
      if (r.way && std::string(r.way) != w.name) continue;
      e.SetPicture(r.picture);
      e.SetValue(std::string(r.start));
      Focus(e);
      e.SetSelection({0, -1});
      w.in(e, d->Handle(), r.text);
      Focus(*d->other);
      const std::string where =
          std::string(w.name) + " of \"" + r.text.substr(0, 12) + "\" into " + r.picture;
      const std::string shown = r.shown ? r.shown : r.start;
      EXPECT_EQ(e.CurrentText(), shown) << where;
      EXPECT_EQ(e.Value().AsString(), shown) << where;
    }
  }
}

}  // namespace

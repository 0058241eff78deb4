// An entry control's text stays one its rules allow whatever message changed it: a Unicode
// character, a cut or a clear, a text that a parent sets from inside a notification, a text
// longer than the field or not a number as a whole; and the value survives the window.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gui/gui.h"
#include "qx_edits.h"
#include "qx_test.h"
#include "qx_window.h"
#include "quarnex/calcsle.h"
#include "quarnex/datesle.h"
#include "quarnex/inlinecalcsle.h"
#include "quarnex/rightsle.h"
#include "rt/codepage.h"
#include "rt/dates.h"
#include "rt/seams.h"
#include "rt/settings.h"

namespace {

using std::make_shared;

// A field that counts its beeps.
template <class Base>
class Counted : public Base {
 public:
  int beeps = 0;
  void InvalidAction() override { ++beeps; }
};

// A parent that, once, sets a text of its own into the edit from its EN_CHANGE or EN_UPDATE
// handler, or reads the edit's value in every EN_CHANGE (live totals).
class Parent : public qxtest::EditDialog {
 public:
  WORD code = 0;
  std::wstring text;  // set once, when not empty
  std::function<void()> onChange;

 protected:
  long Dispatch(gui::Event& e) override {
    if (e.message == WM_COMMAND && e.lParam) {
      if (HIWORD(e.wParam) == EN_CHANGE && onChange) onChange();
      if (HIWORD(e.wParam) == code && !text.empty()) {
        const std::wstring t = std::move(text);
        text.clear();
        SetWindowTextW(reinterpret_cast<HWND>(e.lParam), t.c_str());
      }
    }
    return EditDialog::Dispatch(e);
  }
};

class HeldText : public qxtest::EditDialogTest<Parent> {
 protected:
  void Leave() {
    ::SetFocus(GetDlgItem(d->Handle(), 110));
    qxtest::Pump();
  }
  void Enter(gui::SingleLineEdit& e, gui::Selection sel) {
    e.SetFocus();
    qxtest::Pump();
    e.SetSelection(sel);
  }
};

const rt::Date kMay17 = rt::MakeDate(2024, 5, 17);

// The kinds of field the faults were seen in, each with its start value.
struct Kind {
  const char* name;
  gui::FieldSpec fs;
  rt::Value start;
};

TEST_F(HeldText, ATextAParentSetsWhileTheFieldWritesDoesNotRideOnIt) {
  rt::SetDateCountry(4);  // DD.MM.YY
  const Kind kinds[] = {
      {"number", gui::FieldSpec('N', 0, 2, "9999.99"), rt::Value(12.5)},
      {"date", gui::FieldSpec('D'), rt::Value(kMay17)},
      {"time", gui::FieldSpec('C', 0, 0, "99:99"), rt::Value(std::string("12:34"))},
      {"picture", gui::FieldSpec('C', 0, 0, "999-99-99"), rt::Value(std::string("123-45-67"))},
  };
  struct Write {
    const char* name;
    std::function<void(rightSle&, const Kind&)> run;
  } writes[] = {
      {"a typed key", [](rightSle& e, const Kind&) { e.Send(WM_CHAR, '1', 1); }},
      {"WM_CLEAR", [](rightSle& e, const Kind&) { e.Send(WM_CLEAR); }},
      {"an accepted WM_SETTEXT",
       [](rightSle& e, const Kind& k) {
         const char* t = k.fs.ValType() == 'N' ? "42"
                         : k.fs.ValType() == 'D' ? "18.05.24"
                         : k.fs.Picture() == "99:99" ? "11:22"
                                                     : "765-43-21";
         SetWindowTextW(e.Handle(), rt::ToWide(t).c_str());
       }},
      {"SetValue",
       [](rightSle& e, const Kind& k) {
         if (k.fs.ValType() == 'N') e.SetValue(rt::Value(7.0));
         else if (k.fs.ValType() == 'D') e.SetValue(rt::Value(rt::MakeDate(2024, 5, 18)));
         else e.SetValue(rt::Value(std::string(k.fs.Picture() == "99:99" ? "11:22" : "765-43-21")));
       }},
  };
  auto e = Edit<Counted<rightSle>>();
  for (const Kind& k : kinds) {
    for (const Write& w : writes) {
      for (WORD code : {WORD(EN_CHANGE), WORD(EN_UPDATE)}) {
        // What the write gives with a quiet parent, then with one that sets "abc" meanwhile.
        std::string shown[2];
        rt::Value value[2];
        for (int noisy = 0; noisy < 2; ++noisy) {
          e->SetFieldSpec(k.fs);
          e->SetValue(k.start);
          Enter(*e, {0, -1});
          d->code = code;
          if (noisy) d->text = L"abc";
          w.run(*e, k);
          d->text.clear();
          Leave();
          shown[noisy] = e->CurrentText();
          value[noisy] = e->Value();
        }
        const std::string where = std::string(k.name) + ", " + w.name +
                                  (code == EN_CHANGE ? ", EN_CHANGE" : ", EN_UPDATE");
        EXPECT_EQ(shown[1], shown[0]) << where;
        EXPECT_TRUE(value[1].ExactlyEquals(value[0]))
            << where << ": " << value[1].AsString() << " for " << value[0].AsString();
      }
    }
  }
}

TEST_F(HeldText, AUnicodeCharacterIsTypedLikeAnyOther) {
  rt::SetDateCountry(4);
  const Kind kinds[] = {
      {"date", gui::FieldSpec('D'), rt::Value(kMay17)},
      {"number", gui::FieldSpec('N', 10, 2), rt::Value(1234.56)},
      {"time", gui::FieldSpec('C', 0, 0, "99:99"), rt::Value(std::string("12:34"))},
      {"picture", gui::FieldSpec('C', 0, 0, "999-99-99"), rt::Value(std::string("123-45-67"))},
  };
  auto e = Edit<Counted<rightSle>>();
  for (const Kind& k : kinds) {
    for (WPARAM c : {WPARAM('A'), WPARAM('5')}) {
      std::string shown[2];
      rt::Value value[2];
      int beeps[2] = {};
      for (UINT message : {UINT(WM_CHAR), UINT(WM_UNICHAR)}) {
        const int i = message == WM_UNICHAR;
        e->SetFieldSpec(k.fs);
        e->SetValue(k.start);
        Enter(*e, {1, 1});
        e->beeps = 0;
        e->Send(message, c, 1);
        Leave();
        shown[i] = e->CurrentText();
        value[i] = e->Value();
        beeps[i] = e->beeps;
      }
      const std::string where = std::string(k.name) + ", " + static_cast<char>(c);
      EXPECT_EQ(shown[1], shown[0]) << where;
      EXPECT_TRUE(value[1].ExactlyEquals(value[0])) << where;
      EXPECT_EQ(beeps[1], beeps[0]) << where;
    }
  }
  EXPECT_EQ(e->Send(WM_UNICHAR, UNICODE_NOCHAR, 0), TRUE);
}

// Text from outside into a date or a picture: more than the field holds is refused whole,
// whether the excess is past the field's width or past its last edit position.
TEST_F(HeldText, ADateOrPictureLongerThanTheFieldIsRefusedWhole) {
  rt::SetDateCountry(4);  // DD.MM.YY
  auto e = Edit<Counted<rightSle>>();
  const gui::FieldSpec date('D'), picture('C', 0, 0, "999-99-99");
  struct Row {
    const gui::FieldSpec& fs;
    const char* way;
    const char* text;
    const char* shown;  // nullptr: kept, with a beep
  } rows[] = {
      {date, "WM_SETTEXT", "15.03.2024", nullptr},
      {date, "WM_SETTEXT", "29.02.2023", nullptr},
      {date, "WM_SETTEXT", "31.12.9999", nullptr},
      {date, "WM_PASTE", "15.03.2024", nullptr},
      {date, "EM_REPLACESEL", "15.03.2024", nullptr},
      {date, "WM_PASTE", "18.05.24\r\n", "18.05.24"},
      {date, "WM_SETTEXT", "18.05.24", "18.05.24"},
      {date, "WM_PASTE", "15032024", nullptr},
      {date, "EM_REPLACESEL", "150324", "15.03.24"},
      {picture, "WM_SETTEXT", "123-45-678", nullptr},
      {picture, "WM_PASTE", "123-45-678", nullptr},
      {picture, "EM_REPLACESEL", "123-45-678", nullptr},
      {picture, "WM_PASTE", "12345678", nullptr},
      {picture, "EM_REPLACESEL", "7654321x", nullptr},
      {picture, "WM_SETTEXT", "12345678", nullptr},
      {picture, "WM_PASTE", "765-43-21", "765-43-21"},
      {picture, "WM_PASTE", "765-43-21\r\n", "765-43-21"},
      {picture, "EM_REPLACESEL", "7654321", "765-43-21"},
      {picture, "WM_SETTEXT", "765-43-21", "765-43-21"},
  };
  for (const Row& r : rows) {
    const bool isDate = &r.fs == &date;
    e->SetFieldSpec(r.fs);
    e->SetValue(isDate ? rt::Value(kMay17) : rt::Value(std::string("123-45-67")));
    const std::string start = e->CurrentText();
    const rt::Value startValue = e->Value();
    Enter(*e, {0, -1});
    e->beeps = 0;
    const std::wstring w = rt::ToWide(r.text);
    LRESULT answer = TRUE;
    if (std::string(r.way) == "WM_SETTEXT") {
      answer = e->Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w.c_str()));
    } else if (std::string(r.way) == "WM_PASTE") {
      qxtest::SetClipboardText(d->Handle(), r.text);
      e->Send(WM_PASTE);
    } else {
      e->Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(w.c_str()));
    }
    Leave();
    const std::string where = std::string(r.way) + " " + r.text;
    EXPECT_EQ(e->CurrentText(), r.shown ? r.shown : start) << where;
    if (!r.shown) {
      EXPECT_TRUE(e->Value().ExactlyEquals(startValue)) << where;
      EXPECT_GT(e->beeps, 0) << where;
      if (std::string(r.way) == "WM_SETTEXT") {
        EXPECT_EQ(answer, FALSE) << where;
      }
    }
  }
}

// A text set whole into a number or a time is one number as a whole, of at most fifteen
// significant digits, or it is refused whole: the old value stays.
TEST_F(HeldText, ASetTextIsANumberAsAWholeOrRefused) {
  auto e = Edit<Counted<rightSle>>(60, 200);
  const gui::FieldSpec money('N', 0, 2, "9999.99"), plain('N', 10, 2), time('C', 0, 0, "99:99"),
      wide('N', 0, 0, std::string(20, '9')), wider('N', 0, 0, std::string(25, '9')),
      cents('N', 0, 2, "99999999999999.99");
  struct Row {
    const gui::FieldSpec& fs;
    const char* text;
    const char* shown;  // nullptr: kept, with a beep
  } rows[] = {
      {wide, "1234567890123456", nullptr},
      {wider, "12345678901234567890", nullptr},
      {cents, "12345678901234.56", nullptr},
      {wide, "123456789012345", "     123456789012345"},
      {cents, "1234567890123.45", " 1234567890123.45"},
      {plain, "\t42", nullptr},
      {plain, "\r\n42", nullptr},
      {plain, "x42", nullptr},
      {plain, "\n1234", nullptr},
      {plain, "12abc34", nullptr},
      {plain, "1e308", nullptr},
      {money, "\t42", nullptr},
      {money, "12abc34", nullptr},
      {money, "1e308", nullptr},
      {time, "\t42", nullptr},
      {time, "x42", nullptr},
      {time, "-1:00", nullptr},
      {plain, " 42 ", "     42.00"},
      {plain, "-42", "    -42.00"},
      {money, "42", "  42.00"},
      {time, "11:22", "11:22"},
  };
  for (const Row& r : rows) {
    const bool isTime = &r.fs == &time;
    e->SetFieldSpec(r.fs);
    e->SetValue(isTime ? rt::Value(std::string("12:34")) : rt::Value(12.5));
    const std::string start = e->CurrentText();
    e->beeps = 0;
    const std::wstring w = rt::ToWide(r.text);
    const LRESULT answer = e->Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w.c_str()));
    const std::string shown = r.shown ? r.shown : start;
    std::string where = r.fs.Picture() + " ";
    for (char c : std::string(r.text)) where += c < 32 ? std::string("\\x") + char('0' + c / 16) +
                                                             "0123456789abcdef"[c % 16]
                                                       : std::string(1, c);
    EXPECT_EQ(e->CurrentText(), shown) << where;
    if (isTime) {
      EXPECT_EQ(e->Value().AsString(), shown) << where;
    } else {
      // The shown text is the stored value.
      EXPECT_EQ(e->Value().AsNumber(), r.fs.Val(shown).AsNumber()) << where;
    }
    EXPECT_EQ(answer, r.shown ? TRUE : FALSE) << where;
    EXPECT_EQ(e->beeps > 0, r.shown == nullptr) << where;
  }
}

// Cut and clear in a time field remove the selection as the Delete key does.
TEST_F(HeldText, ATimeLosesASelectionOnlyAsItsEngineWrites) {
  auto e = Edit<Counted<rightSle>>();
  e->SetFieldSpec(gui::FieldSpec('C', 0, 0, "99:99"));
  struct Way {
    const char* name;
    std::function<void()> run;
  } ways[] = {
      {"Delete", [&] { e->Send(WM_KEYDOWN, VK_DELETE, 0); }},
      {"WM_CUT", [&] { e->Send(WM_CUT); }},
      {"WM_CLEAR", [&] { e->Send(WM_CLEAR); }},
      {"Ctrl+X",
       [&] {
         qxtest::HeldKeys ctrl({VK_CONTROL});
         e->Send(WM_KEYDOWN, 'X', 0x2D0001);
         e->Send(WM_CHAR, 'X' - '@', 0x2D0001);
       }},
  };
  std::string byDelete;
  for (const Way& w : ways) {
    e->SetValue(rt::Value(std::string("12:34")));
    Enter(*e, {1, 4});
    qxtest::SetClipboardText(d->Handle(), "");
    w.run();
    Leave();
    if (byDelete.empty()) byDelete = e->CurrentText();
    EXPECT_EQ(e->CurrentText(), byDelete) << w.name;
    EXPECT_EQ(e->Value().AsString(), byDelete) << w.name;
    if (w.name[0] != 'D' && std::string(w.name) != "WM_CLEAR") {
      EXPECT_EQ(qxtest::ClipboardText(d->Handle()), "2:3") << w.name;
    }
  }
  EXPECT_EQ(byDelete, "  :14");
}

// The key-down runs Ctrl+V or Ctrl+Z; the character that follows it does nothing more.
TEST_F(HeldText, ClipboardKeysActOnceInADateField) {
  rt::SetDateCountry(4);
  rt::SetCentury(true);  // DD.MM.YYYY
  auto e = Edit<Counted<DateSle>>();
  e->SetOverWrite(2);
  auto press = [&](char letter) {
    qxtest::HeldKeys ctrl({VK_CONTROL});
    e->Send(WM_KEYDOWN, static_cast<WPARAM>(letter), 0x2F0001);
    e->Send(WM_CHAR, static_cast<WPARAM>(letter - '@'), 0x2F0001);
  };
  // Ctrl+V of "18" over the day.
  e->SetValue(rt::Value(kMay17));
  Enter(*e, {0, 2});
  qxtest::SetClipboardText(d->Handle(), "18");
  press('V');
  EXPECT_EQ(e->CurrentText(), "18.05.2024");
  Leave();
  EXPECT_EQ(e->Value().AsDate(), rt::MakeDate(2024, 5, 18));
  // Ctrl+Z after a typed day.
  e->SetValue(rt::Value(kMay17));
  Enter(*e, {0, 0});
  e->Send(WM_CHAR, '2', 1);
  EXPECT_EQ(e->CurrentText(), "27.05.2024");
  press('Z');
  EXPECT_EQ(e->CurrentText(), "17.05.2024");
  Leave();
  EXPECT_EQ(e->Value().AsDate(), kMay17);
}

// A refused date brings back the value the field held when it got the focus, never one read
// half-way through the typing; and undo does not bring the refused text back.
TEST_F(HeldText, ARefusedDateBringsBackTheValueHeldOnEntry) {
  rt::SetDateCountry(4);
  rt::SetCentury(true);
  auto e = Edit<Counted<DateSle>>();
  e->SetOverWrite(2);
  for (bool reading : {false, true}) {
    d->onChange = reading ? std::function<void()>([&] { e->Value(); }) : nullptr;
    e->SetValue(rt::Value(kMay17));
    Enter(*e, {0, 0});
    e->beeps = 0;
    for (char c : std::string("3002")) e->Send(WM_CHAR, static_cast<WPARAM>(c), 1);
    EXPECT_EQ(e->CurrentText(), "30.02.2024") << reading;
    Leave();
    EXPECT_EQ(e->CurrentText(), "17.05.2024") << reading;
    EXPECT_EQ(e->Value().AsDate(), kMay17) << reading;
    EXPECT_GT(e->beeps, 0) << reading;
    e->Send(WM_UNDO);
    EXPECT_EQ(e->CurrentText(), "17.05.2024") << reading;
    EXPECT_EQ(e->Value().AsDate(), kMay17) << reading;
  }
  d->onChange = nullptr;
}

// Every number field answers its last value after its window has gone: the value it was given
// or the number typed into it.
TEST_F(HeldText, ANumberFieldAnswersItsValueAfterTheWindowHasGone) {
  struct Field {
    const char* name;
    std::function<std::shared_ptr<rightSle>()> make;
    gui::FieldSpec fs;
  } fields[] = {
      {"rightSle", [] { return make_shared<rightSle>(); }, gui::FieldSpec('N', 0, 2, "9999.99")},
      {"rightSle without a picture", [] { return make_shared<rightSle>(); },
       gui::FieldSpec('N', 10, 2)},
      {"CalcSLE", [] { return make_shared<CalcSLE>(); }, gui::FieldSpec('N', 0, 2, "999.99")},
      {"inlineCalcSLE", [] { return make_shared<inlineCalcSLE>(); },
       gui::FieldSpec('N', 0, 2, "999.99")},
  };
  for (const Field& f : fields) {
    for (bool typed : {false, true}) {
      for (bool wholeDialog : {false, true}) {
        auto dialog = make_shared<qxtest::EditDialog>();
        ASSERT_TRUE(dialog->Build());
        auto e = f.make();
        ASSERT_TRUE(e->Init(dialog.get(), 300, gui::Point{10, 60}, gui::Dimension{100, 20}));
        e->SetFieldSpec(f.fs);
        e->SetValue(rt::Value(typed ? 0.0 : 12.5));
        if (typed) {
          e->SetFocus();
          qxtest::Pump();
          e->SetSelection({0, 0});
          e->Send(WM_CHAR, '4', 1);
          e->Send(WM_CHAR, '2', 1);
        }
        const double shown = e->Value().AsNumber();
        ASSERT_DOUBLE_EQ(shown, typed ? 42 : 12.5) << f.name;
        if (wholeDialog) dialog->Destroy(); else e->Destroy();
        const std::string where =
            std::string(f.name) + (typed ? ", typed" : ", set") + (wholeDialog ? ", dialog" : "");
        EXPECT_FALSE(e->Handle()) << where;
        EXPECT_DOUBLE_EQ(e->Value().AsNumber(), shown) << where;
        if (!wholeDialog) dialog->Destroy();
      }
    }
  }
}

}  // namespace

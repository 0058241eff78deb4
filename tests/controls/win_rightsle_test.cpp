// The right-aligned edit in a dialog: construction by name, the key router, caret placement
// on focus, numeric paste, and the attached button.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "qx_edits.h"
#include "qx_test.h"
#include "qx_window.h"
#include "quarnex/pickerseams.h"
#include "quarnex/rightsle.h"
#include "resources/controls_ids.h"
#include "rt/classes.h"
#include "rt/codepage.h"
#include "rt/dates.h"
#include "rt/seams.h"
#include "rt/settings.h"

namespace {

using std::make_shared;

using qxtest::Posted;
using qxtest::PressEnter;
using qxtest::Pump;
using Keys = qxtest::HeldKeys;

// A subclass as client programs write them: with a PostInit that Init calls by name.
class ClientSle : public rightSle {
 public:
  int postInits = 0;
  int pickers = 0;
  int beeps = 0;
  bool throwOnEnter = false;
  void PostInit() { ++postInits; }
  void InvalidAction() override { ++beeps; }
  bool processEnter() override {
    if (throwOnEnter) throw std::runtime_error("from processEnter");
    return rightSle::processEnter();
  }
  void ShowCalendar() override {
    rightSle::ShowCalendar();
    ++pickers;
  }
  const std::string& StripChars() const { return cStripChars; }
  bool ReplaceAll() const { return lReplaceAll; }

 protected:
  const gui::MethodTable* Methods() const override {
    static const gui::MethodTable t(rightSle::Methods(),
                                    {gui::Method("PostInit", &ClientSle::PostInit)});
    return &t;
  }
};

class SleDialog : public qxtest::EditDialog {
 public:
  std::shared_ptr<gui::SingleLineEdit> left = make_shared<gui::SingleLineEdit>();
  std::shared_ptr<ClientSle> sle = make_shared<ClientSle>();
  std::shared_ptr<gui::SingleLineEdit> right = make_shared<gui::SingleLineEdit>();
  std::shared_ptr<gui::PushButton> ok = make_shared<gui::PushButton>();
  std::shared_ptr<gui::PushButton> picker = make_shared<gui::PushButton>();
  int okPresses = 0;

  bool Build() {
    return EditDialog::Build() && left->Init(this, 108) && sle->Init(this, 109) &&
           right->Init(this, 110) && ok->Init(this, 111, gui::HyperLabel("PushOk")) &&
           picker->Init(this, 112);
  }
  void PushOk() { ++okPresses; }

 protected:
  const gui::MethodTable* Methods() const override {
    static const gui::MethodTable t(EditDialog::Methods(),
                                    {gui::Method("PushOk", &SleDialog::PushOk)});
    return &t;
  }
};

// The dialog manager's query for an Enter key-down.
LRESULT EnterQuery(gui::Window& w) {
  MSG m{};
  m.hwnd = w.Handle();
  m.message = WM_KEYDOWN;
  m.wParam = VK_RETURN;
  m.lParam = 0x1C0001;
  return w.Send(WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&m));
}

class RightSle : public qxtest::EditDialogTest<SleDialog> {
 protected:
  void SetUp() override {
    EditDialogTest::SetUp();
    Posted(nullptr);
  }
  // The calendar answers at once instead of opening its dialog.
  rt::Seam<qx::seams::CalendarPickerHook>::Scope calendar{qx::seams::CalendarPickerSeam(),
                                                          [](rightSle&) { return rt::Date{}; }};
  void Focus(gui::Window& w) {
    w.SetFocus();
    Pump();
  }
  ClientSle& e = *d->sle;
};

TEST(RightSleClass, IsCreatedByItsName) {
  EXPECT_TRUE(rt::IsClass("RIGHTSLE"));
  auto obj = rt::CreateObject("rightSle");
  auto sle = std::dynamic_pointer_cast<rightSle>(obj);
  ASSERT_TRUE(sle);
  EXPECT_EQ(sle->Handle(), nullptr) << "made, not yet initialised";
}

TEST_F(RightSle, InitSetsItsDefaultsAndCallsPostInit) {
  EXPECT_EQ(e.postInits, 1);
  EXPECT_EQ(e.FocusSelect(), 2);
  EXPECT_EQ(e.NDIRECTION, 1);
  EXPECT_EQ(e.SYMMETHOD, rt::Symbol("ShowCalendar"));
  EXPECT_EQ(e.FirstDayoftheweek, 99u);
  EXPECT_TRUE(e.LALIGNCALENDARLEFT);
  EXPECT_EQ(e.StripChars(), ",()$ ");
  EXPECT_EQ(e.pb(), nullptr);
  // The thousands separator in effect at construction stays the control's.
  rt::SetThousandSep(' ');
  auto other = make_shared<ClientSle>();
  ASSERT_TRUE(other->Init(d.get(), 200, gui::Point{5, 5}, gui::Dimension{40, 20}));
  rt::SetThousandSep('.');
  EXPECT_EQ(other->StripChars(), " ()$ ");
}

TEST_F(RightSle, TheMinutesFieldReadsBackTheTypedNumber) {
  e.SetTextLimit(3);
  e.SetPicture("999");
  e.SetValue(0);
  EXPECT_EQ(e.CurrentText(), "  0");
  Focus(e);
  EXPECT_EQ(e.GetSelection(), (gui::Selection{0, 0}));
  PostMessageW(e.Handle(), WM_CHAR, '1', 0x20001);
  PostMessageW(e.Handle(), WM_CHAR, '0', 0xB0001);
  Pump();
  rt::Value v = e.Value();
  ASSERT_TRUE(v.IsNumber());
  EXPECT_EQ(v.AsNumber(), 10);
  EXPECT_EQ(v.AsNumber() * 60, 600);

  e.Hide();
  EXPECT_FALSE(IsWindowVisible(e.Handle()));
  e.Show();
  EXPECT_TRUE(IsWindowVisible(e.Handle()));
}

TEST_F(RightSle, EnterMovesTheFocusWithoutPressingTheDefaultButton) {
  struct Case {
    const char* what;
    long direction;
    bool processEnterKey;
    int focusId;  // where the focus ends
    int presses;  // default-button presses
  } cases[] = {
      {"next tab stop", 1, true, 110, 0},
      {"previous tab stop", 2, true, 108, 0},
      {"another direction leaves Enter to the dialog", 3, true, 109, 1},
      {"ProcessEnterKey off leaves Enter to the dialog", 1, false, 109, 1},
  };
  for (const Case& c : cases) {
    e.NDIRECTION = c.direction;
    e.ProcessEnterKey(rt::Value(c.processEnterKey));
    d->okPresses = 0;
    Focus(e);
    PressEnter(e.Handle());
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focusId) << c.what;
    EXPECT_EQ(d->okPresses, c.presses) << c.what;
  }
}

TEST_F(RightSle, TheRouterAnswersTheEnterQuery) {
  Focus(e);
  // Answered and consumed: the dialog manager is told to leave the key alone.
  EXPECT_EQ(EnterQuery(e), DLGC_WANTMESSAGE);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 110);
  // A query for the Enter character (the dialog manager's second question) moves nothing.
  Focus(e);
  MSG ch{};
  ch.message = WM_CHAR;
  ch.wParam = VK_RETURN;
  e.Send(WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&ch));
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 109);
  // Unhandled with a direction of 3: the platform's answer.
  e.NDIRECTION = 3;
  EXPECT_NE(EnterQuery(e) & DLGC_WANTCHARS, 0) << "the edit control's own answer";
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 109);
}

// A slot of the client's subclass that throws, called by the library's key router: the
// exception passes the library's frames to the platform's window procedure, which reports it,
// and the edit goes on working.
TEST_F(RightSle, AnExceptionFromAClientSlotIsReportedAndTheEditGoesOn) {
  class Recording : public gui::Application {
   public:
    std::vector<std::string> exceptions;
    void UnhandledException(const std::string& what) override { exceptions.push_back(what); }
  } app;
  Focus(e);
  e.throwOnEnter = true;
  EXPECT_NE(EnterQuery(e) & DLGC_WANTCHARS, 0) << "unhandled: the edit control's own answer";
  EXPECT_EQ(app.exceptions, std::vector<std::string>{"from processEnter"});
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 109);
  e.throwOnEnter = false;
  EXPECT_EQ(EnterQuery(e), DLGC_WANTMESSAGE);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 110);
}

TEST_F(RightSle, EnterActsAsTabEvenWhenReadOnly) {
  e.IsEnterExit(rt::Value(true));
  e.SetReadOnly(true);
  Focus(e);
  Posted(e.Handle());
  EXPECT_EQ(EnterQuery(e), DLGC_WANTMESSAGE);
  auto posted = Posted(e.Handle());
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(posted[0].wParam, static_cast<WPARAM>(VK_TAB));
  EXPECT_EQ(posted[1].message, static_cast<UINT>(WM_KEYUP));
  // Through the dialog manager the pair moves the focus on, and no button is pressed.
  Focus(e);
  PressEnter(e.Handle());
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 110);
  EXPECT_EQ(d->okPresses, 0);
}

TEST_F(RightSle, CtrlEnterOpensThePickerWhenTheMethodExists) {
  Focus(e);
  {
    Keys ctrl({VK_CONTROL});
    Posted(e.Handle());
    EnterQuery(e);
    auto posted = Posted(e.Handle());
    EXPECT_EQ(qxtest::CountPosted(posted, WM_LBUTTONDBLCLK, 0), 1);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 109) << "the focus stays";
    // A name that names no method of the edit: Enter moves on as usual.
    e.SYMMETHOD = rt::Symbol("sleSearch");
    EnterQuery(e);
    EXPECT_EQ(qxtest::CountPosted(Posted(e.Handle()), WM_LBUTTONDBLCLK, 0), 0);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 110);
  }
}

TEST_F(RightSle, EscAsksTheOwnerToCancelOnKeyDownAndKeyUp) {
  for (bool readOnly : {false, true}) {
    e.SetReadOnly(readOnly);
    Posted(d->Handle());
    e.Send(WM_KEYDOWN, VK_ESCAPE, 0x10001);
    e.Send(WM_KEYUP, VK_ESCAPE, 0xC0010001);
    auto posted = Posted(d->Handle());
    EXPECT_EQ(qxtest::CountPosted(posted, WM_COMMAND, IDCANCEL), 2) << "read-only " << readOnly;
  }
}

TEST_F(RightSle, ClipboardKeysAreTheControlsUnlessReadOnly) {
  e.SetValue(std::string("abc"));
  auto clipboard = [&] { return qxtest::ClipboardText(d->Handle()); };
  auto clear = [&] {
    OpenClipboard(d->Handle());
    EmptyClipboard();
    CloseClipboard();
  };
  Keys ctrl({VK_CONTROL});
  clear();
  e.SetSelection({0, 2});
  e.Send(WM_KEYDOWN, 'C', 1);
  EXPECT_EQ(clipboard(), "ab");
  // A read-only edit leaves the key-down to the platform, which copies on the character.
  clear();
  e.SetReadOnly(true);
  e.Send(WM_KEYDOWN, 'C', 1);
  EXPECT_EQ(clipboard(), "");
  // The control characters of the clipboard keys never reach the text.
  e.SetReadOnly(false);
  e.SetSelection({3, 3});
  e.Send(WM_CHAR, 24, 1);
  e.Send(WM_CHAR, 'v', 1);
  EXPECT_EQ(e.CurrentText(), "abc");
}

TEST_F(RightSle, CaretPlacementOnFocus) {
  e.SetPicture("(999)");
  struct Case {
    const char* what;
    int mode;
    rt::Value value;
    bool obey;
    gui::Selection expect;
    int placements;  // EM_SETSEL posted: the platform's, and the edit's own unless it stops
  } cases[] = {
      {"mode 0 selects all", 0, rt::Value(0), false, {0, 5}, 2},
      {"mode 1 selects the trimmed text", 1, rt::Value(0), false, {0, 5}, 2},
      {"mode 2: before the first edit position", 2, rt::Value(0), false, {1, 1}, 2},
      {"mode 3: the template's last place", 3, rt::Value(0), false, {4, 4}, 2},
      {"mode 4: after the trimmed text", 4, rt::Value(0), false, {5, 5}, 2},
      {"a value keeps the platform's placement", 2, rt::Value(12), false, {1, 1}, 1},
      {"unless ObeyFocus", 2, rt::Value(12), true, {1, 1}, 2},
  };
  for (const Case& c : cases) {
    e.ObeyFocus(rt::Value(c.obey));
    e.SetValue(c.value);
    e.SetFocusSelect(c.mode);
    Focus(*d->left);
    Posted(e.Handle());
    e.SetFocus();
    auto posted = Posted(e.Handle());
    int placements = 0;
    for (const MSG& m : posted) {
      if (m.message == EM_SETSEL) ++placements;
      DispatchMessageW(&m);
    }
    Pump();
    EXPECT_EQ(placements, c.placements) << c.what;
    EXPECT_EQ(e.GetSelection(), c.expect) << c.what;
  }
  e.SetFocusSelect(0);
  Focus(*d->left);
  Focus(e);
  EXPECT_TRUE(e.ReplaceAll()) << "mode 0 sets replace-all";
}

TEST_F(RightSle, ARememberedCaretComesBack) {
  e.SetValue(std::string("abcdef"));
  e.LREMEMBERPOSITION = true;
  Focus(e);
  e.SetSelection({3, 3});
  Focus(*d->right);
  e.SetSelection({0, 0});
  Focus(e);
  EXPECT_EQ(e.GetSelection(), (gui::Selection{3, 3}));
}

TEST_F(RightSle, NumericPasteTypesTheDigitsOneByOne) {
  rt::SetThousandSep(' ');
  auto n = make_shared<ClientSle>();
  ASSERT_TRUE(n->Init(d.get(), 201, gui::Point{5, 5}, gui::Dimension{80, 20}));
  n->SetFieldSpec(gui::FieldSpec('N', 10, 2));
  auto put = [&](const std::string& text) { qxtest::SetClipboardText(d->Handle(), text); };
  auto typed = [&](const std::vector<MSG>& ms) {
    std::string s;
    for (const MSG& m : ms)
      if (m.message == WM_CHAR) s += rt::FromWide(std::wstring(1, static_cast<wchar_t>(m.wParam)));
    return s;
  };
  put("(1 234.50)");
  n->SetValue(rt::Value(0.0));
  n->SetSelection({0, 0});
  Posted(n->Handle());
  EXPECT_TRUE(n->rslePaste());
  auto ms = Posted(n->Handle());
  EXPECT_EQ(typed(ms), "1234.50");
  EXPECT_EQ(qxtest::CountPosted(ms, WM_KEYDOWN, VK_DELETE), 0);

  // A selection is deleted first; a minus sign is kept.
  put("-7");
  n->SetSelection({0, 3});
  n->rslePaste();
  ms = Posted(n->Handle());
  ASSERT_GE(ms.size(), 4u);
  EXPECT_EQ(ms[0].message, static_cast<UINT>(EM_SETSEL));
  EXPECT_EQ(ms[1].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(ms[1].wParam, static_cast<WPARAM>(VK_DELETE));
  EXPECT_EQ(typed(ms), "-7");

  // No more characters than the field can take.
  n->SetPicture("999.99");
  put(std::string(5000, '9'));
  n->rslePaste();
  EXPECT_EQ(typed(Posted(n->Handle())).size(), 6u);

  // Nothing to paste.
  OpenClipboard(d->Handle());
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(n->rslePaste());
}

// Digits "123456789123..." of a given length.
std::string Digits(size_t n) {
  std::string s(n, '0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('1' + i % 9);
  return s;
}

TEST_F(RightSle, APasteOrASetTextBringsNoMoreThanTheFieldHolds) {
  auto n = make_shared<ClientSle>();
  ASSERT_TRUE(n->Init(d.get(), 201, gui::Point{5, 5}, gui::Dimension{80, 20}));
  n->SetFieldSpec(gui::FieldSpec('N', 0, 2, "999.99"));
  const HWND h = n->Handle();
  // Each way a text comes in, from a field whose whole text is selected, as after a
  // double-click. Ctrl+V posts what it types; the others have typed it when they return.
  auto paste = [&](const std::string& text, const std::function<void()>& how) {
    qxtest::SetClipboardText(d->Handle(), text);
    n->SetValue(rt::Value(0.0));
    n->SetSelection({0, -1});
    n->beeps = 0;
    how();
    return n->CurrentText();
  };
  auto message = [&] { n->Send(WM_PASTE); };
  auto shiftInsert = [&] {
    Keys shift({VK_SHIFT});
    n->Send(WM_KEYDOWN, VK_INSERT, 0x1520001);
  };
  auto ctrlV = [&] {
    {
      Keys ctrl({VK_CONTROL});
      n->Send(WM_KEYDOWN, 'V', 0x2F0001);
    }
    Pump();
  };
  // Typed through the keystroke engine: three digits fill the integer part, the other three
  // of the six that the field holds find no room.
  const std::string longer = Digits(40);
  ASSERT_EQ(paste(longer, message), "123.00");
  ASSERT_EQ(n->beeps, 3);
  ASSERT_EQ(paste(longer, shiftInsert), "123.00") << "not the edit's own raw paste";
  ASSERT_EQ(paste(longer, ctrlV), "123.00");
  // A text set from outside is cut to the field's width, then formatted: six digits do not fit
  // "999.99", and the field keeps its text.
  SetWindowTextW(h, rt::ToWide(longer).c_str());
  ASSERT_EQ(n->CurrentText(), "123.00");

  // A mebibyte comes in as quickly, by every way.
  const std::string huge = Digits(1 << 20);
  EXPECT_EQ(paste(huge, message), "123.00");
  EXPECT_EQ(paste(huge, shiftInsert), "123.00");
  EXPECT_EQ(paste(huge, ctrlV), "123.00");
  SetWindowTextW(h, rt::ToWide(huge).c_str());
  EXPECT_EQ(n->CurrentText(), "123.00");
  SetWindowTextW(h, rt::ToWide("45." + Digits(1 << 20)).c_str());
  EXPECT_EQ(n->CurrentText(), " 45.12");

  // Without a picture the field holds its FieldSpec's length; a time field its picture's.
  n->SetFieldSpec(gui::FieldSpec('N', 10, 2));
  SetWindowTextW(h, rt::ToWide("1234." + longer).c_str());
  EXPECT_EQ(n->CurrentText(), "   1234.12");
  n->SetFieldSpec(gui::FieldSpec('C', 0, 0, "99:99"));
  SetWindowTextW(h, L"12:345678");
  EXPECT_EQ(n->CurrentText(), "12:34");
  // A text field keeps whatever it is given.
  n->SetFieldSpec(gui::FieldSpec('C'));
  SetWindowTextW(h, rt::ToWide(longer).c_str());
  EXPECT_EQ(n->CurrentText(), longer);
}

TEST_F(RightSle, APasteWithoutANumberIsRefusedAndTheValueKept) {
  auto n = make_shared<ClientSle>();
  ASSERT_TRUE(n->Init(d.get(), 201, gui::Point{5, 5}, gui::Dimension{80, 20}));
  n->SetFieldSpec(gui::FieldSpec('N', 10, 2));
  struct Way {
    const char* what;
    std::function<void()> paste;
  } ways[] = {
      {"the paste message", [&] { n->Send(WM_PASTE); }},
      {"Shift+Insert",
       [&] {
         Keys shift({VK_SHIFT});
         n->Send(WM_KEYDOWN, VK_INSERT, 0x1520001);
       }},
      {"Ctrl+V",
       [&] {
         {
           Keys ctrl({VK_CONTROL});
           n->Send(WM_KEYDOWN, 'V', 0x2F0001);
         }
         Pump();
       }},
  };
  for (const Way& w : ways) {
    for (const char* text : {"abc", "-", "( $ )"}) {
      qxtest::SetClipboardText(d->Handle(), text);
      for (gui::Selection sel : {gui::Selection{0, -1}, gui::Selection{10, 10}}) {
        n->SetValue(rt::Value(12.5));
        n->SetSelection(sel);
        n->beeps = 0;
        w.paste();
        EXPECT_EQ(n->CurrentText(), "     12.50") << w.what << " of \"" << text << '"';
        EXPECT_EQ(n->Value().AsNumber(), 12.5) << w.what << " of \"" << text << '"';
        EXPECT_EQ(n->beeps, 1) << w.what << " of \"" << text << '"';
      }
    }
    // Letters around a number are passed over; the number is typed.
    qxtest::SetClipboardText(d->Handle(), "ab7c");
    n->SetSelection({0, -1});
    w.paste();
    EXPECT_EQ(n->CurrentText(), "      7.00") << w.what;
  }
}

TEST_F(RightSle, ANumericValueFollowsTheTextAtOnce) {
  e.SetFieldSpec(gui::FieldSpec('N', 6, 2, "999.99"));
  e.SetValue(rt::Value(5.0));
  SetWindowTextW(e.Handle(), L" 42.50");
  EXPECT_DOUBLE_EQ(e.StoredValue().AsNumber(), 5.0) << "the platform has not taken it over";
  EXPECT_DOUBLE_EQ(e.Value().AsNumber(), 42.5);
  e.SetFieldSpec(std::nullopt);
  e.SetPicture("999");
  e.SetValue(7);
  EXPECT_EQ(e.ZeroPad(), "007");
}

TEST_F(RightSle, TheAttachedButtonFollowsTheEdit) {
  e.SetButton(d->picker);
  HWND b = d->picker->Handle();
  e.Disable();
  EXPECT_TRUE(e.ReadOnly());
  EXPECT_FALSE(IsWindowEnabled(e.Handle()));
  EXPECT_FALSE(IsWindowEnabled(b));
  e.Enable();
  EXPECT_FALSE(e.ReadOnly());
  EXPECT_TRUE(IsWindowEnabled(e.Handle()));
  EXPECT_TRUE(IsWindowEnabled(b));
  e.SetReadOnly(true);
  EXPECT_TRUE(IsWindowEnabled(e.Handle())) << "read-only, but enabled";
  EXPECT_FALSE(IsWindowEnabled(b));
  e.SetReadOnly(false);
  e.Hide();
  EXPECT_FALSE(IsWindowVisible(b));
  e.Show();
  EXPECT_TRUE(IsWindowVisible(b));
  EXPECT_EQ(e.OwnerAlignment(0x580), 0x580);
  e.Destroy();
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(make_shared<rightSle>()->OwnerAlignment(0x580), 0) << "no window, no alignment";
}

TEST_F(RightSle, DateKeys) {
  rt::SetDateCountry(4);
  rt::SetEpoch(1930);
  qxtest::ClockScope today({rt::JulianDay(2024, 5, 17), 0});
  e.SetFieldSpec(gui::FieldSpec('D'));
  e.SetValue(rt::Value(rt::Date{}));
  e.Send(WM_CHAR, '+', 1);
  EXPECT_EQ(e.CurrentText(), "  .  .  ") << "a sign never reaches the text";
  e.Send(WM_COMMAND, IDM_DATESLE_TODAY, 0);
  EXPECT_EQ(e.CurrentText(), "17.05.24");
  e.Send(WM_LBUTTONDBLCLK, 0, 0);
  e.Send(WM_COMMAND, IDM_DATESLE_CALENDAR, 0);
  EXPECT_EQ(e.pickers, 2) << "the picker of SYMMETHOD, by double-click and by the menu";
}

}  // namespace

// Input and controls: named events, the up-down control, owner-drawn buttons, colours, the
// combo box and a custom control class of the test module.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "gui_test_ids.h"
#include "qx_picture.h"
#include "qx_window.h"

namespace {

using std::make_shared;

// A custom control of the test module's own class, as the library's controls are.
class Panel : public gui::CustomControl {
 public:
  // Each named event is recorded as a short string in order, which NamedEvents compares whole.
  std::vector<std::string> seen;
  struct Spin {
    UINT code;
    int id, pos, delta;
  };
  // One entry per up-down notification: its code, the control id, the position before the step and
  // the delta.
  std::vector<Spin> spinLog;
  bool refuseSpin = false;
  // 0 leaves WM_GETDLGCODE unhandled; any other value is handed back as the message's result.
  LRESULT dialogCode = 0;

  // Char() gives one narrow char, so Я (U+042F) is recorded as the byte "\xDF" the test expects.
  void KeyChar(gui::CharEvent& e) override { seen.push_back(std::string("char:") + e.Char()); }
  void MouseMove(gui::MouseEvent& e) override {
    // For a lParam of (7, 9) this records "move:7,9", so TopDownY gives the y counted from the
    // top.
    seen.push_back("move:" + std::to_string(e.Position().x) + "," + std::to_string(e.TopDownY()));
  }
  void MouseWheel(gui::MouseWheelEvent& e) override {
    // The test's delta of -WHEEL_DELTA is recorded as towards the user, +WHEEL_DELTA as away.
    seen.push_back(e.TowardsUser() ? "wheel:towards" : "wheel:away");
  }
  void DialogCode(gui::DialogCodeEvent& e) override {
    // Only a key-down of Return counts as enter; a WM_CHAR of Return, or no message at all, gives
    // "code:other".
    seen.push_back(e.IsKeyDown(VK_RETURN) ? "code:enter" : "code:other");
    if (dialogCode) e.SetHandled(dialogCode);
  }
  void ShowContextMenu(gui::ContextMenuEvent& e) override {
    // A WM_CONTEXTMENU whose lParam is -1 comes from the keyboard; one with coordinates comes from
    // the mouse.
    seen.push_back(e.FromKeyboard() ? "menu:keyboard" : "menu:mouse");
    e.SetHandled();
  }
  void SpinnerDeltaPos(gui::SpinnerEvent& e) override {
    spinLog.push_back({e.NotifyCode(), e.ControlId(), e.Position(), e.Delta()});
    // Answering UDN_DELTAPOS with TRUE stops the up-down control from taking the step; the
    // notification is still logged.
    if (refuseSpin) e.SetHandled(TRUE);
  }

 protected:
  // Must match the name registered in Inputs::Build, or the panel's window cannot be made.
  const wchar_t* WindowClass() const override { return L"TestPanel"; }
  HINSTANCE WindowModule() const override { return gui::ThisModule(); }
};

// An owner-drawn button that paints itself black and notes the states it was drawn in.
class BlackButton : public gui::PushButton {
 public:
  std::vector<UINT> states;
  void DrawItem(gui::DrawItemEvent& e) override {
    // Marking the draw handled keeps it from reaching the owner's DrawItem, so OwnerDraw finds
    // this id never in the dialog's record.
    states.push_back(e.ItemState());
    e.GetCanvas().FillRect(e.ItemRect(), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    e.SetHandled(TRUE);
  }
};

class Inputs : public gui::DialogWindow {
 public:
  std::shared_ptr<gui::ComboBox> combo = make_shared<gui::ComboBox>();
  std::shared_ptr<BlackButton> drawn = make_shared<BlackButton>();
  std::shared_ptr<gui::PushButton> plain = make_shared<gui::PushButton>();
  std::shared_ptr<Panel> panel = make_shared<Panel>();
  std::shared_ptr<gui::SingleLineEdit> edit = make_shared<gui::SingleLineEdit>();
  std::shared_ptr<gui::FixedText> text = make_shared<gui::FixedText>();
  std::vector<int> ownerDrawn;  // ids the dialog drew for its controls

  bool Build() {
    // The class is registered before Init, since the dialog's template holds a TestPanel child;
    // the && chain stops at the first failure.
    return gui::CustomControl::RegisterWindowClass(gui::ThisModule(), L"TestPanel") &&
           Init(HWND(nullptr), gui::ThisModule(), "INPUTS", false) &&
           combo->Init(this, IDC_COMBO) && drawn->Init(this, IDC_OWNERDRAWN) &&
           plain->Init(this, IDC_PLAINBUTTON) && panel->Init(this, IDC_PANEL) &&
           edit->Init(this, IDC_ROWS) && text->Init(this, 205);
  }
  // Paints in white each owner-drawn control that does not handle its own draw, and records its
  // id.
  void DrawItem(gui::DrawItemEvent& e) override {
    ownerDrawn.push_back(e.ControlId());
    e.GetCanvas().FillRect(e.ItemRect(), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    e.SetHandled(TRUE);
  }
};

std::shared_ptr<Inputs> Shown() {
  auto d = make_shared<Inputs>();
  // EXPECT_TRUE rather than ASSERT_TRUE, because an ASSERT cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(d->Build());
  d->Show();
  qxtest::Pump();
  return d;
}

void Redraw(HWND h) {
  // Invalidates the window and all its children, erases them and paints at once; the pump then
  // handles what painting posted.
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  qxtest::Pump();
}

TEST(CustomControlClass, AModuleRegistersItsOwnClassForItsTemplates) {
  auto d = Shown();
  ASSERT_TRUE(d->panel->Handle());
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  ASSERT_TRUE(GetClassInfoExW(gui::ThisModule(), L"TestPanel", &wc));
  EXPECT_TRUE(wc.style & CS_DBLCLKS);
  // hbrBackground holds a system colour index plus one, here the button face.
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  // Registering again is harmless; the same class also makes controls in code.
  EXPECT_TRUE(gui::CustomControl::RegisterWindowClass(gui::ThisModule(), L"TestPanel"));
  auto more = make_shared<Panel>();
  // A panel made in code at (5, 5), 30 by 30, gets the same window class as the one from the
  // template.
  ASSERT_TRUE(more->Init(d.get(), 300, gui::Point{5, 5}, gui::Dimension{30, 30}));
  wchar_t cls[32] = {};
  GetClassNameW(more->Handle(), cls, 32);
  EXPECT_STREQ(cls, L"TestPanel");
  d->EndDialog();
}

TEST(NamedEvents, CharactersMouseWheelDialogCodeAndContextMenu) {
  auto d = Shown();
  Panel& p = *d->panel;
  HWND h = p.Handle();
  RECT rc{};
  GetClientRect(h, &rc);
  SendMessageW(h, WM_CHAR, 0x042F, 1);  // Я
  SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(7, 9));
  SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  // WM_GETDLGCODE carries the message being checked in its lParam; 0x1C0001 is scan code 0x1C with
  // a repeat count of 1.
  MSG enter{h, WM_KEYDOWN, VK_RETURN, 0x1C0001, 0, {}};
  MSG ch{h, WM_CHAR, VK_RETURN, 0x1C0001, 0, {}};
  p.dialogCode = DLGC_WANTALLKEYS;
  EXPECT_EQ(SendMessageW(h, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)),
            DLGC_WANTALLKEYS);
  SendMessageW(h, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&ch));
  SendMessageW(h, WM_GETDLGCODE, 0, 0);
  SendMessageW(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), -1);
  SendMessageW(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(50, 60));
  std::vector<std::string> want = {"char:\xDF",     "move:7," + std::to_string(9),
                                   "wheel:towards", "wheel:away",
                                   "code:enter",    "code:other",
                                   "code:other",    "menu:keyboard",
                                   "menu:mouse"};
  EXPECT_EQ(p.seen, want);
  d->EndDialog();
}

TEST(VerticalSpinner, RangePositionClientAndTheStepAskedOfItsOwner) {
  auto d = Shown();
  Panel& p = *d->panel;
  auto year = make_shared<gui::SingleLineEdit>();
  ASSERT_TRUE(year->Init(&p, 0, gui::Point{2, 40}, gui::Dimension{50, 20}));
  auto spin = make_shared<gui::VerticalSpinner>();
  ASSERT_TRUE(spin->Init(&p, 1102, gui::Point{52, 40}, gui::Dimension{20, 20}, UDS_ARROWKEYS));
  spin->SetRange(1752, 2999);
  spin->SetPosition(2024);
  spin->SetClient(year);
  EXPECT_EQ(spin->Range(), std::make_pair(1752, 2999));
  EXPECT_EQ(spin->Position(), 2024);
  EXPECT_EQ(reinterpret_cast<HWND>(spin->Send(UDM_GETBUDDY)), year->Handle());
  EXPECT_EQ(spin->Client(), year);

  // A click on the upper arrow, as the user makes it.
  auto click = [&](bool up) {
    RECT r{};
    GetClientRect(spin->Handle(), &r);
    // The middle of the control at a quarter of its height hits the upper arrow, at three quarters
    // the lower; the messages are posted, so the pump handles them as input.
    LPARAM at = MAKELPARAM(r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
    PostMessageW(spin->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(spin->Handle(), WM_LBUTTONUP, 0, at);
    qxtest::Pump();
  };
  click(true);
  ASSERT_EQ(p.spinLog.size(), 1u);
  EXPECT_EQ(p.spinLog[0].code, static_cast<UINT>(UDN_DELTAPOS));
  EXPECT_EQ(p.spinLog[0].id, 1102);
  // The notification reports the position before the step, 2024, with delta 1; afterwards the
  // position is 2025.
  EXPECT_EQ(p.spinLog[0].pos, 2024);
  EXPECT_EQ(p.spinLog[0].delta, 1);
  EXPECT_EQ(spin->Position(), 2025);
  click(false);
  ASSERT_EQ(p.spinLog.size(), 2u);
  EXPECT_EQ(p.spinLog[1].delta, -1);
  EXPECT_EQ(spin->Position(), 2024);
  // The owner may refuse the step.
  p.refuseSpin = true;
  click(true);
  ASSERT_EQ(p.spinLog.size(), 3u);
  // The click is still notified, making three entries, but the position stays 2024.
  EXPECT_EQ(spin->Position(), 2024);
  d->EndDialog();
}

TEST(OwnerDraw, TheControlDrawsItselfElseItsOwnerDrawsIt) {
  auto d = Shown();
  Redraw(d->Handle());
  ASSERT_FALSE(d->drawn->states.empty());
  // The dialog drew only the button that does not draw itself.
  EXPECT_EQ(std::count(d->ownerDrawn.begin(), d->ownerDrawn.end(), IDC_OWNERDRAWN), 0);
  EXPECT_GT(std::count(d->ownerDrawn.begin(), d->ownerDrawn.end(), IDC_PLAINBUTTON), 0);
  // What the button drew is on the screen: its area is black, the other one's white.
  auto pic = qxtest::Capture(d->Handle(), qxtest::CaptureFrom::WindowDC);
  RECT r{};
  GetClientRect(d->drawn->Handle(), &r);
  // More than 90% of the button's interior must be dark: for a client area of 75 by 23 that is
  // over 73 × 21 × 9 / 10 = 1379 pixels.
  EXPECT_GT(qxtest::CountDark(pic, d->Handle(), d->drawn->Handle(), 1),
            (r.right - 2) * (r.bottom - 2) * 9 / 10);
  // The dialog drew the plain button white, so none of its pixels count as dark.
  EXPECT_EQ(qxtest::CountDark(pic, d->Handle(), d->plain->Handle(), 1), 0);
  // Pressed and disabled states reach the drawing.
  d->drawn->states.clear();
  // Setting the pushed state makes the button draw again with ODS_SELECTED in its state.
  d->drawn->Send(BM_SETSTATE, TRUE);
  qxtest::Pump();
  ASSERT_FALSE(d->drawn->states.empty());
  EXPECT_TRUE(d->drawn->states.back() & ODS_SELECTED);
  d->drawn->Send(BM_SETSTATE, FALSE);
  d->drawn->Disable();
  // The button is redrawn after it is disabled, so that the last recorded state carries
  // ODS_DISABLED.
  Redraw(d->drawn->Handle());
  EXPECT_TRUE(d->drawn->states.back() & ODS_DISABLED);
  d->EndDialog();
}

TEST(Colours, TheDialogsBackgroundReachesItsControlsAndAnEditKeepsItsOwn) {
  auto d = Shown();
  gui::Color green = gui::Color::FromRGB(190, 220, 190);
  d->SetBackgroundColor(green);
  d->edit->SetTextColor(gui::Color::FromRGB(1, 0, 0));
  HDC dc = CreateCompatibleDC(nullptr);
  // Sends a colour message to the dialog as a control would, with the memory DC in wParam and the
  // control's window in lParam, and returns the brush it gives back.
  auto brushFor = [&](UINT msg, HWND from) {
    return reinterpret_cast<HBRUSH>(
        SendMessageW(d->Handle(), msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(from)));
  };
  HBRUSH mine = d->BackgroundBrush()->Handle();
  EXPECT_EQ(brushFor(WM_CTLCOLORDLG, d->Handle()), mine);
  // A static gets the dialog's brush too, and the DC's background colour is set to the green.
  EXPECT_EQ(brushFor(WM_CTLCOLORSTATIC, d->text->Handle()), mine);
  EXPECT_EQ(GetBkColor(dc), green.Value());
  EXPECT_EQ(brushFor(WM_CTLCOLORBTN, d->plain->Handle()), mine);
  // An edit gets the system window brush instead, while the text colour set on it reaches the DC.
  EXPECT_EQ(brushFor(WM_CTLCOLOREDIT, d->edit->Handle()), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 0, 0));
  DeleteDC(dc);
  // On the screen: the dialog's face is green.
  Redraw(d->Handle());
  auto pic = qxtest::Capture(d->Handle(), qxtest::CaptureFrom::WindowDC);
  RECT text{}, win{};
  GetWindowRect(d->text->Handle(), &text);
  GetWindowRect(d->Handle(), &win);
  // The pixel 3 right of and below the static's bottom-right corner, in window coordinates, lies
  // on the dialog's face; 0xBEDCBE is 190, 220, 190, the same in either byte order because red and
  // blue are equal.
  EXPECT_EQ(pic.At(text.right - win.left + 3, text.bottom - win.top + 3),
            static_cast<uint32_t>(0xBEDCBE));
  d->EndDialog();
}

TEST(ComboBox, SortedItemsSelectedByTextWhateverTheCase) {
  auto d = Shown();
  auto& c = *d->combo;
  c.FillUsing({"Сжатый элит", "Авто", "Элит", "Сжатый"});
  // FillUsing sorts the items, so they read "Авто", "Сжатый", "Сжатый элит", "Элит".
  ASSERT_EQ(c.ItemCount(), 4);
  EXPECT_EQ(c.Item(0), "Авто");
  EXPECT_EQ(c.Item(3), "Элит");
  EXPECT_EQ(c.CurrentItemNo(), -1);
  EXPECT_EQ(c.CurrentItem(), "");
  // "сжатый" matches "Сжатый" whatever the case, and the whole text must match, so "Сжатый элит"
  // is not chosen.
  EXPECT_TRUE(c.SelectItem("сжатый"));
  EXPECT_EQ(c.CurrentItem(), "Сжатый");
  EXPECT_EQ(c.CurrentText(), "Сжатый");
  // No such item: the selection stays; a part of a text is no match.
  EXPECT_FALSE(c.SelectItem("Нет"));
  EXPECT_FALSE(c.SelectItem("Сжат"));
  EXPECT_EQ(c.CurrentItem(), "Сжатый");
  d->EndDialog();
}

}  // namespace

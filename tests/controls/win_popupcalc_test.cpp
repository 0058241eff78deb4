// The pop-up calculator as the user runs it: buttons clicked, Enter pressed in the display,
// the dialog ended by SAVE/EXIT, QUIT or Esc; the caller's number settings back afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "qx_test.h"
#include "qx_window.h"
#include "quarnex/popupcalc.h"
#include "resources/controls_ids.h"
#include "rt/settings.h"

namespace {

using std::make_shared;

constexpr UINT kScript = WM_APP + 1;  // runs the next step of the script inside the modal loop

// The calculator with a script of steps, each run from the dialog's own message loop.
class ScriptedCalc : public PopUpCalc {
 public:
  std::vector<std::function<void(ScriptedCalc&)>> steps;
  std::vector<std::string> seen;  // the display when a step asked for it
  size_t next = 0;

  HWND Item(int id) const { return GetDlgItem(Handle(), id); }
  std::string Display() const {
    wchar_t buf[64] = {};
    GetWindowTextW(Item(IDC_POPUPCALC_DISPLAY), buf, 64);
    std::string s;
    for (wchar_t* p = buf; *p; ++p) s += static_cast<char>(*p);
    return s;
  }
  void Click(int id) { SendMessageW(Item(id), BM_CLICK, 0, 0); }
  void Queue() { PostMessageW(Handle(), kScript, 0, 0); }

  long Dispatch(gui::Event& e) override {
    if (e.message == kScript) {
      if (next < steps.size()) steps[next++](*this);
      if (next < steps.size() && !Ended()) Queue();
      return 1;
    }
    return PopUpCalc::Dispatch(e);
  }
};

// Ids of the buttons the tests click.
enum { kSave = 101, kQuit = 102, kB7 = 103, kB2 = 110, kB3 = 111, kB1 = 109, kB0 = 112,
       kDot = 113, kPlus = 122, kDivide = 120, kEquals = 130, kC = 129 };

class PopUp : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::ResetSettings();
    rt::SetDecimals(2);
    rt::SetFixed(true);
  }
  void TearDown() override { rt::ResetSettings(); }
  void Run(ScriptedCalc& c) {
    c.Queue();
    c.Show(gui::ShowCentered);
  }
};

TEST_F(PopUp, EnterInTheDisplayIsOneEqualsAndSaveExitHandsTheResultBack) {
  auto c = make_shared<ScriptedCalc>();
  ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string(""))));
  c->steps = {
      [](ScriptedCalc& s) {
        s.Click(kC);
        s.Click(kB2);
        s.Click(kPlus);
        s.Click(kB3);
        // Enter through the dialog manager, as the user presses it in the display.
        SetFocus(s.Item(IDC_POPUPCALC_DISPLAY));
        PostMessageW(s.Item(IDC_POPUPCALC_DISPLAY), WM_KEYDOWN, VK_RETURN, 0x1C0001);
        PostMessageW(s.Item(IDC_POPUPCALC_DISPLAY), WM_CHAR, VK_RETURN, 0x1C0001);
        PostMessageW(s.Item(IDC_POPUPCALC_DISPLAY), WM_KEYUP, VK_RETURN, 0xC01C0001);
      },
      [](ScriptedCalc& s) { s.seen.push_back(s.Display()); },
      [](ScriptedCalc& s) {
        EXPECT_FALSE(rt::GetFixed()) << "fixed decimals are off while the calculator works";
        s.Click(kSave);
      },
  };
  Run(*c);
  ASSERT_EQ(c->seen.size(), 1u);
  EXPECT_EQ(c->seen[0], "5.") << "one Enter is one =";
  EXPECT_EQ(c->SEXPORT, "5.");
  EXPECT_EQ(c->Result(), 1);
  EXPECT_TRUE(rt::GetFixed());
  EXPECT_EQ(rt::GetDecimals(), 2);
}

TEST_F(PopUp, SaveExitFinishesAPendingOperation) {
  auto c = make_shared<ScriptedCalc>();
  ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string("1"))));
  c->steps = {[](ScriptedCalc& s) {
                s.seen.push_back(s.Display());
                s.Click(kDivide);
                s.Click(kB3);
                s.Click(kSave);
              }};
  Run(*c);
  EXPECT_EQ(c->seen.at(0), "1.");
  EXPECT_EQ(c->SEXPORT, "0.3333333333333333");
  EXPECT_EQ(rt::GetDecimals(), 2) << "the caller's decimals, not the display's 16";
  EXPECT_TRUE(rt::GetFixed());
}

TEST_F(PopUp, TypedKeysGoThroughTheDisplaysFilter) {
  auto c = make_shared<ScriptedCalc>();
  ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string(""))));
  c->steps = {
      [](ScriptedCalc& s) {
        s.Click(kC);
        HWND d = s.Item(IDC_POPUPCALC_DISPLAY);
        SetFocus(d);
        for (char ch : std::string("7/0=")) PostMessageW(d, WM_CHAR, ch, 1);
      },
      [](ScriptedCalc& s) {
        s.seen.push_back(s.Display());
        HWND d = s.Item(IDC_POPUPCALC_DISPLAY);
        for (char ch : std::string("+x5..")) PostMessageW(d, WM_CHAR, ch, 1);
      },
      [](ScriptedCalc& s) {
        s.seen.push_back(s.Display());
        s.Click(kQuit);
      },
  };
  Run(*c);
  ASSERT_EQ(c->seen.size(), 2u);
  EXPECT_EQ(c->seen[0], "Error");
  EXPECT_EQ(c->seen[1], "5.") << "refused, ignored, a new number, one point";
  EXPECT_EQ(c->SEXPORT, "");
  EXPECT_EQ(c->Result(), 0);
}

TEST_F(PopUp, EscAndTheCloseBoxReturnNothingAndRestoreTheSettings) {
  for (bool closeBox : {false, true}) {
    rt::SetFixed(true);
    auto c = make_shared<ScriptedCalc>();
    ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string("12"))));
    c->steps = {[closeBox](ScriptedCalc& s) {
      s.Click(kB1);
      if (closeBox) PostMessageW(s.Handle(), WM_CLOSE, 0, 0);
      else PostMessageW(s.Handle(), WM_COMMAND, IDCANCEL, 0);
    }};
    Run(*c);
    EXPECT_EQ(c->SEXPORT, "") << closeBox;
    EXPECT_TRUE(c->Ended()) << closeBox;
    EXPECT_TRUE(rt::GetFixed()) << closeBox;
    EXPECT_EQ(rt::GetDecimals(), 2) << closeBox;
  }
}

TEST_F(PopUp, TheButtonsTextsAreTidiedLikeTypedOnes) {
  auto c = make_shared<ScriptedCalc>();
  ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string(""))));
  c->steps = {[](ScriptedCalc& s) {
    s.Click(kC);
    s.Click(kDot);
    s.seen.push_back(s.Display());
    s.Click(kC);
    s.Click(kB0);
    s.Click(kB0);
    s.seen.push_back(s.Display());
    s.Click(kB7);
    s.seen.push_back(s.Display());
    s.Click(kQuit);
  }};
  Run(*c);
  EXPECT_EQ(c->seen, (std::vector<std::string>{"0.", "0", "07"}));
}

TEST_F(PopUp, ADisplayTextThatIsNoNumberShowsError) {
  auto c = make_shared<ScriptedCalc>();
  ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string(""))));
  c->steps = {[](ScriptedCalc& s) {
    for (const wchar_t* text : {L"1e999", L"nan"}) {
      s.Click(kC);
      SetWindowTextW(s.Item(IDC_POPUPCALC_DISPLAY), text);  // as a client sets it
      s.Click(kEquals);
      s.seen.push_back(s.Display());
    }
    s.Click(kB2);
    s.seen.push_back(s.Display());
    s.Click(kQuit);
  }};
  Run(*c);
  EXPECT_EQ(c->seen, (std::vector<std::string>{"Error", "Error", "2"}));
}

// A paste into the display goes in as the display's keys would type it, or not at all.
TEST_F(PopUp, APasteIntoTheDisplayIsTypedOrRefusedWhole) {
  struct Row {
    const char* name;
    std::string text;
    bool shiftInsert;
    const char* saved;
  } rows[] = {
      {"letters", "abc", false, "0.0"},
      {"an exponent", "1e5", false, "0.0"},
      {"an exponent by Shift+Insert", "1e5", true, "0.0"},
      {"an operator", "2+3", false, "0.0"},
      {"more than the display shows", std::string(19, '1'), false, "0.0"},
      {"digits and a point", "12.5", false, "12.5"},
      {"digits by Shift+Insert", "42", true, "42"},
  };
  for (const Row& r : rows) {
    auto c = make_shared<ScriptedCalc>();
    ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string("5"))));
    c->steps = {[&r](ScriptedCalc& s) {
      HWND d = s.Item(IDC_POPUPCALC_DISPLAY);
      s.Click(kC);
      qxtest::SetClipboardText(s.Handle(), r.text);
      if (r.shiftInsert) {
        qxtest::HeldKeys shift({VK_SHIFT});
        SendMessageW(d, WM_KEYDOWN, VK_INSERT, 0x1520001);
      } else {
        SendMessageW(d, WM_PASTE, 0, 0);
      }
      s.Click(kSave);
    }};
    Run(*c);
    EXPECT_EQ(c->SEXPORT, r.saved) << r.name;
  }
}

}  // namespace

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

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
// Each wide character is cast to char, so only characters below 256 come back unchanged; at most
// 63 characters are read.
std::string Display(HWND dialog) {
  wchar_t buf[64] = {};
  GetWindowTextW(Item(dialog, IDC_POPUPCALC_DISPLAY), buf, 64);
  std::string s;
  for (wchar_t* p = buf; *p; ++p) s += static_cast<char>(*p);
  return s;
}
// The tests read the display straight after a click, relying on SendMessageW returning only once
// the button has handled BM_CLICK.
void Click(HWND dialog, int id) { SendMessageW(Item(dialog, id), BM_CLICK, 0, 0); }

// Ids of the buttons the tests click.
enum { kSave = 101, kQuit = 102, kB7 = 103, kB2 = 110, kB3 = 111, kB1 = 109, kB0 = 112,
       kDot = 113, kPlus = 122, kDivide = 120, kEquals = 130, kC = 129 };

class PopUp : public ::testing::Test {
 protected:
  // Every test starts with two fixed decimals, so it can check that the calculator turns fixed
  // decimals off while it runs and puts both settings back when it closes.
  void SetUp() override {
    rt::ResetSettings();
    rt::SetDecimals(2);
    rt::SetFixed(true);
  }
  // Resets again so that settings changed by a failing test do not leak into the next one.
  void TearDown() override { rt::ResetSettings(); }
  // Shows the calculator modal and runs the steps from inside its loop, in order, each once
  // what the one before it posted has been handled.
  void Run(PopUpCalc& c, const std::vector<std::function<void(HWND)>>& steps) {
    qxtest::DialogDriver driver;
    for (const auto& step : steps) driver.Add(c, step);
    // Show is modal and returns only once the dialog has ended; a step still pending then means
    // the dialog closed too early.
    c.Show(gui::ShowCentered);
    EXPECT_TRUE(driver.Done()) << "the calculator closed before the last step";
  }
};

TEST_F(PopUp, EnterInTheDisplayIsOneEqualsAndSaveExitHandsTheResultBack) {
  auto c = make_shared<PopUpCalc>();
  std::vector<std::string> seen;  // the display when a step looked
  ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string(""))));
  // The first step clicks C 2 + 3 and posts Enter; the second reads the display only after those
  // posted keys are handled; the third saves.
  Run(*c, {
      [&](HWND h) {
        Click(h, kC);
        Click(h, kB2);
        Click(h, kPlus);
        Click(h, kB3);
        // Enter through the dialog manager, as the user presses it in the display.
        SetFocus(Item(h, IDC_POPUPCALC_DISPLAY));
        // Posted rather than sent, so the key goes through the modal loop's dialog manager as a
        // real key press would; the lParam carries the Enter scan code.
        PostMessageW(Item(h, IDC_POPUPCALC_DISPLAY), WM_KEYDOWN, VK_RETURN, 0x1C0001);
        PostMessageW(Item(h, IDC_POPUPCALC_DISPLAY), WM_CHAR, VK_RETURN, 0x1C0001);
        PostMessageW(Item(h, IDC_POPUPCALC_DISPLAY), WM_KEYUP, VK_RETURN, 0xC01C0001);
      },
      [&](HWND h) { seen.push_back(Display(h)); },
      [&](HWND h) {
        EXPECT_FALSE(rt::GetFixed()) << "fixed decimals are off while the calculator works";
        Click(h, kSave);
      },
  });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "5.") << "one Enter is one =";
  EXPECT_EQ(c->SEXPORT, "5.");
  // SAVE/EXIT gives result 1; QUIT gives 0, as the typed-keys test checks.
  EXPECT_EQ(c->Result(), 1);
  EXPECT_TRUE(rt::GetFixed());
  EXPECT_EQ(rt::GetDecimals(), 2);
}

TEST_F(PopUp, SaveExitFinishesAPendingOperation) {
  auto c = make_shared<PopUpCalc>();
  std::vector<std::string> seen;  // the display when a step looked
  // Started at 1, then 1 / 3 is left pending and SAVE/EXIT computes it at the display's full
  // precision.
  ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string("1"))));
  Run(*c, {[&](HWND h) {
    seen.push_back(Display(h));
    Click(h, kDivide);
    Click(h, kB3);
    Click(h, kSave);
  }});
  EXPECT_EQ(seen.at(0), "1.");
  EXPECT_EQ(c->SEXPORT, "0.3333333333333333");
  EXPECT_EQ(rt::GetDecimals(), 2) << "the caller's decimals, not the display's 16";
  EXPECT_TRUE(rt::GetFixed());
}

TEST_F(PopUp, TypedKeysGoThroughTheDisplaysFilter) {
  auto c = make_shared<PopUpCalc>();
  std::vector<std::string> seen;  // the display when a step looked
  ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string(""))));
  Run(*c, {
      [&](HWND h) {
        Click(h, kC);
        HWND d = Item(h, IDC_POPUPCALC_DISPLAY);
        SetFocus(d);
        // Each character is posted as WM_CHAR so that it passes the display's key filter; 7 / 0 =
        // divides by zero.
        for (char ch : std::string("7/0=")) PostMessageW(d, WM_CHAR, ch, 1);
      },
      [&](HWND h) {
        seen.push_back(Display(h));
        HWND d = Item(h, IDC_POPUPCALC_DISPLAY);
        for (char ch : std::string("+x5..")) PostMessageW(d, WM_CHAR, ch, 1);
      },
      [&](HWND h) {
        seen.push_back(Display(h));
        Click(h, kQuit);
      },
  });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "Error");
  EXPECT_EQ(seen[1], "5.") << "refused, ignored, a new number, one point";
  EXPECT_EQ(c->SEXPORT, "");
  EXPECT_EQ(c->Result(), 0);
}

TEST_F(PopUp, EscAndTheCloseBoxReturnNothingAndRestoreTheSettings) {
  // The close box sends WM_CLOSE and Esc sends IDCANCEL; both must end the dialog with nothing
  // exported.
  for (bool closeBox : {false, true}) {
    // Set again on each pass, so the close-box pass checks the restore on its own rather than
    // inheriting the Esc pass's state.
    rt::SetFixed(true);
    auto c = make_shared<PopUpCalc>();
    ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string("12"))));
    Run(*c, {[&](HWND h) {
      Click(h, kB1);
      if (closeBox)
        PostMessageW(h, WM_CLOSE, 0, 0);
      else
        PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    }});
    EXPECT_EQ(c->SEXPORT, "") << closeBox;
    EXPECT_TRUE(c->Ended()) << closeBox;
    EXPECT_TRUE(rt::GetFixed()) << closeBox;
    EXPECT_EQ(rt::GetDecimals(), 2) << closeBox;
  }
}

TEST_F(PopUp, TheButtonsTextsAreTidiedLikeTypedOnes) {
  auto c = make_shared<PopUpCalc>();
  std::vector<std::string> seen;  // the display when a step looked
  ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string(""))));
  Run(*c, {[&](HWND h) {
    Click(h, kC);
    // A lone point after C shows as "0.", two zeros stay "0", and a 7 after them shows "07".
    Click(h, kDot);
    seen.push_back(Display(h));
    Click(h, kC);
    Click(h, kB0);
    Click(h, kB0);
    seen.push_back(Display(h));
    Click(h, kB7);
    seen.push_back(Display(h));
    Click(h, kQuit);
  }});
  EXPECT_EQ(seen, (std::vector<std::string>{"0.", "0", "07"}));
}

TEST_F(PopUp, ADisplayTextThatIsNoNumberShowsError) {
  auto c = make_shared<PopUpCalc>();
  std::vector<std::string> seen;  // the display when a step looked
  ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string(""))));
  Run(*c, {[&](HWND h) {
    for (const wchar_t* text : {L"1e999", L"nan"}) {
      Click(h, kC);
      // Setting the text directly skips the key filter; "1e999" overflows a double and "nan" is no
      // number, so = shows Error, and the next digit starts afresh.
      SetWindowTextW(Item(h, IDC_POPUPCALC_DISPLAY), text);  // as a client sets it
      Click(h, kEquals);
      seen.push_back(Display(h));
    }
    Click(h, kB2);
    seen.push_back(Display(h));
    Click(h, kQuit);
  }});
  EXPECT_EQ(seen, (std::vector<std::string>{"Error", "Error", "2"}));
}

// A paste into the display goes in as the display's keys would type it, or not at all.
TEST_F(PopUp, APasteIntoTheDisplayIsTypedOrRefusedWhole) {
  // saved is the exported text after SAVE/EXIT; a refused paste leaves the cleared display, which
  // saves as "0.0".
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
  // A fresh calculator for each row, started at 5 and cleared with C, so the 5 never reaches the
  // saved text.
  for (const Row& r : rows) {
    auto c = make_shared<PopUpCalc>();
    ASSERT_TRUE(c->Init(nullptr, rt::Value(std::string("5"))));
    Run(*c, {[&r](HWND h) {
      HWND d = Item(h, IDC_POPUPCALC_DISPLAY);
      Click(h, kC);
      qxtest::SetClipboardText(h, r.text);
      if (r.shiftInsert) {
        // Shift is held while VK_INSERT goes down, so the display takes its keyboard paste path
        // instead of WM_PASTE.
        qxtest::HeldKeys shift({VK_SHIFT});
        SendMessageW(d, WM_KEYDOWN, VK_INSERT, 0x1520001);
      } else {
        SendMessageW(d, WM_PASTE, 0, 0);
      }
      Click(h, kSave);
    }});
    EXPECT_EQ(c->SEXPORT, r.saved) << r.name;
  }
}

}  // namespace

// The yes/no question and the blinking wait dialog, driven with messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/gui.h"
#include "qx_window.h"
#include "quarnex/yesno.h"
#include "resources/core_ids.h"

namespace {

using std::make_shared;

// Gets the control with the given id from the dialog window.
HWND Item(const gui::Window& w, int id) { return GetDlgItem(w.Handle(), id); }

TEST(YesNo, AnswersYesNoAndCancel) {
  struct Case {
    const char* what;
    int result;
  } cases[] = {{"yes", 1}, {"no", 2}, {"Esc", 0}, {"close box", 0}};
  for (const Case& c : cases) {
    auto q = make_shared<YesNo>();
    ASSERT_TRUE(q->Init(nullptr)) << c.what;
    EXPECT_TRUE(q->LegacyKeys());
    const std::string what = c.what;
    qxtest::DialogDriver driver;
    driver.Add(*q, [&](HWND h) {
      if (what == "yes") PostMessageW(GetDlgItem(h, IDC_YESNO_YES), BM_CLICK, 0, 0);
      if (what == "no") PostMessageW(GetDlgItem(h, IDC_YESNO_NO), BM_CLICK, 0, 0);
      // Esc goes to the focused Yes button rather than to the dialog itself.
      if (what == "Esc") PostMessageW(GetDlgItem(h, IDC_YESNO_YES), WM_KEYDOWN, VK_ESCAPE, 0x10001);
      if (what == "close box") PostMessageW(h, WM_CLOSE, 0, 0);
    });
    // A different answer after it, so that a case that does not end the dialog shows (and
    // cannot hang).
    driver.Add(*q, [&](HWND h) {
      PostMessageW(GetDlgItem(h, c.result == 1 ? 102 : 101), BM_CLICK, 0, 0);
    });
    q->Show(gui::ShowCentered);
    EXPECT_EQ(q->Result(), c.result) << c.what;
    EXPECT_EQ(q->Handle(), nullptr) << c.what;
  }
}

TEST(YesNo, TextsAndTheFocusedButton) {
  auto q = make_shared<YesNo>();
  ASSERT_TRUE(q->Init(nullptr));
  // The defaults come from the dialog template. Each text setter returns the text it was given,
  // and the text control shows the new message.
  EXPECT_EQ(q->Caption(), "Выбор");
  EXPECT_EQ(q->MsgText(), "Fixed Text");
  EXPECT_EQ(q->MsgText("Удалить запись?"), "Удалить запись?");
  EXPECT_EQ(q->MsgYes("Да"), "Да");
  EXPECT_EQ(q->MsgNo("Нет"), "Нет");
  EXPECT_EQ(q->CurText()->Caption(), "Удалить запись?");
  // The qualified call runs the base class's Show, which does not wait for an answer, so the test
  // keeps control and can move the focus.
  q->Window::Show();
  // CurButton chooses the button by its text.
  q->CurButton(rt::Value("Да"));
  EXPECT_EQ(GetFocus(), Item(*q, IDC_YESNO_YES));
  q->CurButton(rt::Value("Нет"));
  EXPECT_EQ(GetFocus(), Item(*q, IDC_YESNO_NO));
  q->CurButton(rt::Value("Да"));
  q->CurButton(rt::Value(5));  // a number does nothing
  EXPECT_EQ(GetFocus(), Item(*q, IDC_YESNO_YES));
  q->Destroy();
}


TEST(BlinkingFixedText, IntervalRules) {
  auto dlg = make_shared<BlinkDialogWindow>();
  ASSERT_TRUE(dlg->Init(nullptr, "IDD_DEFDLG2", false));
  auto t = make_shared<BlinkingFixedText>();
  ASSERT_TRUE(t->Init(dlg.get(), 300, gui::Point{5, 5}, gui::Dimension{50, 20}, "Ждите"));
  EXPECT_EQ(t->Caption(), "Ждите");
  // Intervals that are too short are ignored: 50 keeps 200, while 500 is taken. Blinking(true)
  // without an interval keeps the last one, and stopping keeps it too.
  EXPECT_EQ(t->BlinkInterval(), 200) << "a new text blinks every 200 ms";
  EXPECT_TRUE(t->IsBlinking());
  t->Blinking(true, 50);
  EXPECT_EQ(t->BlinkInterval(), 200);
  t->Blinking(true, 500);
  t->Blinking(true);
  EXPECT_EQ(t->BlinkInterval(), 500);
  t->Blinking(false);
  EXPECT_FALSE(t->IsBlinking());
  EXPECT_EQ(t->BlinkInterval(), 500);
  dlg->Destroy();
}

TEST(BlinkingFixedText, TicksHideThenShow) {
  auto dlg = make_shared<BlinkDialogWindow>();
  ASSERT_TRUE(dlg->Init(nullptr, "IDD_DEFDLG2", false));
  dlg->Show();
  auto& t = *dlg->OBLINKFXT;
  t.Blinking(false);
  // Stopping and starting again resets the phase, so the first tick is known to hide the text.
  t.Blinking(true, 1000);  // a new start: the phase begins again
  ASSERT_TRUE(t.IsVisible());
  // WM_TIMER with id 99 toggles the visibility of the text.
  t.Send(WM_TIMER, 99, 0);
  EXPECT_FALSE(t.IsVisible()) << "the first tick hides";
  t.Send(WM_TIMER, 99, 0);
  EXPECT_TRUE(t.IsVisible()) << "the next shows";
  t.Send(WM_TIMER, 98, 0);  // not its timer
  EXPECT_TRUE(t.IsVisible());
  dlg->Destroy();
}

TEST(WaitDialog, OpensCentredBlinksAndCloses) {
  // SetBlinkOn creates and shows the wait dialog with the caller's text in red Arial, blinking
  // every 300 ms, in a 200 by 100 window.
  auto dlg = SetBlinkOn(nullptr, std::string("Копирование"));
  ASSERT_TRUE(dlg);
  EXPECT_TRUE(dlg->IsVisible());
  EXPECT_EQ(dlg->Caption(), "Ждите...");
  EXPECT_EQ(dlg->Size(), (gui::Dimension{200, 100}));
  ASSERT_TRUE(dlg->OBLINKFXT);
  EXPECT_EQ(dlg->OBLINKFXT->Caption(), "Копирование");
  EXPECT_EQ(dlg->OBLINKFXT->GetHyperLabel().name, rt::Symbol("BLINKFXT"));
  EXPECT_EQ(dlg->OBLINKFXT->BlinkInterval(), 300);
  EXPECT_EQ(dlg->OBLINKFXT->TextColor(), gui::Color(gui::ColorRed));
  EXPECT_EQ(dlg->OBLINKFXT->GetFont()->FaceName(), "Arial");
  RECT r{}, work{};
  GetWindowRect(dlg->Handle(), &r);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // A tolerance of 1 pixel covers the rounding in the integer halving.
  EXPECT_NEAR((r.left + r.right) / 2, (work.left + work.right) / 2, 1);

  // The text blinks while the events run.
  bool hidden = false, shownAgain = false;
  DWORD start = GetTickCount();
  // The loop gives BlinkYield up to 3 s to run the timer events, until the text has been seen
  // hidden and then shown again. Sleep gives the timer time to fire between checks.
  while (!shownAgain && GetTickCount() - start < 3000) {
    EXPECT_TRUE(BlinkYield());
    bool v = dlg->OBLINKFXT->IsVisible();
    if (!v) hidden = true;
    if (hidden && v) shownAgain = true;
    Sleep(20);
  }
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(shownAgain);

  HWND h = dlg->Handle();
  // SetBlinkOFF destroys the window and returns nullptr, for the caller to store. A dialog that is
  // already closed, or null, is accepted.
  EXPECT_EQ(SetBlinkOFF(dlg), nullptr);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(SetBlinkOFF(dlg), nullptr) << "closing twice does nothing";
  EXPECT_EQ(SetBlinkOFF(nullptr), nullptr);
  // Without a text of the caller's, the wait dialog's own.
  auto plain = SetBlinkOn(nullptr);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->OBLINKFXT->Caption(), "Подготовка  данных!");
  SetBlinkOFF(plain);
}

TEST(WaitDialog, TheLibraryShipsItsTemplate) {
  HMODULE lib = GetModuleHandleW(L"QUARNEX.dll");
  ASSERT_NE(lib, nullptr);
  // Resource type 5 is RT_DIALOG, so this looks for the dialog template in the library.
  EXPECT_NE(FindResourceW(lib, L"IDD_DEFDLG2", MAKEINTRESOURCEW(5)), nullptr);
  EXPECT_EQ(FindResourceW(GetModuleHandleW(nullptr), L"IDD_DEFDLG2", MAKEINTRESOURCEW(5)), nullptr)
      << "this test program has none of its own";
}

}  // namespace

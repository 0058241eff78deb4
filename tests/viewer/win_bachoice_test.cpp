// The document view in a real dialog: a fixture report, keys, wheel and mouse through the
// message loop, what the owner is told, and the colours of the rows on the screen, also after
// the view was covered and uncovered.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "qx_picture.h"
#include "qx_test.h"
#include "qx_window.h"
#include "quarnex/bachoice.h"

namespace {

using std::make_shared;

constexpr int kViewId = 100;
constexpr int kViewWidth = 320, kViewHeight = 134;

// Counts its paintings, so that a test knows the exposed view painted itself.
class CountingView : public Bachoice {
 public:
  int exposes = 0;
  void Expose(gui::ExposeEvent& e) override {
    ++exposes;
    Bachoice::Expose(e);
  }
};

class Host : public gui::DialogWindow, public BachoiceOwner {
 public:
  std::shared_ptr<CountingView> view = make_shared<CountingView>();
  std::string ruler;
  std::vector<int> vert, horz;
  int ends = 0, finds = 0;

  bool Build() {
    if (!Init(HWND(nullptr), gui::ThisModule(), "VIEWHOST", false)) return false;
    gui::Dimension client = ClientSize();
    // At the top left corner (origins count from the bottom).
    return view->Init(this, kViewId, gui::Point{0, client.height - kViewHeight},
                      gui::Dimension{kViewWidth, kViewHeight});
  }

  std::string RulerText() const override { return ruler; }
  void SetVertPos(int p) override { vert.push_back(p); }
  void SetHorzPos(int p) override { horz.push_back(p); }
  void EndView() override { ++ends; }
  void FindRec() override { ++finds; }
};

// Forty lines of Russian text in 1251, ended by CR LF; line 7 is the longest.
std::string Report() {
  std::string s;
  for (int i = 1; i <= 40; ++i) {
    s += "Строка " + std::to_string(i) + " отчёта";
    if (i == 7) s += std::string(60, '.');
    s += "\r\n";
  }
  return s;
}

class View : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qxtest::WriteFile(dir / "REPORT.TXT", Report()));
    ASSERT_TRUE(host->Build());
    host->Show();
    qxtest::Pump();
    font = make_shared<gui::Font>(10, "Courier New");
    view().Font(font);
    rowHeight = std::abs(font->Height());
    ASSERT_TRUE(view().PodMas("REPORT.TXT", dir.Path() + "\\"));
    view().Refresh();
    qxtest::Pump();
  }
  void TearDown() override {
    view().CloseFile();
    host->Destroy();
    qxtest::Pump();
  }
  CountingView& view() { return *host->view; }
  HWND h() { return host->view->Handle(); }
  void Key(int vk) { qxtest::PressKey(h(), vk); }
  void Wheel(int delta) {
    PostMessageW(h(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
    qxtest::Pump();
  }
  void Click(UINT message, int row) {
    PostMessageW(h(), message, 0, MAKELPARAM(10, (row - 1) * rowHeight + rowHeight / 2));
    qxtest::Pump();
  }
  // Line and row of the cursor, and the line in the top row.
  void ExpectAt(int64_t nzap, int64_t row) {
    EXPECT_EQ(view().Nzap(), nzap);
    EXPECT_EQ(view().nRow(), row);
  }

  qxtest::TempDir dir;
  std::shared_ptr<Host> host = make_shared<Host>();
  std::shared_ptr<gui::Font> font;
  int rowHeight = 13;
};

TEST_F(View, OpensTheReportAndReadsItsLines) {
  EXPECT_EQ(view().LenFile(), 40);
  EXPECT_EQ(view().LenBufferSay(), static_cast<int64_t>(std::string("Строка 7 отчёта").size()) + 60 + 10);
  EXPECT_EQ(view().nMaxRow(), kViewHeight / rowHeight);
  EXPECT_EQ(view().ReadStr(0), "Строка 1 отчёта");
  EXPECT_EQ(view().ReadStr(39), "Строка 40 отчёта");
  EXPECT_EQ(view().ReadStr(40), " ");
  EXPECT_NE(view().nHandl(), INVALID_HANDLE_VALUE);
  EXPECT_NE(view().rHandl(), INVALID_HANDLE_VALUE);
  // With Nzap 0 a line is read by its own number.
  view().Nzap(0);
  EXPECT_EQ(view().ReadStr(3), "Строка 3 отчёта");
  view().Nzap(1);
  view().CloseFile();
  EXPECT_EQ(view().nHandl(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(view().rHandl(), INVALID_HANDLE_VALUE);
}

TEST_F(View, KeysMoveTheViewAndTellTheOwner) {
  const int64_t rows = view().nMaxRow();
  ASSERT_EQ(rows, 10);  // 134 / 13 with the 10-point font on the 96-dot screen
  Key(VK_NEXT);
  ExpectAt(2, 10);  // nine rows down, then the view scrolls one line
  EXPECT_EQ(host->vert.back(), 100 * 11 / 40);
  Key(VK_DOWN);
  ExpectAt(3, 10);
  Key(VK_UP);
  ExpectAt(3, 9);
  Key(VK_PRIOR);
  ExpectAt(1, 1);
  Key(VK_END);
  ExpectAt(40, 1);
  EXPECT_EQ(host->vert.back(), 100);
  Key(VK_DOWN);  // at the last line: no move, the thumb is set again
  ExpectAt(40, 1);
  EXPECT_EQ(host->vert.size(), 6u);
  Key(VK_HOME);
  ExpectAt(1, 1);
  EXPECT_EQ(host->vert.back(), 2);

  EXPECT_TRUE(host->horz.empty());
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  EXPECT_EQ(view().CurPos(), 17);
  Key(VK_LEFT);
  Key(VK_LEFT);
  Key(VK_LEFT);  // at column 1: nothing for the owner's horizontal bar
  EXPECT_EQ(view().CurPos(), 1);
  EXPECT_EQ(host->horz, (std::vector<int>{9, 17, 9, 1}));

  // The view takes every key: Esc and F7 go to the owner, not to the dialog's navigation.
  Key(VK_F7);
  EXPECT_EQ(host->finds, 1);
  Key(VK_ESCAPE);
  EXPECT_EQ(host->ends, 1);
  EXPECT_FALSE(host->Ended());
}

TEST_F(View, F8MarksTheBlockFromEitherEnd) {
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_F8);
  EXPECT_EQ(view().nBL(), 4);
  EXPECT_EQ(view().kBL(), 0);
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_F8);  // above the first mark: the block runs from here down to it
  EXPECT_EQ(view().nBL(), 2);
  EXPECT_EQ(view().kBL(), 4);
  Key(VK_F8);  // a complete block is cleared
  EXPECT_EQ(view().nBL(), 0);
  EXPECT_EQ(view().kBL(), 0);
}

TEST_F(View, TheWheelScrollsFiveLines) {
  Key(VK_NEXT);
  ExpectAt(2, 10);
  Wheel(-WHEEL_DELTA);  // towards the user
  ExpectAt(7, 10);
  EXPECT_EQ(host->vert.back(), 100 * 16 / 40);
  Wheel(WHEEL_DELTA);
  ExpectAt(7, 5);
}

TEST_F(View, TheMouseChoosesTheRowAndMarksTheBlock) {
  SetFocus(host->Handle());
  qxtest::Pump();
  Click(WM_LBUTTONDOWN, 4);
  EXPECT_EQ(GetFocus(), h());
  ExpectAt(1, 4);
  Click(WM_RBUTTONDOWN, 2);
  ExpectAt(1, 2);
  EXPECT_EQ(view().nBL(), 2);
  Click(WM_RBUTTONDOWN, 6);
  EXPECT_EQ(view().nBL(), 2);
  EXPECT_EQ(view().kBL(), 6);
  // Below the last line the row stays.
  Key(VK_END);
  Click(WM_LBUTTONDOWN, 3);
  ExpectAt(40, 1);
}

// The screen at the centre of a row of the view, away from its text.
COLORREF RowColour(HWND view, int row, int rowHeight) {
  qxtest::Picture p = qxtest::Capture(view, qxtest::CaptureFrom::Screen);
  return p.At(p.width - 8, (row - 1) * rowHeight + rowHeight / 2);
}

TEST_F(View, CursorBlockAndNormalRowsShowTheirBackgroundsAlsoAfterBeingCovered) {
  // Block over lines 3 to 5, the cursor back on line 1.
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_F8);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_F8);
  Key(VK_HOME);
  ASSERT_EQ(view().nBL(), 3);
  ASSERT_EQ(view().kBL(), 5);
  const uint32_t blue = 0x0000FF, cyan = 0x00FFFF, white = 0xFFFFFF;
  auto expectRows = [&](const char* when) {
    EXPECT_EQ(RowColour(h(), 1, rowHeight), blue) << when;
    EXPECT_EQ(RowColour(h(), 4, rowHeight), cyan) << when;
    EXPECT_EQ(RowColour(h(), 7, rowHeight), white) << when;
  };
  expectRows("after the keys");
  // The text of a normal row is drawn too.
  qxtest::Picture p = qxtest::Capture(h(), qxtest::CaptureFrom::Screen);
  int dark = 0;
  for (int y = 6 * rowHeight; y < 7 * rowHeight; ++y)
    for (int x = 0; x < 100; ++x) dark += qxtest::IsDark(p.At(x, y));
  EXPECT_GT(dark, 20);

  // A window of another colour over the whole view, then gone again.
  RECT r{};
  GetWindowRect(host->Handle(), &r);
  HWND cover = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | SS_BLACKRECT, r.left,
                               r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_TRUE(cover);
  ShowWindow(cover, SW_SHOWNOACTIVATE);
  UpdateWindow(cover);
  qxtest::Pump();
  EXPECT_NE(RowColour(h(), 4, rowHeight), cyan) << "covered";
  DestroyWindow(cover);
  qxtest::Pump();
  // Wine may put back what it kept of the view; Windows asks the view to paint again, after
  // its background was erased.
  const int before = view().exposes;
  RedrawWindow(h(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  qxtest::Pump();
  EXPECT_GT(view().exposes, before);
  expectRows("uncovered");
}

TEST_F(View, TheOwnersRulerTakesTheCursorRow) {
  // Pixels of the cursor row, right of where its line's text ends, that are not its blue.
  auto marks = [&] {
    qxtest::Picture p = qxtest::Capture(h(), qxtest::CaptureFrom::Screen);
    int n = 0;
    for (int y = 0; y < rowHeight; ++y)
      for (int x = 200; x < 300; ++x) n += p.At(x, y) != 0x0000FFu;
    return n;
  };
  EXPECT_EQ(marks(), 0);
  host->ruler = std::string(400, '+');
  view().Refresh();
  qxtest::Pump();
  EXPECT_GT(marks(), 20);
  host->ruler.clear();
  view().Refresh();
  qxtest::Pump();
  EXPECT_EQ(marks(), 0);
}

// The viewer's template names the view's class; this module's copy of the class stands in for
// the library's, whose templates find it in the library.
TEST(ViewInATemplate, IsBoundByItsIdAndTakesTheDialogsKeys) {
  ASSERT_TRUE(gui::CustomControl::RegisterWindowClass(gui::ThisModule(), L"Bachoice"));
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "X.TXT", Report()));
  auto d = make_shared<Host>();
  ASSERT_TRUE(d->Init(HWND(nullptr), gui::ThisModule(), "VIEWDIALOG", false));
  ASSERT_TRUE(d->view->Init(d.get(), kViewId));
  d->view->Font(make_shared<gui::Font>(10, "Courier New"));
  ASSERT_TRUE(d->view->PodMas("X.TXT", dir.Path() + "\\"));
  d->Show();
  qxtest::Pump();
  d->view->SetFocus();
  qxtest::PressKey(d->view->Handle(), VK_DOWN);
  qxtest::PressKey(d->view->Handle(), VK_ESCAPE);
  EXPECT_EQ(d->view->nRow(), 2);
  EXPECT_EQ(d->ends, 1);
  EXPECT_FALSE(d->Ended());
  d->view->CloseFile();
  d->Destroy();
  qxtest::Pump();
}

}  // namespace

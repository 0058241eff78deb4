// The two-bar progress dialog: its template and controls, the percentage rules, and a real
// run that drives it.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

#include "wprogress.h"
#include "gui/gui.h"
#include "qx_test.h"
#include "rt/codepage.h"
#include "sync_support.h"

using namespace synctest;

namespace {

// Texts longer than 511 characters are cut off by the buffer.
std::string TextOf(HWND dialog, int id) {
  wchar_t buf[512] = {};
  GetDlgItemTextW(dialog, id, buf, 512);
  return rt::FromWide(buf);
}

std::shared_ptr<WProgressDual> Made(gui::Window* owner = nullptr) {
  auto d = std::make_shared<WProgressDual>();
  if (!d->Init(owner)) return nullptr;
  return d;
}

TEST(ProgressDialog, TemplateHasSixControlsWhereTheyBelongAndNoTitleBar) {
  auto d = Made();
  ASSERT_TRUE(d);
  HWND h = d->Handle();
  EXPECT_FALSE(IsWindowVisible(h));  // the caller shows it
  LONG style = GetWindowLongW(h, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_EQ(style & WS_CAPTION, 0);
  EXPECT_EQ(style & WS_SYSMENU, 0);
  EXPECT_EQ(d->Caption(), "Dialog Caption");
  EXPECT_EQ(d->GetHyperLabel().name.Name(), "WPROGRESSDUAL");

  // The template size in dialog units is mapped to pixels with the dialog's font, and the client
  // area may differ from it by rounding, hence a tolerance of 2.
  RECT size{0, 0, 263, 100};
  MapDialogRect(h, &size);
  RECT client{};
  GetClientRect(h, &client);
  EXPECT_NEAR(client.right, size.right, 2);
  EXPECT_NEAR(client.bottom, size.bottom, 2);

  struct Item {
    int id;
    const wchar_t* cls;
    RECT dlu;  // x, y, width, height
    const char* text;
    const char* name;
  } items[] = {
      {100, PROGRESS_CLASSW, {3, 18, 256, 12}, "", "PROGRESSBAR1"},
      {101, L"Static", {3, 7, 256, 11}, "ОТБОР", "FIXEDTEXT1"},
      {102, PROGRESS_CLASSW, {3, 66, 256, 12}, "", "PROGRESSBAR2"},
      {103, L"Static", {3, 33, 256, 11}, "ОТБОР", "FIXEDTEXT2"},
      {104, L"Static", {2, 55, 258, 11}, "Процесс", "FIXEDTEXT3"},
      {105, L"Static", {3, 81, 256, 11}, "ОТБОР", "FIXEDTEXT4"},
  };
  for (const Item& it : items) {
    SCOPED_TRACE(it.id);
    HWND c = GetDlgItem(h, it.id);
    ASSERT_TRUE(c);
    wchar_t cls[64] = {};
    GetClassNameW(c, cls, 64);
    EXPECT_EQ(_wcsicmp(cls, it.cls), 0);
    RECT want = it.dlu;  // the dialog manager maps position and size each on its own
    MapDialogRect(h, &want);
    // Right and bottom hold width and height while mapping and become edges only afterwards.
    want.right += want.left;
    want.bottom += want.top;
    RECT got{};
    GetWindowRect(c, &got);
    // The two points of the RECT are moved together from screen coordinates into the dialog's
    // client coordinates.
    MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&got), 2);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
    EXPECT_EQ(TextOf(h, it.id), it.text);
    // Only controls with text are checked for centring; the progress bars have none.
    if (it.text[0]) {
      EXPECT_EQ(GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK, SS_CENTER);
    }
    auto control = d->ControlById(it.id);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->GetHyperLabel().name.Name(), it.name);
    // Every text control's label caption is "ОТБОР", including 104, whose shown text is "Процесс".
    EXPECT_EQ(control->GetHyperLabel().caption, it.text[0] ? "ОТБОР" : "");
  }
  EXPECT_EQ(d->ODCPROGRESSBAR1()->ControlId(), 100);
  EXPECT_EQ(d->ODCPROGRESSBAR2()->ControlId(), 102);
  EXPECT_EQ(d->ODCTEXT1()->ControlId(), 101);
  EXPECT_EQ(d->ODCTEXT2()->ControlId(), 103);
  EXPECT_EQ(d->ODCTEXT3()->ControlId(), 104);
  EXPECT_EQ(d->ODCTEXT4()->ControlId(), 105);
  EXPECT_EQ(d->SetODCTEXT1("C:\\ДАННЫЕ\\отчёт.dbf"), "C:\\ДАННЫЕ\\отчёт.dbf");
  d->EndDialog();
  // EndDialog destroys the window, so its handle no longer names a window.
  EXPECT_FALSE(IsWindow(h));
}

TEST(ProgressDialog, PercentagesChangeTheTextsOnlyWhenTheWholePartChanges) {
  auto d = Made();
  ASSERT_TRUE(d);
  HWND h = d->Handle();
  d->Show(gui::ShowCentered);
  d->ODCPROGRESSBAR1()->SetPosition(0);
  d->ODCPROGRESSBAR1()->SetRange(0, 600);
  int last = 0;
  struct Block {
    int64_t advance, done;
    int answer;
    const char* text;
  } blocks[] = {{256, 256, 42, "42 %"}, {256, 512, 85, "85 %"}, {88, 600, 100, "100 %"}};
  for (const Block& b : blocks) {
    last = d->DOPROGRESS1(b.advance, b.done, 600, last);
    EXPECT_EQ(last, b.answer);
    EXPECT_EQ(TextOf(h, 103), b.text);
  }
  EXPECT_EQ(d->ODCPROGRESSBAR1()->Position(), 600);

  // An unchanged whole percentage answers last and leaves the text alone.
  d->SetODCTEXT2("as it was");
  // 301/600 is 50.17, whose whole part equals last, so 50 comes back and the text set just before
  // stays.
  EXPECT_EQ(d->DOPROGRESS1(0, 301, 600, 50), 50);
  EXPECT_EQ(TextOf(h, 103), "as it was");

  d->ODCPROGRESSBAR2()->SetPosition(0);
  d->ODCPROGRESSBAR2()->SetRange(0, 3);
  last = 0;
  const char* overall[] = {"33 %", "66 %", "100 %"};
  // 1/3, 2/3 and 3/3 give 33, 66 and 100 in control 105, again truncated rather than rounded.
  for (int done = 1; done <= 3; ++done) {
    last = d->DOPROGRESS2(done, 3, last);
    EXPECT_EQ(TextOf(h, 105), overall[done - 1]);
  }
  EXPECT_EQ(last, 100);
  EXPECT_EQ(d->ODCPROGRESSBAR2()->Position(), 3);
  // PROGRESS gives the same whole percentage, 33, whether last starts at 0 or already at 33.
  EXPECT_EQ(d->PROGRESS(1, 3, 0), 33);
  EXPECT_EQ(d->PROGRESS(1, 3, 33), 33);
  d->EndDialog();
}

TEST(ProgressDialog, BarsBeyondTheControlsRangeKeepTheirProportions) {
  auto d = Made();
  ASSERT_TRUE(d);
  // 5 GiB is more than a 32-bit signed progress range can hold, so the dialog must scale it.
  const int64_t size = int64_t(5) << 30;  // a 5 GiB file
  d->SetBarPosition(1, 0);
  d->SetBarRange(1, 0, size);
  auto range = d->ODCPROGRESSBAR1()->Range();
  EXPECT_EQ(range.first, 0);
  // The test asks only that the scaled upper bound stay above 1 GiB, so that steps remain fine.
  EXPECT_GT(range.second, 1 << 30);
  // Five advances of 1 GiB add up to the whole size and must land exactly on the scaled top, with
  // no rounding loss piling up.
  for (int i = 0; i < 5; ++i) d->AdvanceBar(1, int64_t(1) << 30);
  EXPECT_EQ(d->ODCPROGRESSBAR1()->Position(), range.second);
  d->SetBarPosition(1, size / 2);
  // Half the size maps to half the scaled range, within one unit of rounding.
  EXPECT_NEAR(d->ODCPROGRESSBAR1()->Position(), range.second / 2, 1);
  d->EndDialog();
}

// Holds everything shown: texts of controls 101, 103, 104 and 105, both bar positions and both
// ranges.
struct Seen {
  std::string texts[4];
  int bar1, bar2;
  std::pair<int, int> range1, range2;
  bool operator==(const Seen& o) const {
    return texts[0] == o.texts[0] && texts[1] == o.texts[1] && texts[2] == o.texts[2] &&
           texts[3] == o.texts[3] && bar1 == o.bar1 && bar2 == o.bar2 && range1 == o.range1 &&
           range2 == o.range2;
  }
};
Seen SeenIn(WProgressDual& d) {
  HWND h = d.Handle();
  return Seen{{TextOf(h, 101), TextOf(h, 103), TextOf(h, 104), TextOf(h, 105)},
              d.ODCPROGRESSBAR1()->Position(),
              d.ODCPROGRESSBAR2()->Position(),
              d.ODCPROGRESSBAR1()->Range(),
              d.ODCPROGRESSBAR2()->Range()};
}

// The run's view of the dialog, brought up to date now and then, shows at every such moment
// what the dialog shows when every call goes to it at once.
TEST(ProgressDialog, BatchedUpdatesShowWhatDirectCallsShow) {
  auto owner = std::make_shared<gui::ShellWindow>();
  ASSERT_TRUE(owner->Init());
  auto direct = Made(owner.get());
  ASSERT_TRUE(direct);
  // The batched side is compared only after Flush, while direct gets every call at once.
  DualProgress batched(owner.get());
  batched.Open();
  ASSERT_TRUE(batched.Dialog());
  // The sizes cover 0, which runs no blocks, a size below one block, sizes that are not multiples
  // of 256, and 70001, which takes 274 blocks.
  const int64_t sizes[] = {600, 0, 1000, 70001, 256, 5000};
  // Two extra overall steps have no file, so the second bar reaches 8 while only six file texts
  // change.
  const int64_t total = std::size(sizes) + 2;
  direct->SetBarPosition(2, 0);
  direct->SetBarRange(2, 0, total);
  batched.Bar2Position(0);
  batched.Bar2Range(0, total);
  batched.Show();
  direct->SetODCTEXT3("СИНХРОНИЗИРОВАННО НА");
  batched.Text3("СИНХРОНИЗИРОВАННО НА");
  uint32_t rnd = 12345;
  auto compare = [&](const char* where) {
    // A fixed linear congruential sequence picks about one moment in five, so the checks fall at
    // irregular points yet repeat on every run.
    rnd = rnd * 1103515245 + 12345;
    if ((rnd >> 16) % 5 != 0) return;  // now and then, as the run's clock decides
    batched.Flush();
    EXPECT_TRUE(SeenIn(*direct) == SeenIn(*batched.Dialog())) << where;
  };
  int lastAll = 0, lastAllB = 0;
  for (int64_t done = 1; done <= total; ++done) {
    if (done <= static_cast<int64_t>(std::size(sizes))) {
      const int64_t size = sizes[done - 1];
      const std::string path = "C:\\ДАННЫЕ\\файл" + std::to_string(done);
      direct->SetBarPosition(1, 0);
      direct->SetBarRange(1, 0, size);
      direct->SetODCTEXT1(path);
      batched.Bar1Position(0);
      batched.Bar1Range(0, size);
      batched.Text1(path);
      compare("file start");
      int last = 0, lastB = 0;
      for (int64_t at = 0; at < size;) {
        // The last block is the remainder: 600 gives blocks of 256, 256 and 88.
        int64_t block = std::min<int64_t>(256, size - at);
        at += block;
        last = direct->DOPROGRESS1(block, at, size, last);
        lastB = batched.DOPROGRESS1(block, at, size, lastB);
        // Both sides must answer alike at every block, not only at the moments compared.
        ASSERT_EQ(last, lastB);
        compare("block");
      }
    }
    lastAll = direct->DOPROGRESS2(done, total, lastAll);
    lastAllB = batched.DOPROGRESS2(done, total, lastAllB);
    ASSERT_EQ(lastAll, lastAllB);
    compare("file done");
  }
  batched.Flush();
  EXPECT_TRUE(SeenIn(*direct) == SeenIn(*batched.Dialog()));
  // texts[1] is control 103, the per-file percentage, which ends at "100 %".
  EXPECT_EQ(SeenIn(*direct).texts[1], "100 %");
  batched.Close();
  direct->EndDialog();
  owner->Destroy();
}

// The dialog as a real run drives it, read just before the run closes it.
class Peek : public DualProgress {
 public:
  using DualProgress::DualProgress;
  // Reads the dialog after Flush, so batched updates have arrived, and before the base Close takes
  // the dialog away.
  void Close() override {
    Flush();
    if (auto d = Dialog()) {
      HWND h = d->Handle();
      visible = IsWindowVisible(h);
      text1 = TextOf(h, 101);
      text2 = TextOf(h, 103);
      text3 = TextOf(h, 104);
      text4 = TextOf(h, 105);
      bar1 = d->ODCPROGRESSBAR1()->Position();
      bar1High = d->ODCPROGRESSBAR1()->Range().second;
      bar2 = d->ODCPROGRESSBAR2()->Position();
      bar2High = d->ODCPROGRESSBAR2()->Range().second;
      owner = GetWindow(h, GW_OWNER);
      handle = h;
    }
    DualProgress::Close();
  }
  bool visible = false;
  std::string text1, text2, text3, text4;
  // Values of -1 remain when no dialog existed at Close.
  int bar1 = -1, bar1High = -1, bar2 = -1, bar2High = -1;
  HWND owner = nullptr, handle = nullptr;
};

TEST(ProgressDialog, ARunShowsItsFilesAndClosesTheDialog) {
  qxtest::TempDir tmp;
  const std::string src = tmp / "src", dst = tmp / "dst";
  Put(src + "\\a.bin", Bytes(700, 1), Stamp(2024, 1, 2));
  Put(src + "\\same.bin", "s", Stamp(2024, 1, 1));
  // same.bin has the same bytes and time on both sides, so only a.bin and Новый.bin are expected
  // to be copied.
  Put(dst + "\\same.bin", "s", Stamp(2024, 1, 1));
  Put(dst + "\\Новый.bin", Bytes(3000, 2), Stamp(2024, 1, 3));
  auto owner = std::make_shared<gui::ShellWindow>();
  ASSERT_TRUE(owner->Init());
  GSTRU state;
  mirvalt::RescanRoots(state, src, dst);
  Peek peek(owner.get());
  mirvalt::RunReport rep = mirvalt::RunSync(state, peek);
  EXPECT_EQ(rep.copied, 2);
  EXPECT_TRUE(peek.visible);
  EXPECT_EQ(peek.owner, owner->Handle());
  EXPECT_EQ(peek.text1, src + "\\Новый.bin");  // the last copy, named on the source side
  EXPECT_EQ(peek.text2, "100 %");
  EXPECT_EQ(peek.text3, "СИНХРОНИЗИРОВАННО НА");
  EXPECT_EQ(peek.text4, "100 %");
  // The first bar ends on the 3000 bytes of Новый.bin, the last file copied.
  EXPECT_EQ(peek.bar1, 3000);
  EXPECT_EQ(peek.bar1High, 3000);
  EXPECT_EQ(peek.bar2, 4);
  EXPECT_EQ(peek.bar2High, 4);
  // After Close the window is destroyed and the progress object no longer holds a dialog.
  EXPECT_FALSE(IsWindow(peek.handle));
  EXPECT_FALSE(peek.Dialog());
  owner->Destroy();
}

}  // namespace

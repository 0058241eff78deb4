// A dialog with Cyrillic texts renders them: its picture is not blank, and the texts are
// drawn as Cyrillic letters (a text that came through as question marks draws differently).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "gui/gui.h"
#include "qx_picture.h"

namespace {

using qxtest::Picture;

Picture Capture(HWND h) { return qxtest::Capture(h, qxtest::CaptureFrom::WindowDC); }

// The dark pixels of a control's area within the dialog's picture.
std::vector<std::pair<int, int>> Marks(const Picture& p, HWND dlg, HWND control) {
  return qxtest::DarkPixels(p, dlg, control, 0, 200);
}

void Paint(HWND h) {
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  gui::Application::Current().RunPending();
}

TEST(Render, ADialogWithCyrillicTextsIsNotBlank) {
  auto d = std::make_shared<gui::DialogWindow>();
  ASSERT_TRUE(d->Init(HWND(nullptr), gui::ThisModule(), "CYRILLIC", false));
  auto big = std::make_shared<gui::Font>(20, "Arial");
  auto t1 = std::make_shared<gui::FixedText>();
  auto t2 = std::make_shared<gui::FixedText>();
  ASSERT_TRUE(t1->Init(d.get(), 101));
  ASSERT_TRUE(t2->Init(d.get(), 102));
  t1->SetFont(big);
  t2->SetFont(big);
  t2->SetTextColor(gui::Color(gui::ColorRed));
  d->Show(gui::ShowCentered);
  Paint(d->Handle());

  Picture p = Capture(d->Handle());
  ASSERT_GT(p.width, 0);
  std::set<uint32_t> colours;
  for (int y = 0; y < p.height; y += 2)
    for (int x = 0; x < p.width; x += 2) colours.insert(p.At(x, y));
  EXPECT_GE(colours.size(), 3u) << "a blank picture has one or two colours";

  auto cyr = Marks(p, d->Handle(), t1->Handle());
  EXPECT_GT(cyr.size(), 40u) << "the text is drawn";
  // Red pixels where the red text is.
  RECT w{}, c{};
  GetWindowRect(d->Handle(), &w);
  GetWindowRect(t2->Handle(), &c);
  int red = 0;
  for (int y = c.top - w.top; y < c.bottom - w.top; ++y)
    for (int x = c.left - w.left; x < c.right - w.left; ++x) {
      uint32_t v = p.At(x, y);
      if (((v >> 16) & 0xFF) > 180 && ((v >> 8) & 0xFF) < 80 && (v & 0xFF) < 80) ++red;
    }
  EXPECT_GT(red, 20) << "the text colour is used";

  // The same text as question marks, which is what a lost code page gives, draws otherwise.
  t1->SetCaption("?????");
  Paint(d->Handle());
  auto marks = Marks(Capture(d->Handle()), d->Handle(), t1->Handle());
  EXPECT_NE(cyr, marks);
  t1->SetCaption("ОТБОР");
  Paint(d->Handle());
  EXPECT_EQ(Marks(Capture(d->Handle()), d->Handle(), t1->Handle()), cyr);
  d->Destroy();
}

}  // namespace

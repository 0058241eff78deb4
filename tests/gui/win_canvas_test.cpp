// The painting routine that the recorder test reads drawn in a real window: pixels sampled
// where the recording says something was drawn have its colours.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "gui/gui.h"
#include "qx_picture.h"
#include "sample_painting.h"

namespace {

using gui::Drawn;

class SampleWindow : public gui::ShellWindow {
 public:
  void Expose(gui::ExposeEvent& e) override {
    ++exposed;
    qxtest::PaintSample(e.GetCanvas());
  }
  int exposed = 0;
};

// The client area's pixel (x, y) in a picture of the whole window.
struct ClientPicture {
  qxtest::Picture p;
  POINT offset{};
  uint32_t At(int x, int y) const { return p.At(x + offset.x, y + offset.y); }
};

ClientPicture CaptureClient(HWND h) {
  ClientPicture c;
  c.p = qxtest::Capture(h, qxtest::CaptureFrom::WindowDC);
  RECT w{};
  GetWindowRect(h, &w);
  POINT o{0, 0};
  ClientToScreen(h, &o);
  c.offset = {o.x - w.left, o.y - w.top};
  return c;
}

uint32_t Rgb(gui::Color c) {
  COLORREF v = c.Value();
  return (GetRValue(v) << 16) | (GetGValue(v) << 8) | GetBValue(v);
}

TEST(Canvas, AWindowPaintsWhatTheRecorderSaw) {
  gui::RecordingCanvas rec;
  qxtest::PaintSample(rec);

  auto w = std::make_shared<SampleWindow>();
  ASSERT_TRUE(w->Init());
  w->SetSize({qxtest::kSampleWidth + 60, qxtest::kSampleHeight + 80});
  w->Show();
  RedrawWindow(w->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  gui::Application::Current().RunPending();
  ASSERT_GT(w->exposed, 0);
  ClientPicture pic = CaptureClient(w->Handle());

  for (const Drawn& d : rec.Of(Drawn::Fill)) {
    int x = (d.rect.left + d.rect.right) / 2, y = (d.rect.top + d.rect.bottom) / 2;
    if (d.brush == gui::Color(gui::ColorWhite)) x = 195, y = 5;  // the background's corner
    EXPECT_EQ(pic.At(x, y), Rgb(d.brush)) << "fill at " << x << "," << y;
  }
  for (const Drawn& d : rec.Of(Drawn::Line)) {
    int x = (d.points[0].x + d.points[1].x) / 2, y = (d.points[0].y + d.points[1].y) / 2;
    EXPECT_EQ(pic.At(x, y), Rgb(d.pen));
  }
  for (const Drawn& d : rec.Of(Drawn::Rectangle)) {
    EXPECT_EQ(pic.At((d.rect.left + d.rect.right) / 2, (d.rect.top + d.rect.bottom) / 2),
              Rgb(d.brush));
    EXPECT_EQ(pic.At(d.rect.left, (d.rect.top + d.rect.bottom) / 2), Rgb(d.pen));
  }
  for (const Drawn& d : rec.Of(Drawn::Polygon)) {
    int x = 0, y = 0;
    for (POINT p : d.points) x += p.x, y += p.y;
    int n = static_cast<int>(d.points.size());
    EXPECT_EQ(pic.At(x / n, y / n), Rgb(d.brush));
  }
  // Texts: black pixels inside the text's box on the white ground.
  auto texts = rec.Of(Drawn::Text);
  ASSERT_EQ(texts.size(), 1u);
  int dark = 0;
  for (int y = texts[0].y; y < texts[0].y + 20; ++y)
    for (int x = texts[0].x; x < texts[0].x + 60; ++x)
      if (pic.At(x, y) == 0) ++dark;
  EXPECT_GT(dark, 20);
  w->Destroy();
}

}  // namespace

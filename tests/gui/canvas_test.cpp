// Painting code seen through the recording canvas: what is drawn, with which pen, brush, font
// and colours, and that scopes put back what they changed.
#include <windows.h>

#include <gtest/gtest.h>

#include "gui/gui.h"
#include "sample_painting.h"

namespace {

using gui::Color;
using gui::Drawn;

// EqualRect returns nonzero when all four coordinates match, and the comparison turns that into
// true.
bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

TEST(Recorder, SeesWhatTheSampleDraws) {
  gui::RecordingCanvas c;
  qxtest::PaintSample(c);

  // Of returns the recorded items of one kind in drawing order, so index 1 is the second fill.
  auto fills = c.Of(Drawn::Fill);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_TRUE(Same(fills[1].rect, RECT{10, 10, 60, 50}));
  EXPECT_EQ(fills[1].brush, Color(gui::ColorRed));
  EXPECT_EQ(fills[0].brush, Color(gui::ColorWhite));

  auto lines = c.Of(Drawn::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points[0].x, 80);
  EXPECT_EQ(lines[0].points[0].y, 20);
  EXPECT_EQ(lines[0].points[1].x, 180);
  EXPECT_EQ(lines[0].pen, Color(gui::ColorBlue));

  auto rects = c.Of(Drawn::Rectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].brush, Color::FromRGB(0, 160, 0));
  EXPECT_EQ(rects[0].pen, Color(gui::ColorBlack));

  auto polys = c.Of(Drawn::Polygon);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0].points.size(), 3u);
  EXPECT_EQ(polys[0].brush, Color::FromRGB(255, 255, 0));
  // A PS_NULL pen means the polygon is filled without an outline, under the WINDING fill rule.
  EXPECT_EQ(polys[0].penStyle, PS_NULL);
  EXPECT_EQ(polys[0].polyFillMode, WINDING);

  // Texts collects the strings of every text call, while Of(Drawn::Text) holds a single item and
  // the other string is recorded as a DrawnText item.
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{"ИТОГО", "Лист 1"}));
  auto texts = c.Of(Drawn::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].x, 10);
  EXPECT_EQ(texts[0].y, 60);
  EXPECT_EQ(texts[0].face, "Arial");
  EXPECT_EQ(texts[0].bkMode, TRANSPARENT);
  auto boxes = c.Of(Drawn::DrawnText);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].options & DT_CENTER, static_cast<UINT>(DT_CENTER));
}

TEST(Recorder, SelectedObjectsComeBack) {
  gui::RecordingCanvas c;
  // The handles selected before any scope are kept so the test can show that each SelectedObject
  // puts back what was selected when it was made, innermost first.
  HGDIOBJ pen0 = GetCurrentObject(c.Handle(), OBJ_PEN);
  HGDIOBJ font0 = GetCurrentObject(c.Handle(), OBJ_FONT);
  {
    gui::Pen red(Color(gui::ColorRed));
    gui::SelectedObject outer(c, red);
    {
      gui::Pen blue(Color(gui::ColorBlue));
      gui::SelectedObject inner(c, blue);
      c.MoveTo(0, 0);
      c.LineTo(5, 0);
    }
    // After the inner scope the red pen is current again, and this line starts at the position (5,
    // 0) left by the previous LineTo.
    c.LineTo(5, 5);
    gui::Font font(10, "Arial");
    gui::SelectedObject f(c, font);
  }
  EXPECT_EQ(GetCurrentObject(c.Handle(), OBJ_PEN), pen0);
  EXPECT_EQ(GetCurrentObject(c.Handle(), OBJ_FONT), font0);
  auto lines = c.Of(Drawn::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].pen, Color(gui::ColorBlue));
  EXPECT_EQ(lines[1].pen, Color(gui::ColorRed));
  EXPECT_EQ(lines[1].points[0].x, 5) << "a line starts where the last one ended";
}

TEST(Recorder, TextStateComesBackAtTheEndOfItsScope) {
  gui::RecordingCanvas c;
  c.SetTextColor(Color::FromRGB(1, 2, 3));
  c.SetBkColor(Color::FromRGB(4, 5, 6));
  c.SetBkMode(TRANSPARENT);
  {
    // TextState saves the text colour, background colour and background mode when made and
    // restores them when it ends. B therefore gets what was present when inner was made: red,
    // 4,5,6 and OPAQUE.
    gui::TextState outer(c);
    c.SetTextColor(Color(gui::ColorRed));
    c.SetBkMode(OPAQUE);
    {
      gui::TextState inner(c);
      c.SetBkColor(Color(gui::ColorBlue));
      c.TextOut(0, 0, "A");
    }
    c.TextOut(0, 10, "B");
  }
  c.TextOut(0, 20, "C");
  auto t = c.Of(Drawn::Text);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].textColor, Color(gui::ColorRed));
  EXPECT_EQ(t[0].bkColor, Color(gui::ColorBlue));
  EXPECT_EQ(t[0].bkMode, OPAQUE);
  EXPECT_EQ(t[1].textColor, Color(gui::ColorRed)) << "the inner scope gives back the outer's";
  EXPECT_EQ(t[1].bkColor, Color::FromRGB(4, 5, 6));
  EXPECT_EQ(t[1].bkMode, OPAQUE);
  EXPECT_EQ(t[2].textColor, Color::FromRGB(1, 2, 3));
  EXPECT_EQ(t[2].bkColor, Color::FromRGB(4, 5, 6));
  EXPECT_EQ(t[2].bkMode, TRANSPARENT);
}

TEST(Recorder, MeasuresWithTheSelectedFont) {
  gui::RecordingCanvas c;
  gui::Font small(8, "Arial"), big(24, "Arial");
  SIZE s{}, b{};
  {
    gui::SelectedObject f(c, small);
    // TextExtent measures with whichever font is selected, so the 24-unit font gives more than
    // twice the width of the 8-unit one.
    s = c.TextExtent("ИТОГО");
  }
  {
    gui::SelectedObject f(c, big);
    b = c.TextExtent("ИТОГО");
    EXPECT_GT(c.TextMetrics().tmHeight, 20);
    RECT r{0, 0, 1000, 0};
    // DT_CALCRECT only computes: it returns the height and widens r, and nothing is recorded.
    int h = c.DrawText("Лист", r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_GT(h, 20);
    EXPECT_GT(r.right, 0);
  }
  EXPECT_GT(s.cx, 0);
  EXPECT_GT(b.cx, 2 * s.cx);
  EXPECT_TRUE(c.Items().empty()) << "measuring draws nothing";
}

TEST(Recorder, MappingHoldsForItsScopeAndCapsCanBeGiven) {
  gui::RecordingCanvas c;
  // SetDeviceCaps overrides what DeviceCaps reports for that index.
  c.SetDeviceCaps(LOGPIXELSY, 300);
  EXPECT_EQ(c.DeviceCaps(LOGPIXELSY), 300);
  c.SetBkMode(OPAQUE);
  {
    // Mapping switches the map mode for its scope; when it ends the mode returns to MM_TEXT, and
    // the TRANSPARENT set inside is undone too.
    gui::Mapping m(c, MM_ANISOTROPIC);
    m.SetWindowExt(1440, 1440);
    m.SetViewportExt(1000, 1000);
    c.SetBkMode(TRANSPARENT);
    // ExtTextOut is recorded as a Text item that carries its option flags.
    c.ExtTextOut(1, 2, ETO_OPAQUE | ETO_CLIPPED, nullptr, "A");
  }
  c.TextOut(3, 4, "B");
  auto t = c.Of(Drawn::Text);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].mapMode, MM_ANISOTROPIC);
  EXPECT_EQ(t[0].options, static_cast<UINT>(ETO_OPAQUE | ETO_CLIPPED));
  EXPECT_EQ(t[1].mapMode, MM_TEXT);
  EXPECT_EQ(t[1].bkMode, OPAQUE) << "the canvas state inside the scope goes with it";
}

}  // namespace

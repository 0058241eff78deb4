// The viewer window's rules: the ruler, the scroll bars' moves and the restored size.
#include "viewer/geometry/viewer_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using qx::viewer::Rect;
using qx::viewer::RestoredPlace;
using qx::viewer::ScrollMove;

// Each number is right-aligned so that it ends on its own column: "10" fills 9-10 and "100" fills
// 98-100. Dots fill the rest: 400 columns less "1", nine two-digit numbers and thirty-one
// three-digit ones (100 to 400).
TEST(ViewerGeometry, TheRulerOfFourHundredColumns) {
  const std::string r = qx::viewer::Ruler400();
  ASSERT_EQ(r.size(), 400u);
  EXPECT_EQ(r.substr(0, 20), "1.......10........20");
  EXPECT_EQ(r.substr(97, 3), "100");
  EXPECT_EQ(r.substr(395, 5), "..400");
  EXPECT_EQ(r.substr(88, 12), "90.......100");
  EXPECT_EQ(std::count(r.begin(), r.end(), '.'), 400 - 1 - 9 * 2 - 31 * 3);
}

TEST(ViewerGeometry, TheVerticalBarIsAPercentageOfTheDocument) {
  struct Case {
    int code, position;
    int64_t lenFile;
    ScrollMove::Kind kind;
    int64_t line;
  };
  const Case cases[] = {
      {4, 50, 201, ScrollMove::Record, 100},  // 0.5 x 201 = 100.5
      {4, 100, 201, ScrollMove::Record, 201},
      {4, 101, 201, ScrollMove::None, 0},
      {4, 0, 201, ScrollMove::Record, 1},
      {2, 0, 201, ScrollMove::Record, 1},
      {3, 99, 1000, ScrollMove::Record, 990},
      {3, 100, 1000, ScrollMove::None, 0},  // a page past the end does nothing
      {0, 40, 1000, ScrollMove::Up, 0},
      {1, 40, 1000, ScrollMove::Down, 0},
      {5, 40, 1000, ScrollMove::None, 0},  // thumb tracking
      {8, 40, 1000, ScrollMove::None, 0},  // end of scroll
      {4, 33, 3, ScrollMove::Record, 1},   // 0.99 lines
  };
  for (const Case& c : cases) {
    const ScrollMove m = qx::viewer::VerticalScroll(c.code, c.position, c.lenFile);
    EXPECT_EQ(m.kind, c.kind) << c.code << " " << c.position;
    EXPECT_EQ(m.line, c.line) << c.code << " " << c.position;
  }
}

// A thumb position is rounded down to a multiple of 8, less 8, at least 1, and the Right step then
// adds 8: 47 gives 32 and then column 40, and 12 gives 1 and then column 9.
TEST(ViewerGeometry, TheHorizontalBarStepsByEightColumns) {
  struct Case {
    int code, position;
    ScrollMove::Kind kind;
    int64_t curPos;
  };
  const Case cases[] = {
      {4, 1, ScrollMove::Right, 1},  {4, 12, ScrollMove::Right, 1},  // then column 9
      {4, 40, ScrollMove::Right, 32}, {4, 47, ScrollMove::Right, 32},  // then column 40
      {4, 48, ScrollMove::Right, 40}, {0, 30, ScrollMove::Left, 0},
      {2, 30, ScrollMove::Left, 0},   {1, 30, ScrollMove::Right, 0},
      {3, 30, ScrollMove::Right, 0},  {5, 30, ScrollMove::None, 0},
      {6, 30, ScrollMove::None, 0},
  };
  for (const Case& c : cases) {
    const ScrollMove m = qx::viewer::HorizontalScroll(c.code, c.position);
    EXPECT_EQ(m.kind, c.kind) << c.code << " " << c.position;
    EXPECT_EQ(m.curPos, c.curPos) << c.code << " " << c.position;
  }
}

// The screen is 1024 x 768. With no parent, 600 x 400 goes to ((1024-600)/2, (768-400)/2) = (212,
// 184). A larger parent centres it on the parent: 100+100 and 50+150. A parent no wider than the
// window falls back to the screen. A height above 728 (768-40) is cut to 728 at top 20. A width
// above the screen is kept, at left 0.
TEST(ViewerGeometry, ASavedSizeIsCentredOnTheParentOrTheScreen) {
  struct Case {
    const char* what;
    int w, h;
    std::optional<Rect> parent;
    Rect want;
  };
  const Case cases[] = {
      {"taller than the screen", 800, 2000, Rect{10, 10, 600, 500}, Rect{112, 20, 800, 728}},
      {"no parent", 600, 400, std::nullopt, Rect{212, 184, 600, 400}},
      {"a larger parent", 600, 400, Rect{100, 50, 800, 700}, Rect{200, 200, 600, 400}},
      {"a parent as wide", 600, 400, Rect{100, 50, 600, 700}, Rect{212, 184, 600, 400}},
      {"just 40 below the screen", 600, 728, std::nullopt, Rect{212, 20, 600, 728}},
      {"wider than the screen", 1200, 500, std::nullopt, Rect{0, 134, 1200, 500}},
  };
  for (const Case& c : cases) {
    const Rect r = RestoredPlace(c.w, c.h, c.parent, 1024, 768);
    EXPECT_EQ(r.left, c.want.left) << c.what;
    EXPECT_EQ(r.top, c.want.top) << c.what;
    EXPECT_EQ(r.width, c.want.width) << c.what;
    EXPECT_EQ(r.height, c.want.height) << c.what;
  }
}

}  // namespace

// The font accessors on fonts made from a face and a point size.
#include "quarnex/fontaccess.h"

#include <windows.h>

#include "qx_test.h"

namespace {

// Reads the LOGFONTW back from the font's handle with GetObjectW, so a test sees what the system
// font holds, not only the accessors' values.
LOGFONTW Created(gui::Font& f) {
  LOGFONTW lf{};
  EXPECT_EQ(GetObjectW(f.Handle(), sizeof lf, &lf), int(sizeof lf));
  return lf;
}

// Vertical pixels per inch of the screen's device context, released again before returning.
int ScreenDpi() {
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi;
}

// For each case, lfheight is -MulDiv(points, dpi, 72). At 96 dpi, 10 points gives -(10 * 96 / 72)
// = -13.33, rounded to -13. The width stays 0.
TEST(FontAccessors, ValuesTheFontWasMadeWith) {
  struct Case {
    int points;
    const char* face;
  } cases[] = {{10, "Arial"}, {8, "Courier New"}, {14, "Курьер"}};
  for (const auto& c : cases) {
    gui::Font f(c.points, c.face);
    EXPECT_EQ(FaseName(f), c.face);
    EXPECT_EQ(PointSize(f), c.points);
    EXPECT_EQ(lfheight(f), -MulDiv(c.points, ScreenDpi(), 72)) << c.face;
    EXPECT_LT(lfheight(f), 0) << "a character height";
    EXPECT_EQ(lfWidth(f), 0);
    EXPECT_EQ(Created(f).lfHeight, lfheight(f));
  }
}

// Setting the height and width remakes the font: the handle changes and the created font carries
// -20 and 7. The point size and face stay as they were.
TEST(FontAccessors, HeightAndWidthTakeEffectWhenTheFontIsMadeAgain) {
  gui::Font f(10, "Arial");
  HFONT before = f.Handle();
  lfheight(f, -20);
  lfWidth(f, 7);
  EXPECT_EQ(lfheight(f), -20);
  EXPECT_EQ(lfWidth(f), 7);
  EXPECT_NE(f.Handle(), before);
  LOGFONTW lf = Created(f);
  EXPECT_EQ(lf.lfHeight, -20);
  EXPECT_EQ(lf.lfWidth, 7);
  EXPECT_EQ(PointSize(f), 10);
  EXPECT_EQ(FaseName(f), "Arial");
}

// FontPitchAndFamily keeps only the low byte (0x131 gives 0x31, -1 gives 0xFF), remakes the font
// and returns the same object. The face, size and bold setting survive.
TEST(FontAccessors, PitchAndFamilyAnswersTheSameFont) {
  gui::Font f(12, "Times New Roman");
  f.SetBold(true);
  struct Case {
    int value;
    int stored;
  } cases[] = {
      {0x31, 0x31}, {0x131, 0x31}, {FIXED_PITCH | FF_MODERN, FIXED_PITCH | FF_MODERN}, {-1, 0xFF}};
  for (const auto& c : cases) {
    gui::Font& same = FontPitchAndFamily(f, c.value);
    EXPECT_EQ(&same, &f);
    EXPECT_EQ(f.PitchAndFamily(), c.stored) << c.value;
    EXPECT_EQ(Created(f).lfPitchAndFamily, c.stored) << c.value;
    EXPECT_EQ(FaseName(f), "Times New Roman");
    EXPECT_EQ(PointSize(f), 12);
    EXPECT_TRUE(f.Bold());
  }
  EXPECT_EQ(__FontPitchAndFamily(&f, 0x22), &f);
  EXPECT_EQ(f.PitchAndFamily(), 0x22);
  // The pointer form returns its argument, and null for a null font.
  EXPECT_EQ(__FontPitchAndFamily(nullptr, 0x22), nullptr);
}

}  // namespace

#pragma once
// The arithmetic of a printed page: millimetres to device units, the preview's page and line
// step on the screen, the printout's margins and line step, the compressed font's width.
// Nothing here divides by a zero height or a zero line count.
#include <cstdint>

namespace qx::viewer {

// millimetres x dots per inch / 25.4, rounded to the nearest unit.
int MmToUnits(double mm, int dpi);
// The width of the compressed font: average width x percent div 100 (0 or below: none, which
// Windows reads as the font's own width).
int CompressedWidth(int averageWidth, int32_t percent);
// The height of a font of pointSize points at dpi (MulDiv rounding); a point size of 0 or below
// counts as 8 points, and the answer is at least 1.
int FontLineHeight(int pointSize, int dpi);

// The page of the preview in screen pixels.
struct PreviewInput {
  int horzSizeMm = 0, vertSizeMm = 0;  // the printer's printable area
  int dpiX = 96, dpiY = 96;            // the screen
  double left = 10, right = 10, top = 10, bottom = 10;  // margins, mm
  int32_t rowDoc = 66;                 // lines per sheet; 0 or below: as many as the font fits
  int pointSize = 8;                   // the printer font
};
struct PreviewGeometry {
  int pageWidth = 0, pageHeight = 0;
  int leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
  int lineHeight = 0, lineStep = 0, pageRows = 0;
};
PreviewGeometry PreviewLayout(const PreviewInput& in);

// The printed page in device units.
struct PrintGeometry {
  int left = 0, top = 0, bottom = 0, step = 0;
};
// canvasHeight: the printable area's height; rowDoc 0 or below counts as 66.
PrintGeometry PrintLayout(int dpiX, int dpiY, int canvasHeight, double left, double top,
                          double bottom, int32_t rowDoc);

}  // namespace qx::viewer

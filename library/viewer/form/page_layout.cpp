/*
 * Pure page arithmetic for the preview and the printout. MmToUnits converts every margin and page
 * size, and the height between the margins is split among the sheet's rows: by division when a row
 * count is given, or by the font's line height when it is not.
 */
#include "viewer/form/page_layout.h"

#include <cmath>
#include <cstdlib>

namespace qx::viewer {

// Example: 25.4 mm at 96 dpi is 96 units, and 10 mm at 600 dpi is round(236.2) = 236.
int MmToUnits(double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / 25.4)); }

int CompressedWidth(int averageWidth, int32_t percent) {
  if (percent <= 0 || averageWidth <= 0) return 0;
  return static_cast<int>(static_cast<int64_t>(averageWidth) * percent / 100);
}

int FontLineHeight(int pointSize, int dpi) {
  if (pointSize <= 0) pointSize = 8;
  // MulDiv's rounding: to the nearest, halves away from zero.
  int64_t h = (static_cast<int64_t>(pointSize) * dpi * 2 + 72) / 144;
  int v = static_cast<int>(std::llabs(h));
  return v > 0 ? v : 1;
}

PreviewGeometry PreviewLayout(const PreviewInput& in) {
  PreviewGeometry g;
  g.pageWidth = MmToUnits(in.horzSizeMm, in.dpiX);
  g.pageHeight = MmToUnits(in.vertSizeMm, in.dpiY);
  g.leftMargin = MmToUnits(in.left, in.dpiX);
  g.rightMargin = MmToUnits(in.right, in.dpiX);
  g.topMargin = MmToUnits(in.top, in.dpiY);
  g.bottomMargin = MmToUnits(in.bottom, in.dpiY);
  g.lineHeight = FontLineHeight(in.pointSize, in.dpiY);
  int area = g.pageHeight - (g.topMargin + g.bottomMargin);
  // With a fixed row count the rows are spread over the area: an area of 1000 and 66 rows gives a
  // step of 15. Otherwise as many font lines fit as the area allows, and a negative area is
  // clamped to 0 rows below.
  if (in.rowDoc > 0) {
    g.pageRows = in.rowDoc;
    g.lineStep = area / g.pageRows;
  } else {
    g.pageRows = area / g.lineHeight;
    g.lineStep = g.lineHeight;
  }
  if (g.pageRows < 0) g.pageRows = 0;
  return g;
}

PrintGeometry PrintLayout(int dpiX, int dpiY, int canvasHeight, double left, double top,
                          double bottom, int32_t rowDoc) {
  PrintGeometry g;
  g.left = MmToUnits(left, dpiX);
  g.top = MmToUnits(top, dpiY);
  g.bottom = MmToUnits(bottom, dpiY);
  if (rowDoc <= 0) rowDoc = 66;
  // Example: 6600 - 472 = 6128 over 66 rows gives round(92.8) = 93.
  g.step = static_cast<int>(
      std::lround(static_cast<double>(canvasHeight - (g.top + g.bottom)) / rowDoc));
  return g;
}

}  // namespace qx::viewer

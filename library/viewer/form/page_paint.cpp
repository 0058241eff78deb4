/*
 * Draws one or two preview pages of the sheet that starts at a given offset in the page file.
 * PaintPreview seeks, sets the zoom mapping and the font, then calls PaintPage. PaintPage reads
 * lines on from the file's current position, so the second page in state 1 continues where the
 * first page stopped, and the end of the file is reported back through PreviewPaint.
 */
#include "viewer/form/page_paint.h"

#include <string>

#include "viewer/form/page_sheets.h"

namespace qx::viewer {

// Any state other than 1 or 2 gets 144.
int ZoomFactor(int state) { return state == 1 ? 60 : state == 2 ? 100 : 144; }

namespace {

// One page: the paper, the lines from the file position, the margin frame.
void PaintPage(gui::Canvas& c, const PreviewGeometry& g, const gui::Brush& paper, int left,
               int top, int state, int charStep, rt::FHandle page, PreviewPaint& r) {
  RECT rc{left, top, left + g.pageWidth, top + g.pageHeight};
  c.FillRect(rc, paper);
  int y = top + g.topMargin;
  int x = left + g.leftMargin;
  std::string line;
  if (!rt::FEof(page)) {
    for (int k = 1; k <= g.pageRows; ++k) {
      // A line that fails to read leaves its row blank, but y still advances, so the frame and the
      // following rows keep their places.
      if (!rt::FEof(page) && ReadSheetLine(page, line)) {
        if (state == 3) {
          c.TextOut(x, y, line);
        } else {
          // Each character is placed at i x charStep, so the columns stay aligned whatever the
          // bold font's own widths are.
          for (size_t i = 0; i < line.size(); ++i)
            c.TextOut(x + static_cast<int>(i) * charStep, y, std::string_view(line).substr(i, 1));
        }
      }
      y += g.lineStep;
    }
  }
  if (rt::FEof(page)) r.atEnd = true;
  int right = rc.right - g.rightMargin, bottom = rc.bottom - g.bottomMargin;
  c.MoveTo(x, top + g.topMargin);
  c.LineTo(right, top + g.topMargin);
  c.LineTo(right, bottom);
  c.LineTo(x, bottom);
  c.LineTo(x, top + g.topMargin);
}

}  // namespace

PreviewPaint PaintPreview(gui::Canvas& c, const PreviewGeometry& g, gui::Font& font, int state,
                          rt::FHandle page, int64_t top) {
  PreviewPaint r;
  if (page == rt::F_ERROR || rt::FSeek(page, top) < 0) return r;
  r.drawn = true;
  // Any unknown state is drawn as state 3.
  if (state != 1 && state != 2) state = 3;
  int f = ZoomFactor(state);
  if (state != 3) font.SetBold(true);
  gui::TextState text(c);
  gui::SelectedObject selected(c, font);
  gui::Mapping zoom(c, MM_ANISOTROPIC);
  zoom.SetWindowExt(1440, 1440);
  // 1440 logical units map to 10 x f pixels: 1440 at 144, 1000 at 100, 600 at 60.
  zoom.SetViewportExt(10 * f, 10 * f);
  c.SetBkMode(OPAQUE);
  // charStep is measured after the bold font and the mapping are in place; state 3 draws whole
  // lines and does not use it.
  int charStep = state == 3 ? 0 : static_cast<int>(c.TextMetrics().tmAveCharWidth);
  gui::Brush paper(gui::Color(gui::ColorWhite));
  c.SetTextColor(gui::Color(gui::ColorBlack));
  c.SetBkColor(gui::Color(gui::ColorWhite));
  PaintPage(c, g, paper, 40, 40, state, charStep, page, r);
  // The second page starts 160 logical units to the right of the first page's right edge, which
  // itself begins at 40.
  if (state == 1) PaintPage(c, g, paper, g.pageWidth + 160, 40, state, charStep, page, r);
  return r;
}

}  // namespace qx::viewer

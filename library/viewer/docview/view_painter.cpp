/*
 * Paints the document view's rows from a ViewModel: each row's text is the model's RowText over
 * the line readStr returns, each row's colours follow InBlock, and the cursor row is drawn once
 * more at the end, over the row already there. PaintRows takes the model by non-const reference
 * because it may move the cursor back to row 1.
 */
#include "viewer/docview/view_painter.h"

namespace qx::viewer {

ViewColors StandardColors() {
  using gui::Color;
  return {Color(gui::ColorWhite), Color(gui::ColorBlack), Color(gui::ColorBlue),
          Color(gui::ColorWhite), Color(gui::ColorCyan),  Color(gui::ColorBlack)};
}

void PaintRows(gui::Canvas& canvas, ViewModel& view, gui::Font& font, const ViewColors& colors,
               int width, const std::string& ruler,
               const std::function<std::string(int64_t)>& readStr) {
  gui::TextState state(canvas);
  canvas.SetBkMode(OPAQUE);
  gui::SelectedObject selected(canvas, font);
  const double h = view.RowHeight();
  // Row j's top edge in pixels; with a row height of 16.5, row 3 starts at int(2 x 16.5) = 33.
  auto y = [&](int64_t row) { return static_cast<int>(static_cast<double>(row - 1) * h); };
  std::string first, cursor;
  for (int64_t j = 1; j <= view.nMaxRow; ++j) {
    std::string text = view.RowText(readStr(j - 1), width);
    const bool block = view.InBlock(view.Nzap + j - 1);
    canvas.SetTextColor(block ? colors.blockText : colors.text);
    canvas.SetBkColor(block ? colors.blockBack : colors.back);
    canvas.TextOut(0, y(j), text);
    if (j == 1) first = text;
    if (j == view.nRow) cursor = std::move(text);
  }
  // The cursor row was not among the rows drawn, so no text was kept for it; once the cursor is
  // moved to row 1, row 1's saved text stands in.
  if (view.nRow > view.nMaxRow) {
    view.KeepCursorInRows();
    cursor = first;
  }
  canvas.SetTextColor(colors.cursorText);
  canvas.SetBkColor(colors.cursorBack);
  canvas.TextOut(0, y(view.nRow), ruler.empty() ? cursor : view.RowText(ruler, kExposeWidth));
}

}  // namespace qx::viewer

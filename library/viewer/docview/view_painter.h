#pragma once
// The rows of the document view drawn on a canvas: normal rows, the rows of the marked block
// and the cursor row (or the ruler in its place), each in its own two colours.
#include <cstdint>
#include <functional>
#include <string>

#include "gui/canvas.h"
#include "gui/graphics.h"
#include "viewer/docview/view_model.h"

namespace qx::viewer {

struct ViewColors {
  gui::Color back, text;
  gui::Color cursorBack, cursorText;
  gui::Color blockBack, blockText;
};
// White on blue for the cursor, black on cyan for the block, black on white for the rest.
ViewColors StandardColors();

// Row widths in characters: what a direct repaint draws, and what painting on exposure draws
// (the ruler is always the narrower).
inline constexpr int kRefreshWidth = 500;
inline constexpr int kExposeWidth = 300;

// Draws rows 1 .. nMaxRow with opaque text at the left edge, row j at (j - 1) x the row
// height; `readStr(j - 1)` gives the text of row j's line. A cursor below the rows goes to
// row 1 first. The cursor row is drawn last: its line, or the ruler from CurPos on when
// `ruler` is not empty. The canvas's background mode, colours and font come back as they
// were.
void PaintRows(gui::Canvas& canvas, ViewModel& view, gui::Font& font, const ViewColors& colors,
               int width, const std::string& ruler,
               const std::function<std::string(int64_t)>& readStr);

}  // namespace qx::viewer

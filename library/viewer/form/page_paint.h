#pragma once
// The preview's drawing of a sheet as a printed page, on any canvas: the page at its true size
// in zoom state 3 (1440 logical units are 1440, 1000 or 600 pixels in states 3, 2, 1), the
// margins as a frame, the sheet's lines in the page font; in state 1 a second page beside the
// first with the lines that follow.
#include <cstdint>

#include "gui/canvas.h"
#include "gui/graphics.h"
#include "rt/files.h"
#include "viewer/form/page_layout.h"

namespace qx::viewer {

// The zoom factor of a state (3: 144, 2: 100, 1: 60).
int ZoomFactor(int state);

struct PreviewPaint {
  bool drawn = false;  // FALSE: the page file could not be positioned, nothing was drawn
  bool atEnd = false;  // the drawing reached the end of the page file
};

// Draws from the sheet at offset top of the page file. In states 2 and 1 the font is made bold
// (and stays so) and lines are drawn character by character at the average width.
PreviewPaint PaintPreview(gui::Canvas& c, const PreviewGeometry& g, gui::Font& font, int state,
                          rt::FHandle page, int64_t top);

}  // namespace qx::viewer

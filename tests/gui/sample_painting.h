#pragma once
// A small painting routine that the canvas tests draw both on the recorder and in a window.
#include "gui/canvas.h"

namespace qxtest {

// The area the routine paints, in logical units from the top left.
constexpr int kSampleWidth = 200, kSampleHeight = 130;

void PaintSample(gui::Canvas& c);

}  // namespace qxtest

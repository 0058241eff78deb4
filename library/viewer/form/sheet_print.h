#pragma once
// The printing font of a graphic print job: the printer font, or a compressed copy of it.
#include <cstdint>
#include <memory>

#include "gui/printer.h"

namespace qx::viewer {

// Gives the job its printing font: the printer font itself at 100 percent; otherwise a font of
// the measured character height and the compressed average width, with the face, italic,
// underline and strike-through of the printer font.
void SetUpJobFont(gui::Printer& job, const std::shared_ptr<gui::Font>& font, int32_t percent);

}  // namespace qx::viewer

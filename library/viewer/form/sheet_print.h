#pragma once
// The print job of the graphic printing: one sheet of the page file per page, or the current
// sheet alone, in the printer font, line k at top margin + k x step (the bottom of the line, so
// the line fills the step above it, as in the preview).
#include <cstdint>
#include <functional>
#include <memory>

#include "gui/printer.h"
#include "rt/files.h"

namespace qx::viewer {

// The margins (mm) and the sheet length that a job prints with.
struct SheetPrintSettings {
  double left = 10, top = 10, bottom = 10;
  int32_t rows = 66;
};

// Gives the job its printing font: the printer font itself at 100 percent; otherwise a font of
// the measured character height and the compressed average width, with the face, italic,
// underline and strike-through of the printer font.
void SetUpJobFont(gui::Printer& job, const std::shared_ptr<gui::Font>& font, int32_t percent);

class SheetPrintJob : public gui::Printer {
 public:
  SheetPrintJob(std::shared_ptr<gui::PrintingDevice> device, rt::FHandle page,
                SheetPrintSettings settings);
  // Sheets first..last, the first starting at offset firstOffset.
  void SetRange(int64_t firstOffset, int32_t first, int32_t last);
  // The one sheet at offset.
  void SetCurrent(int64_t offset);
  // Asked after each page of a range: TRUE ends the job after that page.
  std::function<bool()> breakRequested;
  // Called before each page is drawn (for tests and progress).
  std::function<void(int page)> pageStarts;

  bool PrinterExpose(gui::PrinterExposeEvent& e) override;

 private:
  void PrintLines(gui::Canvas& c);
  rt::FHandle page_;
  SheetPrintSettings settings_;
  bool current_ = false;
  int64_t next_ = 0;  // where the next page reads: the shared position may be moved meanwhile
  int32_t sheet_ = 1, last_ = 1;
};

}  // namespace qx::viewer

#include "viewer/form/sheet_print.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "viewer/form/page_layout.h"
#include "viewer/form/sheets.h"

namespace qx::viewer {

void SetUpJobFont(gui::Printer& job, const std::shared_ptr<gui::Font>& font, int32_t percent) {
  job.SetFont(font);
  if (percent == 100 || !font || !job.GetCanvas()) return;
  TEXTMETRICW tm = job.GetCanvas()->TextMetrics();
  LOGFONTW lf{};
  lf.lfHeight = tm.tmHeight;
  lf.lfWidth = CompressedWidth(tm.tmAveCharWidth, percent);
  const LOGFONTW& from = font->LogFont();
  lf.lfItalic = from.lfItalic;
  lf.lfUnderline = from.lfUnderline;
  lf.lfStrikeOut = from.lfStrikeOut;
  lf.lfCharSet = from.lfCharSet;
  lf.lfWeight = FW_NORMAL;
  std::copy(std::begin(from.lfFaceName), std::end(from.lfFaceName), std::begin(lf.lfFaceName));
  job.SetFont(std::make_shared<gui::Font>(lf));
}

SheetPrintJob::SheetPrintJob(std::shared_ptr<gui::PrintingDevice> device, rt::FHandle page,
                             SheetPrintSettings settings)
    : gui::Printer("Lachoice", std::move(device)), page_(page), settings_(settings) {
  SheetRows(settings_.rows);
}

void SheetPrintJob::SetRange(int64_t firstOffset, int32_t first, int32_t last) {
  current_ = false;
  next_ = firstOffset;
  sheet_ = first;
  last_ = last;
}

void SheetPrintJob::SetCurrent(int64_t offset) {
  current_ = true;
  next_ = offset;
}

void SheetPrintJob::PrintLines(gui::Canvas& c) {
  PrintGeometry g = PrintLayout(c.DeviceCaps(LOGPIXELSX), c.DeviceCaps(LOGPIXELSY),
                                CanvasArea().height, settings_.left, settings_.top,
                                settings_.bottom, settings_.rows);
  if (page_ == rt::F_ERROR || rt::FSeek(page_, next_) < 0) return;
  int y = 0;
  std::string line;
  for (int32_t k = 1; k <= settings_.rows; ++k) {
    if (rt::FEof(page_) || !ReadSheetLine(page_, line)) break;
    y += g.step;
    TextPrint(line, {g.left, g.top + y});
  }
  int64_t at = rt::FTell(page_);
  if (at >= 0) next_ = at;
}

bool SheetPrintJob::PrinterExpose(gui::PrinterExposeEvent& e) {
  if (pageStarts) pageStarts(e.PageNo());
  if (current_) {
    PrintLines(e.GetCanvas());
    return false;
  }
  if (sheet_ <= last_) {
    PrintLines(e.GetCanvas());
    if (breakRequested && breakRequested()) Abort();
    ++sheet_;
  }
  return sheet_ <= last_;
}

}  // namespace qx::viewer

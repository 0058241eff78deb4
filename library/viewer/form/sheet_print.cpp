/*
 * Gives a print job its font, and for any percent but 100 swaps it for a new font built from the
 * canvas's measured text metrics: the same height, the average width passed through
 * CompressedWidth, and the face, charset and italic, underline and strike-out flags of the given
 * font.
 */
#include "viewer/form/sheet_print.h"

#include <algorithm>
#include <iterator>

#include "viewer/form/page_layout.h"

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
  // The weight is reset rather than copied, so a bold printer font prints at normal weight.
  lf.lfWeight = FW_NORMAL;
  std::copy(std::begin(from.lfFaceName), std::end(from.lfFaceName), std::begin(lf.lfFaceName));
  job.SetFont(std::make_shared<gui::Font>(lf));
}

}  // namespace qx::viewer

// PageView: the page inside the preview, a large surface scrolled in its frame.
#include <windows.h>

#include <algorithm>
#include <iterator>

#include "quarnex/preview.h"
#include "gui/canvas.h"
#include "gui/module.h"
#include "viewer/form/page_layout.h"
#include "viewer/form/page_paint.h"

PageView::PageView() = default;
PageView::~PageView() = default;

// Runs once, before any paint. It measures the printer's printable area and the screen's pixels
// per inch, builds the page font, and stores the pixel geometry that PreviewLayout derives, which
// Expose reuses unchanged on every paint. It fails only when the window itself cannot be made.
bool PageView::Init(PreView* owner, int id) {
  preview_ = owner;
  if (!DataWindow::Init(owner, gui::ThisModule(), "PageView", true)) return false;
  SetCaption("PageView");
  if (Frame()) Frame()->SetCaption("FramePageView");
  if (Surface()) Surface()->SetCaption("SurfacePageView");
  SetOrigin({0, 0});
  // Starts at the preview's frame size; the preview's FitPage sets the size the page keeps.
  SetSize(owner->FrameSize());
  // Not at the end of the page file until a paint says so.
  owner->LEOFF = false;
  // An id of 0 keeps the id the window was made with.
  if (id) SetWindowLongPtrW(Handle(), GWLP_ID, id);

  const PrintFormSettings& s = owner->OMAINWINDOW->PrintSettings();
  qx::viewer::PreviewInput in;
  {
    // The printer's printable area in millimetres.
    gui::Printer printer("", s.PRNDEVICE);
    // Without a printer canvas both sizes stay as PreviewInput starts them.
    if (gui::Canvas* c = printer.GetCanvas()) {
      in.horzSizeMm = c->DeviceCaps(HORZSIZE);
      in.vertSizeMm = c->DeviceCaps(VERTSIZE);
    }
  }
  // Screen pixels per inch come from the surface when there is one, otherwise from the page view's
  // own window.
  gui::ClientCanvas screen(Surface() ? Surface()->Handle() : Handle());
  in.dpiX = screen.DeviceCaps(LOGPIXELSX);
  in.dpiY = screen.DeviceCaps(LOGPIXELSY);
  in.left = s.MELEFT;
  in.right = s.MERIGHT;
  in.top = s.METOP;
  in.bottom = s.MEBOTTOM;
  in.rowDoc = s.ROWDOC;

  // The page font: the printer font's points and face, italic, underline, strike-through and
  // pitch; not its weight.
  int points = s.PRNFONT && s.PRNFONT->PointSize() > 0 ? s.PRNFONT->PointSize() : 8;
  // Without a printer font the page gets 8 points of Courier New, and a printer font with no
  // positive size still gets 8 points.
  std::string face = s.PRNFONT ? s.PRNFONT->FaceName() : "Courier New";
  {
    gui::Font base(points, face);
    LOGFONTW lf = base.LogFont();
    if (s.PRNFONT) {
      const LOGFONTW& from = s.PRNFONT->LogFont();
      lf.lfItalic = from.lfItalic;
      lf.lfUnderline = from.lfUnderline;
      lf.lfStrikeOut = from.lfStrikeOut;
      lf.lfPitchAndFamily = from.lfPitchAndFamily;
      lf.lfCharSet = from.lfCharSet;
    }
    lf.lfWeight = FW_NORMAL;
    oPageFont = std::make_shared<gui::Font>(lf);
  }
  in.pointSize = points;
  if (s.PRNFONTCOND != 100) {
    TEXTMETRICW tm{};
    {
      gui::SelectedObject sel(screen, *oPageFont);
      tm = screen.TextMetrics();
    }
    LOGFONTW lf{};
    lf.lfHeight = tm.tmHeight;
    // Any value but 100 rebuilds the font: the height is the first font's screen height, and the
    // width is what CompressedWidth derives from its average character width and this percentage.
    lf.lfWidth = qx::viewer::CompressedWidth(tm.tmAveCharWidth, s.PRNFONTCOND);
    lf.lfItalic = oPageFont->LogFont().lfItalic;
    lf.lfUnderline = oPageFont->LogFont().lfUnderline;
    lf.lfStrikeOut = oPageFont->LogFont().lfStrikeOut;
    lf.lfCharSet = oPageFont->LogFont().lfCharSet;
    lf.lfWeight = FW_NORMAL;
    const LOGFONTW& from = oPageFont->LogFont();
    // The whole face array is copied, terminator included; both are the same LOGFONTW field, so
    // the sizes match.
    std::copy(std::begin(from.lfFaceName), std::end(from.lfFaceName), std::begin(lf.lfFaceName));
    oPageFont = std::make_shared<gui::Font>(lf);
  }
  // The pixel geometry is kept in the n* fields, because Expose has no PreviewInput to lay the
  // page out again.
  qx::viewer::PreviewGeometry g = qx::viewer::PreviewLayout(in);
  nLineHeight = g.lineHeight;
  nPageWidth = g.pageWidth;
  nPageHeight = g.pageHeight;
  nTopMargin = g.topMargin;
  nBottomMargin = g.bottomMargin;
  nLeftMargin = g.leftMargin;
  nRightMargin = g.rightMargin;
  nLineStep = g.lineStep;
  nPageRows = g.pageRows;
  return true;
}

// Paints nothing while the global lPaintPageView is off, or without a preview or a font. Otherwise
// it rebuilds the geometry from the stored fields and paints from the preview's page file at
// LTOPFILE, at zoom level MAXMIN.
void PageView::Expose(gui::ExposeEvent& e) {
  if (!lPaintPageView || !preview_ || !oPageFont) return;
  gui::Canvas& c = e.GetCanvas();
  // Cleared first, so that LEOFF tells only whether this paint reached the end.
  preview_->LEOFF = false;
  qx::viewer::PreviewGeometry g;
  g.pageWidth = nPageWidth;
  g.pageHeight = nPageHeight;
  g.topMargin = nTopMargin;
  g.bottomMargin = nBottomMargin;
  g.leftMargin = nLeftMargin;
  g.rightMargin = nRightMargin;
  g.lineHeight = nLineHeight;
  g.lineStep = nLineStep;
  g.pageRows = nPageRows;
  qx::viewer::PreviewPaint r = qx::viewer::PaintPreview(c, g, *oPageFont, preview_->MAXMIN,
                                                        preview_->PTRHANDLE, preview_->LTOPFILE);
  if (r.atEnd) preview_->LEOFF = true;
}

// Arrow keys page the frame. Escape posts the IDCANCEL that PreView::Dispatch turns into
// EndWindow. Without a frame no key is handled, Escape included.
void PageView::KeyUp(gui::KeyEvent& e) {
  DataWindow::KeyUp(e);
  HWND frame = oFormFrameHandl();
  if (!frame) return;
  switch (e.KeyCode()) {
    case VK_UP:
      // Posted, not sent: the frame scrolls after this key event has returned.
      PostMessageW(frame, WM_VSCROLL, SB_PAGEUP, 0);
      break;
    case VK_DOWN:
      PostMessageW(frame, WM_VSCROLL, SB_PAGEDOWN, 0);
      break;
    case VK_LEFT:
      PostMessageW(frame, WM_HSCROLL, SB_PAGELEFT, 0);
      break;
    case VK_RIGHT:
      PostMessageW(frame, WM_HSCROLL, SB_PAGERIGHT, 0);
      break;
    case VK_ESCAPE:
      if (preview_) preview_->Post(WM_COMMAND, IDCANCEL, 0);
      break;
  }
}

void PageView::MouseWheel(gui::MouseWheelEvent& e) {
  DataWindow::MouseWheel(e);
  WheelPage(e);
  // Dealt with: left to the default, the turn would go on up through the page's frame, the
  // page and the preview, and each would scroll a page more.
  e.SetHandled(0);
}

// PreView::MouseWheel calls this too, so the wheel pages alike over the page and over the preview.
void PageView::WheelPage(const gui::MouseWheelEvent& e) {
  // The sign of the distance tells the direction, however far the wheel went: turned towards
  // the user, a page down.
  if (HWND frame = oFormFrameHandl())
    PostMessageW(frame, WM_VSCROLL, e.TowardsUser() ? SB_PAGEDOWN : SB_PAGEUP, 0);
}

void PageView::MouseButtonDown(gui::MouseEvent& e) {
  DataWindow::MouseButtonDown(e);
  // Focus comes to the page so that the arrow keys and Escape reach KeyUp; the surface is then
  // repainted with its background erased.
  SetFocus();
  if (Surface()) InvalidateRect(Surface()->Handle(), nullptr, TRUE);
}

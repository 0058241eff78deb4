/*
 * Wraps GDI colors, pens, brushes, fonts, icons and bitmaps in objects that own their handles and
 * free them when destroyed, except for images loaded with LR_SHARED. Fonts keep a LOGFONTW and
 * build the handle lazily; each setter retires the current handle so that the next Handle call
 * builds a new one. Screen DPI, with a fallback of 96, converts between points and pixels.
 */
#include "gui/graphics.h"

#include <algorithm>
#include <optional>

#include "gui/canvas.h"
#include "rt/codepage.h"

namespace gui {

Color::Color(int predefined) {
  switch (predefined) {
    case ColorBlue: rgb_ = RGB(0, 0, 255); break;
    case ColorCyan: rgb_ = RGB(0, 255, 255); break;
    case ColorRed: rgb_ = RGB(255, 0, 0); break;
    case ColorWhite: rgb_ = RGB(255, 255, 255); break;
    // Any other value gives black.
    default: rgb_ = RGB(0, 0, 0); break;
  }
}

Color Color::FromRGB(int r, int g, int b) {
  Color c;
  c.rgb_ = RGB(r, g, b);
  return c;
}

Color Color::FromValue(COLORREF rgb) {
  Color c;
  // Only the low 24 bits, the red, green and blue bytes, are kept.
  c.rgb_ = rgb & 0xFFFFFF;
  return c;
}

Color Color::FromSystem(int index) { return FromValue(GetSysColor(index)); }

Pen::Pen(Color c, int width, int style) : color_(c), h_(CreatePen(style, width, c.Value())) {}
Pen::~Pen() {
  if (h_) DeleteObject(h_);
}

Brush::Brush(Color c) : color_(c), h_(CreateSolidBrush(c.Value())) {}
Brush::~Brush() {
  if (h_) DeleteObject(h_);
}

namespace {
int ScreenDpi(int index) {
  const ClientCanvas screen(nullptr);
  const int dpi = screen.Handle() ? screen.DeviceCaps(index) : 96;
  // Falls back to 96 when there is no screen handle or the reported value is not positive.
  return dpi > 0 ? dpi : 96;
}
int ScreenDpiY() { return ScreenDpi(LOGPIXELSY); }
}  // namespace

Font::Font(int pointSize, const std::string& face) : pointSize_(pointSize), pointSized_(true) {
  // A negative height asks for a character height in pixels: 12 points at 96 dpi gives -16.
  lf_.lfHeight = -MulDiv(pointSize, ScreenDpiY(), 72);
  lf_.lfWeight = FW_NORMAL;
  lf_.lfCharSet = DEFAULT_CHARSET;
  lf_.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf_.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf_.lfQuality = DEFAULT_QUALITY;
  lf_.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  std::wstring w = rt::ToWide(face);
  // At most LF_FACESIZE - 1 characters are copied, leaving the last slot of lfFaceName unwritten.
  w.resize(std::min<size_t>(w.size(), LF_FACESIZE - 1));
  std::copy(w.begin(), w.end(), lf_.lfFaceName);
}

Font::Font(const LOGFONTW& lf) : lf_(lf) {
  int h = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  // The point size comes from the absolute height: 16 pixels at 96 dpi gives 12.
  pointSize_ = MulDiv(h, 72, ScreenDpiY());
}

Font::~Font() {
  if (h_) DeleteObject(h_);
  // Handles retired by Changed are freed only here.
  for (HFONT f : retired_) DeleteObject(f);
}

HFONT Font::Handle() {
  if (!h_) h_ = CreateFontIndirectW(&lf_);
  return h_;
}

void Font::Changed() {
  // Windows given this font keep its handle until they get another one, so an outdated
  // handle lives as long as the font object.
  if (h_) retired_.push_back(h_);
  h_ = nullptr;
}

std::string Font::FaceName() const { return rt::FromWide(lf_.lfFaceName); }

void Font::SetBold(bool on) {
  lf_.lfWeight = on ? FW_BOLD : FW_NORMAL;
  Changed();
}
void Font::SetItalic(bool on) {
  lf_.lfItalic = on ? 1 : 0;
  Changed();
}
void Font::SetUnderline(bool on) {
  lf_.lfUnderline = on ? 1 : 0;
  Changed();
}
std::shared_ptr<Font> Font::MadeFor(int dpiX, int dpiY) const {
  LOGFONTW lf = lf_;
  if (pointSized_) {
    // A point-sized font gets its height recomputed for the target, so 10 points at 300 dpi gives
    // -42; a nonzero width is scaled by dpiX over the screen's horizontal DPI, so 8 becomes 16 at
    // 192.
    if (dpiY > 0) lf.lfHeight = -MulDiv(pointSize_, dpiY, 72);
    if (lf.lfWidth && dpiX > 0) lf.lfWidth = MulDiv(lf.lfWidth, dpiX, ScreenDpi(LOGPIXELSX));
  }
  auto f = std::make_shared<Font>(lf);
  // The copy keeps this font's point size rather than the one its constructor derives from screen
  // DPI.
  f->pointSize_ = pointSize_;
  return f;
}

void Font::SetHeight(int h) {
  // A pixel height set here is kept unchanged by MadeFor.
  pointSized_ = false;
  lf_.lfHeight = h;
  Changed();
}
void Font::SetWidth(int w) {
  lf_.lfWidth = w;
  Changed();
}
void Font::SetPitchAndFamily(int v) {
  lf_.lfPitchAndFamily = static_cast<BYTE>(v);
  Changed();
}

Icon::Icon(HINSTANCE module, const std::string& resourceName, int cx, int cy, UINT flags)
    : h_(static_cast<HICON>(LoadImageW(module, rt::ToWide(resourceName).c_str(), IMAGE_ICON, cx,
                                       cy, flags))),
      shared_((flags & LR_SHARED) != 0) {}

Icon::Icon(HINSTANCE module, int resourceId, int cx, int cy, UINT flags)
    : h_(static_cast<HICON>(
          LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, cx, cy, flags))),
      shared_((flags & LR_SHARED) != 0) {}

Icon::~Icon() {
  // Shared images are left to the system and not destroyed here.
  if (h_ && !shared_) DestroyIcon(h_);
}

Bitmap::Bitmap(HINSTANCE module, const std::string& resourceName, UINT flags, int cx, int cy)
    : h_(static_cast<HBITMAP>(
          LoadImageW(module, rt::ToWide(resourceName).c_str(), IMAGE_BITMAP, cx, cy, flags))),
      shared_((flags & LR_SHARED) != 0) {}

Bitmap::Bitmap(HINSTANCE module, int resourceId, UINT flags, int cx, int cy)
    : h_(static_cast<HBITMAP>(
          LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, cx, cy, flags))),
      shared_((flags & LR_SHARED) != 0) {}

Bitmap::Bitmap(Dimension size, HDC like) {
  std::optional<ClientCanvas> screen;
  // The optional holds the screen canvas until the constructor ends, so its handle stays valid for
  // the call below; with no handle at all, no bitmap is made.
  if (!like) like = screen.emplace(nullptr).Handle();
  if (like) h_ = CreateCompatibleBitmap(like, std::max(size.width, 1), std::max(size.height, 1));
}

Bitmap::~Bitmap() {
  if (h_ && !shared_) DeleteObject(h_);
}

Dimension Bitmap::Size() const {
  BITMAP bm{};
  // An empty size is returned when there is no handle or the query fails.
  if (!h_ || !GetObjectW(h_, sizeof bm, &bm)) return {};
  return {bm.bmWidth, bm.bmHeight};
}

}  // namespace gui

/*
 * Drawing goes through Canvas, with DeviceCanvas passing each call to GDI on its device context
 * and widening narrow text with rt::ToWide first. SelectedObject, Mapping and TextState each
 * record a piece of device-context state when built and put it back when destroyed, so their scope
 * bounds a change. PaintCanvas, ClientCanvas and MemoryCanvas get their context in the constructor
 * and give it back in the destructor. The handle may be null when getting it failed, and each
 * destructor checks for that.
 */
#include "gui/canvas.h"

#include <algorithm>
#include <string>

#include "rt/codepage.h"

namespace gui {

Canvas::~Canvas() = default;

// A null object selects nothing; old_ also stays null when the select fails, so the destructor
// then restores nothing.
SelectedObject::SelectedObject(Canvas& c, HGDIOBJ object) : canvas_(c) {
  if (object) old_ = canvas_.Select(object);
}

SelectedObject::~SelectedObject() {
  if (old_) canvas_.Select(old_);
}

// The whole context state is saved before the mode changes, so everything set under the mapping
// (extents, origins) is undone as well.
Mapping::Mapping(Canvas& c, int mode) : canvas_(c), saved_(c.SaveState()) {
  canvas_.SetMapMode(mode);
}

Mapping::~Mapping() { canvas_.RestoreState(saved_); }

// Only background mode, text colour and background colour are kept; font and alignment changes
// made in this scope stay.
TextState::TextState(Canvas& c)
    : canvas_(c), mode_(c.GetBkMode()), text_(c.GetTextColor()), back_(c.GetBkColor()) {}

TextState::~TextState() {
  canvas_.SetBkMode(mode_);
  canvas_.SetTextColor(text_);
  canvas_.SetBkColor(back_);
}

DeviceCanvas::~DeviceCanvas() = default;

void DeviceCanvas::MoveTo(int x, int y) { MoveToEx(dc_, x, y, nullptr); }
void DeviceCanvas::LineTo(int x, int y) { ::LineTo(dc_, x, y); }
void DeviceCanvas::Rectangle(const RECT& r) { ::Rectangle(dc_, r.left, r.top, r.right, r.bottom); }

// An empty list skips the call rather than handing GDI a count of zero.
void DeviceCanvas::Polygon(const std::vector<POINT>& points) {
  if (!points.empty()) ::Polygon(dc_, points.data(), static_cast<int>(points.size()));
}

void DeviceCanvas::FillRect(const RECT& r, HBRUSH brush) { ::FillRect(dc_, &r, brush); }

// The length passed is the count of UTF-16 units of the converted text, not the byte count of the
// input.
void DeviceCanvas::TextOut(int x, int y, std::string_view text) {
  std::wstring w = rt::ToWide(text);
  ::TextOutW(dc_, x, y, w.c_str(), static_cast<int>(w.size()));
}

void DeviceCanvas::ExtTextOut(int x, int y, UINT options, const RECT* clip,
                              std::string_view text, const int* dx) {
  // One byte of 1251 is one UTF-16 unit, so the advances stay one per character.
  std::wstring w = rt::ToWide(text);
  ::ExtTextOutW(dc_, x, y, options, clip, w.c_str(), static_cast<UINT>(w.size()), dx);
}

// DrawTextW may write back into r, for example with DT_CALCRECT, and the caller sees that through
// the reference.
int DeviceCanvas::DrawText(std::string_view text, RECT& r, UINT format) {
  std::wstring w = rt::ToWide(text);
  return ::DrawTextW(dc_, w.c_str(), static_cast<int>(w.size()), &r, format);
}

// When measuring fails, the size is reset to zero so that no partly filled result is returned.
SIZE DeviceCanvas::TextExtent(std::string_view text) {
  std::wstring w = rt::ToWide(text);
  SIZE s{};
  if (!GetTextExtentPoint32W(dc_, w.c_str(), static_cast<int>(w.size()), &s)) s = {};
  return s;
}

// The structure starts zeroed, so a failed call answers all zeros.
TEXTMETRICW DeviceCanvas::TextMetrics() {
  TEXTMETRICW tm{};
  GetTextMetricsW(dc_, &tm);
  return tm;
}

int DeviceCanvas::SetBkMode(int mode) { return ::SetBkMode(dc_, mode); }
int DeviceCanvas::GetBkMode() const { return ::GetBkMode(dc_); }
Color DeviceCanvas::SetBkColor(Color c) { return Color::FromValue(::SetBkColor(dc_, c.Value())); }
Color DeviceCanvas::GetBkColor() const { return Color::FromValue(::GetBkColor(dc_)); }
Color DeviceCanvas::SetTextColor(Color c) {
  return Color::FromValue(::SetTextColor(dc_, c.Value()));
}
Color DeviceCanvas::GetTextColor() const { return Color::FromValue(::GetTextColor(dc_)); }
UINT DeviceCanvas::SetTextAlign(UINT align) { return ::SetTextAlign(dc_, align); }
int DeviceCanvas::SetPolyFillMode(int mode) { return ::SetPolyFillMode(dc_, mode); }

void DeviceCanvas::BitBlt(int x, int y, int width, int height, HDC source, int sx, int sy,
                          DWORD rop) {
  ::BitBlt(dc_, x, y, width, height, source, sx, sy, rop);
}

int DeviceCanvas::DeviceCaps(int index) const { return GetDeviceCaps(dc_, index); }

// Returns the object that was selected before, which SelectedObject keeps so it can put it back.
HGDIOBJ DeviceCanvas::Select(HGDIOBJ object) { return SelectObject(dc_, object); }
int DeviceCanvas::SaveState() { return SaveDC(dc_); }
// A saved level of 0 is SaveDC's failure result, so there is nothing to restore.
void DeviceCanvas::RestoreState(int saved) {
  if (saved) RestoreDC(dc_, saved);
}
void DeviceCanvas::SetMapMode(int mode) { ::SetMapMode(dc_, mode); }
void DeviceCanvas::SetWindowExt(int cx, int cy) { SetWindowExtEx(dc_, cx, cy, nullptr); }
void DeviceCanvas::SetViewportExt(int cx, int cy) { SetViewportExtEx(dc_, cx, cy, nullptr); }
void DeviceCanvas::SetWindowOrg(int x, int y) { SetWindowOrgEx(dc_, x, y, nullptr); }
void DeviceCanvas::SetViewportOrg(int x, int y) { SetViewportOrgEx(dc_, x, y, nullptr); }

// ps_ keeps the paint structure that BeginPaint filled, because EndPaint needs the same one.
PaintCanvas::PaintCanvas(HWND hwnd) : hwnd_(hwnd) { SetHandle(BeginPaint(hwnd_, &ps_)); }
PaintCanvas::~PaintCanvas() {
  if (Handle()) EndPaint(hwnd_, &ps_);
}

ClientCanvas::ClientCanvas(HWND hwnd) : hwnd_(hwnd) { SetHandle(GetDC(hwnd_)); }
ClientCanvas::~ClientCanvas() {
  if (Handle()) ReleaseDC(hwnd_, Handle());
}

namespace {
// With no canvas given, the memory context is compatible with the screen.
HDC CompatibleDC(const Canvas* compatible) {
  return CreateCompatibleDC(compatible ? compatible->Handle() : nullptr);
}
}  // namespace

// own_ is created only when the context exists, and it is selected only when its bitmap was made;
// oldBitmap_ keeps the context's first bitmap for the destructor.
MemoryCanvas::MemoryCanvas(const Canvas* compatible, Dimension size) {
  SetHandle(CompatibleDC(compatible));
  if (!Handle()) return;
  // A bitmap like the device's, not like the memory context's own one-pixel monochrome one.
  own_ = std::make_unique<Bitmap>(size, compatible ? compatible->Handle() : nullptr);
  if (own_->Handle()) oldBitmap_ = SelectObject(Handle(), own_->Handle());
}

// The bitmap stays the caller's: it is selected only for the canvas's life, so it must outlive the
// canvas.
MemoryCanvas::MemoryCanvas(const Canvas* compatible, const Bitmap& bitmap) {
  SetHandle(CompatibleDC(compatible));
  if (Handle() && bitmap.Handle()) oldBitmap_ = SelectObject(Handle(), bitmap.Handle());
}

// The first bitmap goes back in before DeleteDC so no bitmap is left selected. own_ is a member,
// so it is freed only after this body, once the context is already gone.
MemoryCanvas::~MemoryCanvas() {
  if (!Handle()) return;
  if (oldBitmap_) SelectObject(Handle(), oldBitmap_);
  DeleteDC(Handle());
}

}  // namespace gui

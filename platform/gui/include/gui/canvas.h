#pragma once
// Drawing. Painting code draws on a Canvas; the real canvases draw on a device context (a
// window's while it paints, a window's client area, an off-screen bitmap, a printer page), the
// RecordingCanvas (gui/recorder.h) only writes down what was drawn, so tests of painting code
// assert lines, texts and colours without pixels.
//
// Coordinates are logical units of the device context: top-down window coordinates (origin
// top left, y downwards) unless a Mapping scope says otherwise. Texts are 1251 bytes, converted
// to UTF-16 at the call.
//
// Device contexts and selections exist only as scopes: PaintCanvas, ClientCanvas and
// MemoryCanvas give theirs back when they go, a SelectedObject puts the old object back, a
// Mapping puts the old coordinates back, a TextState the old text colours and mode.
#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

#include "gui/geometry.h"
#include "gui/graphics.h"
#include "rt/api.h"

namespace gui {

class SelectedObject;
class Mapping;

class RT_API Canvas {
 public:
  Canvas() = default;
  virtual ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The device context (the recorder's is a memory context that measures but shows nothing).
  virtual HDC Handle() const = 0;

  virtual void MoveTo(int x, int y) = 0;
  // A line from the current position with the selected pen; the end becomes the position.
  virtual void LineTo(int x, int y) = 0;
  // Outlined with the selected pen and filled with the selected brush.
  virtual void Rectangle(const RECT& r) = 0;
  virtual void Polygon(const std::vector<POINT>& points) = 0;
  // Filled with the brush, without an outline; the right and bottom edges are outside.
  virtual void FillRect(const RECT& r, const Brush& brush) = 0;
  virtual void FillRect(const RECT& r, HBRUSH brush) = 0;

  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // options: ETO_OPAQUE, ETO_CLIPPED; clip may be null; dx: the advance of each character or
  // null.
  virtual void ExtTextOut(int x, int y, UINT options, const RECT* clip, std::string_view text,
                          const int* dx = nullptr) = 0;
  // DT_* format; with DT_CALCRECT only measures into r. Answers the text's height.
  virtual int DrawText(std::string_view text, RECT& r, UINT format) = 0;
  virtual SIZE TextExtent(std::string_view text) = 0;
  virtual TEXTMETRICW TextMetrics() = 0;

  // Each answers the previous setting.
  virtual int SetBkMode(int mode) = 0;  // OPAQUE, TRANSPARENT
  virtual int GetBkMode() const = 0;
  virtual Color SetBkColor(Color c) = 0;
  virtual Color GetBkColor() const = 0;
  virtual Color SetTextColor(Color c) = 0;
  virtual Color GetTextColor() const = 0;
  virtual UINT SetTextAlign(UINT align) = 0;  // TA_LEFT | TA_TOP, TA_BOTTOM, TA_BASELINE, ...
  virtual int SetPolyFillMode(int mode) = 0;  // ALTERNATE, WINDING

  // Copies a rectangle of another device context (SRCCOPY, ...).
  virtual void BitBlt(int x, int y, int width, int height, HDC source, int sx, int sy,
                      DWORD rop = SRCCOPY) = 0;
  void BitBlt(int x, int y, int width, int height, const Canvas& source, int sx, int sy,
              DWORD rop = SRCCOPY) {
    BitBlt(x, y, width, height, source.Handle(), sx, sy, rop);
  }

  // GetDeviceCaps: LOGPIXELSX, LOGPIXELSY, HORZRES, VERTRES, HORZSIZE, VERTSIZE, ...
  virtual int DeviceCaps(int index) const = 0;

 protected:
  friend class SelectedObject;
  friend class Mapping;
  // Answers the object it replaced; only a SelectedObject calls it.
  virtual HGDIOBJ Select(HGDIOBJ object) = 0;
  // SaveDC/RestoreDC, the coordinate settings; only a Mapping calls them.
  virtual int SaveState() = 0;
  virtual void RestoreState(int saved) = 0;
  virtual void SetMapMode(int mode) = 0;
  virtual void SetWindowExt(int cx, int cy) = 0;
  virtual void SetViewportExt(int cx, int cy) = 0;
  virtual void SetWindowOrg(int x, int y) = 0;
  virtual void SetViewportOrg(int x, int y) = 0;
};

// A pen, brush, font or bitmap selected into a canvas for the length of a scope; the object it
// replaced comes back at the end. The object must outlive the scope.
class RT_API SelectedObject {
 public:
  SelectedObject(Canvas& c, const Pen& pen)
      : SelectedObject(c, static_cast<HGDIOBJ>(pen.Handle())) {}
  SelectedObject(Canvas& c, const Brush& brush)
      : SelectedObject(c, static_cast<HGDIOBJ>(brush.Handle())) {}
  SelectedObject(Canvas& c, Font& font)
      : SelectedObject(c, static_cast<HGDIOBJ>(font.Handle())) {}
  SelectedObject(Canvas& c, const Bitmap& bitmap)
      : SelectedObject(c, static_cast<HGDIOBJ>(bitmap.Handle())) {}
  // A stock object (GetStockObject) or another handle that the caller keeps alive.
  SelectedObject(Canvas& c, HGDIOBJ object);
  ~SelectedObject();
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  Canvas& canvas_;
  HGDIOBJ old_ = nullptr;
};

// Other coordinates for the length of a scope (the preview's scaled page, a printer page);
// everything else about the canvas stays as it was. The old coordinates, and the objects and
// colours of the canvas as they were, come back at the end.
class RT_API Mapping {
 public:
  // mode: MM_TEXT, MM_ANISOTROPIC, MM_ISOTROPIC, ...
  Mapping(Canvas& c, int mode);
  ~Mapping();
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  // For MM_ANISOTROPIC and MM_ISOTROPIC: cx logical units are vx device units.
  void SetWindowExt(int cx, int cy) { canvas_.SetWindowExt(cx, cy); }
  void SetViewportExt(int vx, int vy) { canvas_.SetViewportExt(vx, vy); }
  void SetWindowOrg(int x, int y) { canvas_.SetWindowOrg(x, y); }
  void SetViewportOrg(int x, int y) { canvas_.SetViewportOrg(x, y); }

 private:
  Canvas& canvas_;
  int saved_ = 0;
};

// The text colour, background colour and background mode for the length of a scope: painting
// code sets them freely inside it and hands the canvas on as it came.
class RT_API TextState {
 public:
  explicit TextState(Canvas& c);
  ~TextState();
  TextState(const TextState&) = delete;
  TextState& operator=(const TextState&) = delete;

 private:
  Canvas& canvas_;
  int mode_;
  Color text_, back_;
};

// A canvas over a device context that someone else owns.
class RT_API DeviceCanvas : public Canvas {
 public:
  explicit DeviceCanvas(HDC dc) : dc_(dc) {}
  ~DeviceCanvas() override;

  HDC Handle() const override { return dc_; }
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(const RECT& r) override;
  void Polygon(const std::vector<POINT>& points) override;
  void FillRect(const RECT& r, const Brush& brush) override { FillRect(r, brush.Handle()); }
  void FillRect(const RECT& r, HBRUSH brush) override;
  void TextOut(int x, int y, std::string_view text) override;
  void ExtTextOut(int x, int y, UINT options, const RECT* clip, std::string_view text,
                  const int* dx = nullptr) override;
  int DrawText(std::string_view text, RECT& r, UINT format) override;
  SIZE TextExtent(std::string_view text) override;
  TEXTMETRICW TextMetrics() override;
  int SetBkMode(int mode) override;
  int GetBkMode() const override;
  Color SetBkColor(Color c) override;
  Color GetBkColor() const override;
  Color SetTextColor(Color c) override;
  Color GetTextColor() const override;
  UINT SetTextAlign(UINT align) override;
  int SetPolyFillMode(int mode) override;
  using Canvas::BitBlt;
  void BitBlt(int x, int y, int width, int height, HDC source, int sx, int sy,
              DWORD rop = SRCCOPY) override;
  int DeviceCaps(int index) const override;

 protected:
  DeviceCanvas() = default;
  void SetHandle(HDC dc) { dc_ = dc; }
  HGDIOBJ Select(HGDIOBJ object) override;
  int SaveState() override;
  void RestoreState(int saved) override;
  void SetMapMode(int mode) override;
  void SetWindowExt(int cx, int cy) override;
  void SetViewportExt(int cx, int cy) override;
  void SetWindowOrg(int x, int y) override;
  void SetViewportOrg(int x, int y) override;

 private:
  HDC dc_ = nullptr;
};

// A window's painting (BeginPaint/EndPaint): inside its WM_PAINT only.
class RT_API PaintCanvas : public DeviceCanvas {
 public:
  explicit PaintCanvas(HWND hwnd);
  ~PaintCanvas() override;
  // The area to be painted (client coordinates).
  const RECT& PaintArea() const { return ps_.rcPaint; }
  bool Erase() const { return ps_.fErase != 0; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
};

// A window's client area outside its WM_PAINT (GetDC/ReleaseDC).
class RT_API ClientCanvas : public DeviceCanvas {
 public:
  explicit ClientCanvas(HWND hwnd);
  ~ClientCanvas() override;

 private:
  HWND hwnd_;
};

// Drawing off screen: a memory context compatible with another canvas (or the screen), with a
// bitmap of its own of the given size, or with a given bitmap selected (for copying it out
// with BitBlt). The bitmap must outlive the canvas.
class RT_API MemoryCanvas : public DeviceCanvas {
 public:
  MemoryCanvas(const Canvas* compatible, Dimension size);
  MemoryCanvas(const Canvas* compatible, const Bitmap& bitmap);
  ~MemoryCanvas() override;
  // The canvas's own bitmap (null when it draws on a given one).
  const Bitmap* OwnBitmap() const { return own_.get(); }

 private:
  std::unique_ptr<Bitmap> own_;
  HGDIOBJ oldBitmap_ = nullptr;
};

}  // namespace gui

#pragma once
// A canvas that writes down what is drawn on it instead of drawing, for tests of painting code.
// Everything else behaves as on a real canvas: it measures texts with the selected font, keeps
// colours, modes and selections, and answers the device capabilities it was given (the
// screen's unless told otherwise), so code that measures before it draws runs as it would.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "gui/canvas.h"

namespace gui {

// One drawing call and the canvas's state when it was made.
struct Drawn {
  enum Kind { Line, Rectangle, Polygon, Fill, Text, DrawnText, Blit };
  Kind kind = Line;
  // Line: start and end; Polygon: the vertices.
  std::vector<POINT> points;
  // Rectangle, Fill, Blit (destination), DrawnText (the layout rectangle); Text: the clip
  // rectangle of an ExtTextOut with one.
  RECT rect{};
  int x = 0, y = 0;       // Text: the reference point
  std::string text;       // Text, DrawnText (1251)
  UINT options = 0;       // Text: ETO_* of ExtTextOut; DrawnText: DT_*; Blit: the raster op
  Color pen;              // Line, Rectangle, Polygon: the selected pen's colour
  int penStyle = PS_SOLID;
  Color brush;            // Fill: the given brush; Rectangle, Polygon: the selected brush
  bool hollowBrush = false;  // Rectangle, Polygon: the selected brush paints nothing
  Color textColor, bkColor;
  int bkMode = OPAQUE;
  UINT textAlign = 0;
  std::string face;       // Text, DrawnText: the selected font's face and logical height
  int fontHeight = 0;
  int fontWeight = 0;
  int polyFillMode = ALTERNATE;
  int mapMode = MM_TEXT;
};

// A memory canvas with a one-pixel bitmap like the screen's, so that it measures like the
// screen's; nothing drawn reaches the bitmap.
class RT_API RecordingCanvas : public MemoryCanvas {
 public:
  RecordingCanvas();
  ~RecordingCanvas() override;

  // Device capabilities to answer instead of the screen's (a printer's resolution, ...).
  void SetDeviceCaps(int index, int value) { caps_[index] = value; }

  const std::vector<Drawn>& Items() const { return items_; }
  void Clear() { items_.clear(); }
  // The drawn items of one kind, in order.
  std::vector<Drawn> Of(Drawn::Kind kind) const;
  // The texts of TextOut, ExtTextOut and DrawText, in order.
  std::vector<std::string> Texts() const;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(const RECT& r) override;
  void Polygon(const std::vector<POINT>& points) override;
  using DeviceCanvas::FillRect;
  void FillRect(const RECT& r, HBRUSH brush) override;
  void TextOut(int x, int y, std::string_view text) override;
  void ExtTextOut(int x, int y, UINT options, const RECT* clip, std::string_view text,
                  const int* dx = nullptr) override;
  int DrawText(std::string_view text, RECT& r, UINT format) override;
  using DeviceCanvas::BitBlt;
  void BitBlt(int x, int y, int width, int height, HDC source, int sx, int sy,
              DWORD rop = SRCCOPY) override;
  int DeviceCaps(int index) const override;

 private:
  Drawn State(Drawn::Kind kind);
  std::vector<Drawn> items_;
  std::map<int, int> caps_;
};

}  // namespace gui

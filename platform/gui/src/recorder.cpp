/*
 * Records drawing calls instead of drawing them, for checking what was drawn. Each shape and text
 * call appends a Drawn item with its arguments and a snapshot, taken by State, of the context's
 * pen, brush, font, colours and modes; Of and Texts filter the items by kind. The canvas sits on a
 * 1 by 1 memory canvas, and DeviceCaps answers from caps_ before the real context.
 */
#include "gui/recorder.h"

#include "rt/codepage.h"

namespace gui {

RecordingCanvas::RecordingCanvas() : MemoryCanvas(nullptr, Dimension{1, 1}) {}

RecordingCanvas::~RecordingCanvas() = default;

Drawn RecordingCanvas::State(Drawn::Kind kind) {
  Drawn d;
  d.kind = kind;
  HDC dc = Handle();
  LOGPEN lp{};
  // Each part is read only if the selected object can be queried; otherwise the item keeps its
  // defaults.
  if (GetObjectW(GetCurrentObject(dc, OBJ_PEN), sizeof lp, &lp)) {
    d.pen = Color::FromValue(lp.lopnColor);
    d.penStyle = static_cast<int>(lp.lopnStyle);
  }
  LOGBRUSH lb{};
  if (GetObjectW(GetCurrentObject(dc, OBJ_BRUSH), sizeof lb, &lb)) {
    d.brush = Color::FromValue(lb.lbColor);
    d.hollowBrush = lb.lbStyle == BS_NULL;
  }
  LOGFONTW lf{};
  if (GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf)) {
    d.face = rt::FromWide(lf.lfFaceName);
    d.fontHeight = lf.lfHeight;
    d.fontWeight = lf.lfWeight;
  }
  d.textColor = GetTextColor();
  d.bkColor = GetBkColor();
  d.bkMode = GetBkMode();
  d.textAlign = GetTextAlign(dc);
  d.polyFillMode = GetPolyFillMode(dc);
  d.mapMode = GetMapMode(dc);
  return d;
}

std::vector<Drawn> RecordingCanvas::Of(Drawn::Kind kind) const {
  std::vector<Drawn> out;
  for (const Drawn& d : items_)
    if (d.kind == kind) out.push_back(d);
  return out;
}

std::vector<std::string> RecordingCanvas::Texts() const {
  std::vector<std::string> out;
  for (const Drawn& d : items_)
    if (d.kind == Drawn::Text || d.kind == Drawn::DrawnText) out.push_back(d.text);
  return out;
}

// Moving records nothing; it only sets the position the next LineTo starts from.
void RecordingCanvas::MoveTo(int x, int y) { MoveToEx(Handle(), x, y, nullptr); }

void RecordingCanvas::LineTo(int x, int y) {
  POINT from{};
  GetCurrentPositionEx(Handle(), &from);
  Drawn d = State(Drawn::Line);
  d.points = {from, POINT{x, y}};
  items_.push_back(std::move(d));
  // The pen then stands at the line's end, as after a real LineTo.
  MoveToEx(Handle(), x, y, nullptr);
}

void RecordingCanvas::Rectangle(const RECT& r) {
  Drawn d = State(Drawn::Rectangle);
  d.rect = r;
  items_.push_back(std::move(d));
}

void RecordingCanvas::Polygon(const std::vector<POINT>& points) {
  Drawn d = State(Drawn::Polygon);
  d.points = points;
  items_.push_back(std::move(d));
}

void RecordingCanvas::FillRect(const RECT& r, HBRUSH brush) {
  Drawn d = State(Drawn::Fill);
  d.rect = r;
  // A system-colour index in place of a brush, as FillRect takes it too.
  auto index = reinterpret_cast<INT_PTR>(brush);
  LOGBRUSH lb{};
  // Values 1 to COLOR_MENUBAR+1 are system colour indices plus one, so 6 stands for colour 5.
  if (index > 0 && index <= COLOR_MENUBAR + 1)
    d.brush = Color::FromSystem(static_cast<int>(index - 1));
  else if (GetObjectW(brush, sizeof lb, &lb))
    d.brush = Color::FromValue(lb.lbColor);
  // A fill always paints, so the item is never hollow.
  d.hollowBrush = false;
  items_.push_back(std::move(d));
}

void RecordingCanvas::TextOut(int x, int y, std::string_view text) {
  Drawn d = State(Drawn::Text);
  d.x = x;
  d.y = y;
  d.text = std::string(text);
  items_.push_back(std::move(d));
}

void RecordingCanvas::ExtTextOut(int x, int y, UINT options, const RECT* clip,
                                 std::string_view text, const int*) {
  Drawn d = State(Drawn::Text);
  d.x = x;
  d.y = y;
  d.options = options;
  if (clip) d.rect = *clip;
  d.text = std::string(text);
  items_.push_back(std::move(d));
}

int RecordingCanvas::DrawText(std::string_view text, RECT& r, UINT format) {
  // Measured as the real call would; only a call that draws is written down.
  RECT measured = r;
  // The measuring call goes to DeviceCanvas directly, so it is not recorded itself.
  int h = DeviceCanvas::DrawText(text, measured, format | DT_CALCRECT);
  if (format & DT_CALCRECT) {
    r = measured;
    return h;
  }
  Drawn d = State(Drawn::DrawnText);
  // The caller's rectangle is recorded and left unchanged.
  d.rect = r;
  d.options = format;
  d.text = std::string(text);
  items_.push_back(std::move(d));
  return h;
}

void RecordingCanvas::BitBlt(int x, int y, int width, int height, HDC, int, int, DWORD rop) {
  // Only the destination rectangle and raster operation are kept; the source is not recorded.
  Drawn d = State(Drawn::Blit);
  d.rect = {x, y, x + width, y + height};
  d.options = rop;
  items_.push_back(std::move(d));
}

int RecordingCanvas::DeviceCaps(int index) const {
  auto it = caps_.find(index);
  return it != caps_.end() ? it->second : DeviceCanvas::DeviceCaps(index);
}

}  // namespace gui

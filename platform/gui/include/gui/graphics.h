#pragma once
// Colours, pens, brushes, fonts, icons and bitmaps. Each object owns its GDI or USER handle and
// releases it when it goes. Drawing with them goes through a canvas (gui/canvas.h).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/geometry.h"
#include "rt/api.h"
#include "rt/value.h"

namespace gui {

// The library's predefined colours by number.
enum PredefinedColor { ColorBlack = 0, ColorBlue = 1, ColorCyan = 3, ColorRed = 4, ColorWhite = 7 };

class RT_API Color {
 public:
  Color() = default;
  // A predefined colour; a number that names none gives black.
  explicit Color(int predefined);
  static Color FromRGB(int r, int g, int b);
  static Color FromValue(COLORREF rgb);
  // A system colour (COLOR_BTNFACE, COLOR_WINDOWTEXT, ...) as it is now.
  static Color FromSystem(int index);
  COLORREF Value() const { return rgb_; }
  friend bool operator==(const Color&, const Color&) = default;

 private:
  COLORREF rgb_ = RGB(0, 0, 0);
};

class RT_API Pen : public rt::Object {
 public:
  // style: PS_SOLID, PS_DOT, ...; width in logical units.
  explicit Pen(Color c, int width = 1, int style = PS_SOLID);
  ~Pen() override;
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  const char* ClassName() const override { return "PEN"; }
  HPEN Handle() const { return h_; }
  Color GetColor() const { return color_; }

 private:
  Color color_;
  HPEN h_ = nullptr;
};

class RT_API Brush : public rt::Object {
 public:
  explicit Brush(Color c);
  ~Brush() override;
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  HBRUSH Handle() const { return h_; }
  Color GetColor() const { return color_; }

 private:
  Color color_;
  HBRUSH h_ = nullptr;
};

// A font described by a logical-font record; the Windows font is made when it is first needed
// and made again after a change to the description.
class RT_API Font : public rt::Object {
 public:
  // pointSize and face: the height is derived from the point size for the screen.
  Font(int pointSize, const std::string& face);
  explicit Font(const LOGFONTW& lf);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  const char* ClassName() const override { return "FONT"; }

  HFONT Handle();

  std::string FaceName() const;
  int PointSize() const { return pointSize_; }
  bool Bold() const { return lf_.lfWeight >= FW_BOLD; }
  void SetBold(bool on);
  bool Italic() const { return lf_.lfItalic != 0; }
  void SetItalic(bool on);
  bool Underline() const { return lf_.lfUnderline != 0; }
  void SetUnderline(bool on);
  // The logical-font height and width the font is made with (negative height: character
  // height).
  int Height() const { return lf_.lfHeight; }
  void SetHeight(int h);
  int Width() const { return lf_.lfWidth; }
  void SetWidth(int w);
  int PitchAndFamily() const { return lf_.lfPitchAndFamily; }
  void SetPitchAndFamily(int v);
  const LOGFONTW& LogFont() const { return lf_; }
  // Made from a point size (not from a height in device units).
  bool PointSized() const { return pointSized_; }
  // The same font for another device (a printer of dpiX x dpiY dots per inch): a font of a
  // point size gets that device's height for its points, and its width, if any, is scaled
  // alike; a font of a height in device units is copied as it is.
  std::shared_ptr<Font> MadeFor(int dpiX, int dpiY) const;

 private:
  void Changed();
  LOGFONTW lf_{};
  int pointSize_ = 0;
  bool pointSized_ = false;
  HFONT h_ = nullptr;
  std::vector<HFONT> retired_;
};

// An icon resource of a module (the program's or a library's).
class RT_API Icon : public rt::Object {
 public:
  // cx, cy 0: the resource's own size. flags: LoadImage flags (LR_*).
  Icon(HINSTANCE module, const std::string& resourceName, int cx = 0, int cy = 0,
       UINT flags = 0);
  Icon(HINSTANCE module, int resourceId, int cx = 0, int cy = 0, UINT flags = 0);
  ~Icon() override;
  Icon(const Icon&) = delete;
  Icon& operator=(const Icon&) = delete;
  const char* ClassName() const override { return "ICON"; }
  HICON Handle() const { return h_; }
  bool IsValid() const { return h_ != nullptr; }

 private:
  HICON h_ = nullptr;
  bool shared_ = false;
};

class RT_API Bitmap : public rt::Object {
 public:
  // flags: LoadImage flags (LR_*); cx, cy 0: the resource's own size.
  Bitmap(HINSTANCE module, const std::string& resourceName, UINT flags = 0, int cx = 0,
         int cy = 0);
  Bitmap(HINSTANCE module, int resourceId, UINT flags = 0, int cx = 0, int cy = 0);
  // A blank bitmap in the format of a device context (null: the screen's), for drawing off
  // screen (see MemoryCanvas).
  explicit Bitmap(Dimension size, HDC like = nullptr);
  // Takes over a bitmap made elsewhere (LoadBitmapW, CreateBitmap): deleted when this goes.
  explicit Bitmap(HBITMAP owned) : h_(owned) {}
  ~Bitmap() override;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  const char* ClassName() const override { return "BITMAP"; }
  HBITMAP Handle() const { return h_; }
  bool IsValid() const { return h_ != nullptr; }
  Dimension Size() const;

 private:
  HBITMAP h_ = nullptr;
  bool shared_ = false;
};

}  // namespace gui

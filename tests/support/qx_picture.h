#pragma once
// Pictures of windows for the window tests: what the display shows, as 0x00RRGGBB pixels.
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qxtest {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // top-down rows
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

enum class CaptureFrom {
  WindowDC,  // the window's own device context: a window of this process
  Screen,    // the screen under the window: a window of any process
};

// PrintWindow leaves out child controls under Wine, so the picture is copied from a device
// context into a device-independent bitmap.
inline Picture Capture(HWND h, CaptureFrom from) {
  RECT r{};
  GetWindowRect(h, &r);
  Picture p;
  p.width = r.right - r.left;
  p.height = r.bottom - r.top;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = p.width;
  bi.bmiHeader.biHeight = -p.height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  PatBlt(mem, 0, 0, p.width, p.height, WHITENESS);
  if (from == CaptureFrom::WindowDC) {
    HDC wdc = GetWindowDC(h);
    BitBlt(mem, 0, 0, p.width, p.height, wdc, 0, 0, SRCCOPY);
    ReleaseDC(h, wdc);
  } else {
    BitBlt(mem, 0, 0, p.width, p.height, screen, r.left, r.top, SRCCOPY);
  }
  GdiFlush();
  p.pixels.assign(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + p.width * p.height);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return p;
}

// A pixel of drawn text or lines: its three channels add up to less than `limit`.
inline bool IsDark(uint32_t c, int limit = 250) {
  return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) < limit;
}

// The dark pixels of a window's area (less `inset` pixels at each edge) within the picture of
// `pictured` (the window itself or one that holds it), relative to the area's top-left corner.
inline std::vector<std::pair<int, int>> DarkPixels(const Picture& p, HWND pictured, HWND area,
                                                   int inset = 0, int limit = 250) {
  RECT w{}, c{};
  GetWindowRect(pictured, &w);
  GetWindowRect(area, &c);
  std::vector<std::pair<int, int>> out;
  for (int y = c.top - w.top + inset; y < c.bottom - w.top - inset; ++y)
    for (int x = c.left - w.left + inset; x < c.right - w.left - inset; ++x)
      if (x >= 0 && y >= 0 && x < p.width && y < p.height && IsDark(p.At(x, y), limit))
        out.push_back({x - (c.left - w.left), y - (c.top - w.top)});
  return out;
}

inline int CountDark(const Picture& p, HWND pictured, HWND area, int inset = 0,
                     int limit = 250) {
  return static_cast<int>(DarkPixels(p, pictured, area, inset, limit).size());
}

// The picture as the bytes of a .bmp file, opaque so that viewers do not take the unused
// byte for transparency.
inline std::string BitmapFile(const Picture& p) {
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof ih;
  ih.biWidth = p.width;
  ih.biHeight = -p.height;
  ih.biPlanes = 1;
  ih.biBitCount = 32;
  ih.biCompression = BI_RGB;
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + static_cast<DWORD>(p.pixels.size() * 4);
  std::string bytes(reinterpret_cast<const char*>(&fh), sizeof fh);
  bytes.append(reinterpret_cast<const char*>(&ih), sizeof ih);
  for (uint32_t px : p.pixels) {
    px |= 0xFF000000u;
    bytes.append(reinterpret_cast<const char*>(&px), 4);
  }
  return bytes;
}

}  // namespace qxtest

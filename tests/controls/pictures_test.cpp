// Pictures made by the build's picture generator load as what they were drawn as.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Loads a bitmap resource from the running executable's own module as a DIB section. info is
// filled only when loading worked, so a missing resource leaves a null handle, which each test
// asserts on first. The destructor frees the bitmap.
struct Dib {
  HBITMAP handle = nullptr;
  DIBSECTION info{};
  explicit Dib(const wchar_t* name) {
    handle = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (handle) GetObjectW(handle, sizeof info, &info);
  }
  ~Dib() {
    if (handle) DeleteObject(handle);
  }
};

// The colour at (x, y) of a bitmap, through a memory context.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  // GetPixel reads from a device context, so the bitmap is selected into a memory context. The
  // previous object is selected back before DeleteDC, so the bitmap is not left selected when the
  // context is deleted.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

TEST(Pictures, SixteenColourBitmapKeepsSizeDepthAndCorners) {
  Dib b(L"SAMPLE16");
  ASSERT_NE(b.handle, nullptr);
  EXPECT_EQ(b.info.dsBm.bmWidth, 7);
  EXPECT_EQ(b.info.dsBm.bmHeight, 5);
  EXPECT_EQ(b.info.dsBm.bmBitsPixel, 4);
  // Rows top down and the two pixels of a byte in order.
  EXPECT_EQ(PixelOf(b.handle, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(b.handle, 6, 0), RGB(0, 255, 0));
  EXPECT_EQ(PixelOf(b.handle, 3, 2), RGB(0, 0, 255));
  EXPECT_EQ(PixelOf(b.handle, 0, 4), RGB(255, 255, 0));
  EXPECT_EQ(PixelOf(b.handle, 6, 4), RGB(0, 0, 255));
  EXPECT_EQ(PixelOf(b.handle, 1, 0), RGB(192, 192, 192));
}

TEST(Pictures, TwoHundredFiftySixColourBitmapFromAScript) {
  Dib b(L"SAMPLE256");
  ASSERT_NE(b.handle, nullptr);
  EXPECT_EQ(b.info.dsBm.bmWidth, 20);
  EXPECT_EQ(b.info.dsBm.bmHeight, 10);
  EXPECT_EQ(b.info.dsBm.bmBitsPixel, 8);
  // Each expected colour is derived from its position, for example (19, 9) gives RGB(228, 225,
  // 77). The four points cover both ends of the first row, one inner pixel and the last pixel.
  for (POINT p : {POINT{0, 0}, POINT{19, 0}, POINT{7, 3}, POINT{19, 9}})
    EXPECT_EQ(PixelOf(b.handle, p.x, p.y), RGB(p.x * 12, p.y * 25, 77)) << p.x << "," << p.y;
}

TEST(Pictures, IconHasBothSizesWithTransparentBorders) {
  for (int size : {16, 32}) {
    HICON icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"SAMPLEICON", IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO ii{};
    // GetIconInfo creates colour and mask bitmaps that the caller owns, hence the two DeleteObject
    // calls once the size has been read.
    ASSERT_TRUE(GetIconInfo(icon, &ii));
    BITMAP colour{};
    GetObjectW(ii.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);

    // Drawn on green: the border shows the green, the middle the icon's blue.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, size, size);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, canvas);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT all{0, 0, size, size};
    FillRect(dc, &all, green);
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    // The border is size / 8, which is 2 pixels at 16 and 4 at 32. The last border column must
    // show the green, and the very next column the icon's blue.
    int border = size / 8;
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0)) << size;
    EXPECT_EQ(GetPixel(dc, border - 1, size / 2), RGB(0, 255, 0)) << size;
    EXPECT_EQ(GetPixel(dc, border, size / 2), RGB(0, 0, 255)) << size;
    EXPECT_EQ(GetPixel(dc, size / 2, size / 2), RGB(0, 0, 255)) << size;
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteObject(green);
    DeleteDC(dc);
    DestroyIcon(icon);
  }
}

}  // namespace

// The toolbar pictures: each class loads the library's own picture, at the size and colour depth
// it was drawn with, and treats its load options as its kind says.
#include "quarnex/pictures.h"

#include <windows.h>

#include <cstring>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// GetModuleHandleW finds only a module already loaded in this process and takes no reference, so a
// null here means the library was never loaded.
HMODULE Library() { return GetModuleHandleW(L"QUARNEX.dll"); }

// Bits per pixel of a picture as stored in a module: a bitmap's header or an icon's directory.
int StoredDepth(HMODULE module, const char* name, bool icon) {
  // RT_GROUP_ICON and RT_BITMAP as narrow names.
  HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(icon ? 14 : 2));
  // -1 equals no expected depth, so a missing resource fails the depth check instead of passing
  // it.
  if (!found) return -1;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  if (!data) return -1;
  // A bitmap resource starts directly with its BITMAPINFOHEADER, with no file header before it.
  if (!icon) return reinterpret_cast<const BITMAPINFOHEADER*>(data)->biBitCount;
  // Directory of 6 bytes, then 14-byte entries; wBitCount at offset 6 of an entry.
  WORD bits = 0;
  // memcpy reads the WORD without assuming the resource bytes are aligned; only the first
  // directory entry is read, so an icon group of several images reports the depth of its first.
  memcpy(&bits, data + 6 + 6, sizeof bits);
  return bits;
}

SIZE IconSize(HICON icon) {
  ICONINFO ii{};
  if (!GetIconInfo(icon, &ii)) return {};
  BITMAP bm{};
  // GetIconInfo gives the caller its own bitmaps, which is why both are deleted below. A
  // monochrome icon has no colour bitmap, and its mask stacks two halves, so a 16x16 one has a
  // 16x32 mask and the height is halved to 16.
  GetObjectW(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  return {bm.bmWidth, ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
}

COLORREF PixelOf(const gui::Bitmap& b, int x, int y) {
  // The bitmap is selected into a memory DC so GetPixel can read it, and the old object goes back
  // in before the DC is deleted.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b.Handle());
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

// The light grey the pictures' backgrounds are drawn in, which is what pixel (0,0) shows when no
// option replaced it.
const COLORREF kDrawnBackground = RGB(0xc0, 0xc0, 0xc0);

// resource is both the expected class name and the resource name, and icon picks which handle type
// the picture must be.
struct Case {
  const char* resource;
  std::function<std::unique_ptr<rt::Object>()> make;
  int width, height, bits;
  bool icon;
};

// Wraps default construction of any picture class as rt::Object, so one table can hold every
// class.
template <class T>
std::function<std::unique_ptr<rt::Object>()> Make() {
  return [] { return std::make_unique<T>(); };
}

// Sizes other than 16 (FLIST 20, FPACK 15, FREFRESH 18, FDELETEONOF 32x18) make a loader that
// forced one size fail.
const Case kCases[] = {
    {"FLISTSIZE", Make<FLISTSIZE>(), 16, 16, 4, false},
    {"FLIST", Make<FLIST>(), 20, 20, 4, false},
    {"FVELTROM", Make<FVELTROM>(), 32, 32, 4, true},
    {"FSOVRATH", Make<FSOVRATH>(), 16, 16, 4, true},
    {"FADDITEM", Make<FADDITEM>(), 16, 16, 4, false},
    {"FEXIT", Make<FEXIT>(), 16, 16, 8, false},
    {"FBOTTOM", Make<FBOTTOM>(), 16, 16, 4, false},
    {"FUP", Make<FUP>(), 16, 16, 4, false},
    {"FTOP", Make<FTOP>(), 16, 16, 4, false},
    {"FPACK", Make<FPACK>(), 15, 16, 4, false},
    {"FCASEITEM", Make<FCASEITEM>(), 16, 16, 4, false},
    {"FDOWN", Make<FDOWN>(), 16, 16, 4, false},
    {"FDELETE", Make<FDELETE>(), 16, 16, 4, false},
    {"FINSERT", Make<FINSERT>(), 16, 16, 4, false},
    {"FREFRESH", Make<FREFRESH>(), 18, 16, 4, false},
    {"FFONT", Make<FFONT>(), 16, 16, 4, false},
    {"FDELETEONOF", Make<FDELETEONOF>(), 32, 18, 4, false},
    {"FFIND", Make<FFIND>(), 16, 16, 4, false},
    {"FMIN", Make<FMIN>(), 16, 16, 4, false},
    {"FMAX", Make<FMAX>(), 16, 16, 4, false},
    {"FNASTR", Make<FNASTR>(), 16, 16, 4, false},
    {"FTPRN", Make<FTPRN>(), 16, 16, 4, false},
    {"FGPRN", Make<FGPRN>(), 16, 16, 4, false},
    {"FPRN", Make<FPRN>(), 16, 16, 4, false},
    {"FEDIT", Make<FEDIT>(), 16, 16, 4, false},
    {"FFOPEN", Make<FFOPEN>(), 16, 16, 4, false},
    {"FRAZM", Make<Frazm>(), 16, 16, 4, false},
    {"FDELETEITEM", Make<FDELETEITEM>(), 16, 16, 4, false},
};

TEST(Pictures, EveryClassLoadsTheLibrarysPictureAtItsSizeAndDepth) {
  ASSERT_NE(Library(), nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.resource);
    std::unique_ptr<rt::Object> picture = c.make();
    // Compared without case because the class Frazm loads the resource FRAZM.
    EXPECT_STRCASEEQ(picture->ClassName(), c.resource);
    SIZE size{};
    if (c.icon) {
      // ASSERT ends the whole test, since the dereference below would otherwise crash.
      auto* icon = dynamic_cast<gui::Icon*>(picture.get());
      ASSERT_NE(icon, nullptr);
      ASSERT_TRUE(icon->IsValid());
      size = IconSize(icon->Handle());
    } else {
      auto* bitmap = dynamic_cast<gui::Bitmap*>(picture.get());
      ASSERT_NE(bitmap, nullptr);
      ASSERT_TRUE(bitmap->IsValid());
      size = {bitmap->Size().width, bitmap->Size().height};
      EXPECT_EQ(GetObjectType(bitmap->Handle()), static_cast<DWORD>(OBJ_BITMAP));
    }
    EXPECT_EQ(size.cx, c.width);
    EXPECT_EQ(size.cy, c.height);
    EXPECT_EQ(StoredDepth(Library(), c.resource, c.icon), c.bits);
  }
}

// The test program carries its own FTOP, FBOTTOM and FSOVRATH of other sizes.
TEST(Pictures, TheLibrarysOwnEvenWhenTheProgramHasOneOfTheSameName) {
  // GetModuleHandleW(nullptr) is the test program itself, whose FTOP is 24 wide, so a width of 16
  // shows the classes load from the library.
  gui::Bitmap decoy(GetModuleHandleW(nullptr), "FTOP");
  ASSERT_TRUE(decoy.IsValid());
  ASSERT_EQ(decoy.Size().width, 24);
  EXPECT_EQ(FTOP().Size().width, 16);
  EXPECT_EQ(FBOTTOM().Size().width, 16);
  EXPECT_EQ(FBOTTOM().Size().height, 16);
  EXPECT_EQ(IconSize(FSOVRATH().Handle()).cx, 16);
}

TEST(Pictures, PassedOptionsMakeTheBackgroundTheButtonFace) {
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  // If the face colour equalled the drawn grey, mapped and unmapped pixels would look alike.
  ASSERT_NE(face, kDrawnBackground) << "the test needs a face colour other than the drawing's";
  // With both flags, LoadImage replaces the colour-table entry of the first pixel's colour with
  // COLOR_3DFACE. That is why the opposite corner at (15,15) changes too.
  FTOP mapped(LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS);
  EXPECT_EQ(mapped.Size().width, 16);
  EXPECT_EQ(mapped.Size().height, 16);
  EXPECT_EQ(PixelOf(mapped, 0, 0), face);
  EXPECT_EQ(PixelOf(mapped, 15, 15), face);
  EXPECT_EQ(PixelOf(FTOP(0), 0, 0), kDrawnBackground);
  // The size goes on too.
  FFIND large(0, 32, 24);
  // The width and height arguments reach the load and stretch the picture to 32x24.
  EXPECT_EQ(large.Size().width, 32);
  EXPECT_EQ(large.Size().height, 24);
}

TEST(Pictures, TransparentOnesIgnoreTheirArguments) {
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  ASSERT_NE(face, kDrawnBackground);
  // These classes map the background to the face colour even when given no options.
  EXPECT_EQ(PixelOf(FBOTTOM(0), 0, 0), face);
  EXPECT_EQ(PixelOf(FDELETE(0), 0, 0), face);
  FADDITEM sized(0, 32, 32);
  EXPECT_EQ(sized.Size().width, 16);
  EXPECT_EQ(PixelOf(sized, 0, 0), face);
  // The base class behaves the same when given a resource name directly.
  TransparentBitmap base("FUP", 0, 40, 40);
  EXPECT_EQ(base.Size().width, 16);
  EXPECT_EQ(PixelOf(base, 0, 0), face);
}

TEST(Pictures, PlainOnesStayAsDrawnWhateverTheyAreGiven) {
  ASSERT_NE(GetSysColor(COLOR_3DFACE), kDrawnBackground);
  // Neither the flags nor the 40x40 size change a plain picture.
  FLIST list(LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS, 40, 40);
  EXPECT_EQ(list.Size().width, 20);
  EXPECT_EQ(PixelOf(list, 0, 0), kDrawnBackground);
  FLISTSIZE size(LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS);
  EXPECT_EQ(PixelOf(size, 0, 0), kDrawnBackground);
}

// A toolbar takes a picture wider than 20 pixels as two images side by side.
TEST(Pictures, DeletedOnOffIsAStripOfTwo) {
  // Only the width is checked here; the strip's exact 32x18 size is checked in the table.
  EXPECT_GT(FDELETEONOF(LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS).Size().width, 20);
}

}  // namespace

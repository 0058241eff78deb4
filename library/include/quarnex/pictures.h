#pragma once
// The toolbar pictures. Each class is named like the bitmap or icon it loads from this library
// (never from the calling program), so that a toolbar can make a picture from a class name.
#include <windows.h>

#include <string>

#include "gui/graphics.h"
#include "quarnex/api.h"

// A bitmap loaded transparent with the 3-D colours mapped (load options 0x1020), whatever the
// caller asks for.
class QX_API TransparentBitmap : public gui::Bitmap {
 public:
  static constexpr UINT kLoadOptions = LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS;
  explicit TransparentBitmap(const std::string& resource, UINT ignoredOptions = 0,
                             int ignoredCx = 0, int ignoredCy = 0);
  const char* ClassName() const override { return "TRANSPARENTBITMAP"; }
};

// A picture whose load options (LR_*) and size (0: the picture's own) go on to the load.
#define QX_PICTURE_PASSED(name, upper)                                                  \
  class QX_API name : public gui::Bitmap {                                              \
   public:                                                                              \
    explicit name(UINT options = 0, int cx = 0, int cy = 0);                            \
    const char* ClassName() const override { return upper; }                            \
  };
// A picture loaded as drawn, without transparency or colour mapping, whatever it is given.
#define QX_PICTURE_PLAIN(name, upper)                                                   \
  class QX_API name : public gui::Bitmap {                                              \
   public:                                                                              \
    explicit name(UINT ignoredOptions = 0, int ignoredCx = 0, int ignoredCy = 0);       \
    const char* ClassName() const override { return upper; }                            \
  };
// A picture that is always transparent (see TransparentBitmap).
#define QX_PICTURE_TRANSPARENT(name, upper)                                             \
  class QX_API name : public TransparentBitmap {                                        \
   public:                                                                              \
    explicit name(UINT ignoredOptions = 0, int ignoredCx = 0, int ignoredCy = 0);       \
    const char* ClassName() const override { return upper; }                            \
  };
// An icon at its own size.
#define QX_PICTURE_ICON(name, upper)                                                    \
  class QX_API name : public gui::Icon {                                                \
   public:                                                                              \
    name();                                                                             \
    const char* ClassName() const override { return upper; }                            \
  };

QX_PICTURE_PLAIN(FLISTSIZE, "FLISTSIZE")
QX_PICTURE_PLAIN(FLIST, "FLIST")
QX_PICTURE_ICON(FVELTROM, "FVELTROM")
QX_PICTURE_ICON(FSOVRATH, "FSOVRATH")
QX_PICTURE_TRANSPARENT(FADDITEM, "FADDITEM")
QX_PICTURE_TRANSPARENT(FBOTTOM, "FBOTTOM")
QX_PICTURE_TRANSPARENT(FCASEITEM, "FCASEITEM")
QX_PICTURE_TRANSPARENT(FDELETE, "FDELETE")
QX_PICTURE_PASSED(FEXIT, "FEXIT")
QX_PICTURE_PASSED(FUP, "FUP")
QX_PICTURE_PASSED(FTOP, "FTOP")
QX_PICTURE_PASSED(FPACK, "FPACK")
QX_PICTURE_PASSED(FDOWN, "FDOWN")
QX_PICTURE_PASSED(FINSERT, "FINSERT")
QX_PICTURE_PASSED(FREFRESH, "FREFRESH")
QX_PICTURE_PASSED(FFONT, "FFONT")
QX_PICTURE_PASSED(FDELETEONOF, "FDELETEONOF")
QX_PICTURE_PASSED(FFIND, "FFIND")
QX_PICTURE_PASSED(FMIN, "FMIN")
QX_PICTURE_PASSED(FMAX, "FMAX")
QX_PICTURE_PASSED(FNASTR, "FNASTR")
QX_PICTURE_PASSED(FTPRN, "FTPRN")
QX_PICTURE_PASSED(FGPRN, "FGPRN")
QX_PICTURE_PASSED(FPRN, "FPRN")
QX_PICTURE_PASSED(FEDIT, "FEDIT")
QX_PICTURE_PASSED(FFOPEN, "FFOPEN")
QX_PICTURE_PASSED(Frazm, "FRAZM")
QX_PICTURE_PASSED(FDELETEITEM, "FDELETEITEM")

#undef QX_PICTURE_PASSED
#undef QX_PICTURE_PLAIN
#undef QX_PICTURE_TRANSPARENT
#undef QX_PICTURE_ICON

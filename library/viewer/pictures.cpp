/*
 * Loads the viewer's toolbar pictures and two icons, each class taking one named picture from the
 * library's own module rather than from the program's executable. Most bitmap classes pass the
 * caller's load options and size straight to gui::Bitmap. FLISTSIZE and FLIST ignore them and load
 * with gui::Bitmap's defaults. FADDITEM, FBOTTOM, FCASEITEM and FDELETE ignore them as well and go
 * through TransparentBitmap, which always loads with kLoadOptions.
 */
#include "quarnex/pictures.h"

#include "viewer_ids.h"

// This module's own base address: the pictures are this library's, not the program's.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// Casting the address of the linker's __ImageBase gives the handle of the module this code is
// linked into, whether it was loaded as a library or as the program.
HINSTANCE LibraryModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

}  // namespace

// Options and sizes are accepted but ignored: every TransparentBitmap loads with kLoadOptions and
// passes no size.
TransparentBitmap::TransparentBitmap(const std::string& resource, UINT, int, int)
    : gui::Bitmap(LibraryModule(), resource, kLoadOptions) {}

// The caller's options and cx, cy reach gui::Bitmap unchanged; the same holds for each constructor
// down to FDELETEITEM.
FEXIT::FEXIT(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FEXIT), options, cx, cy) {}
FUP::FUP(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FUP), options, cx, cy) {}
FTOP::FTOP(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FTOP), options, cx, cy) {}
FPACK::FPACK(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FPACK), options, cx, cy) {}
FDOWN::FDOWN(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FDOWN), options, cx, cy) {}
FINSERT::FINSERT(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FINSERT), options, cx, cy) {}
FREFRESH::FREFRESH(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FREFRESH), options, cx, cy) {}
FFONT::FFONT(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FFONT), options, cx, cy) {}
FDELETEONOF::FDELETEONOF(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FDELETEONOF), options, cx, cy) {}
FFIND::FFIND(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FFIND), options, cx, cy) {}
FMIN::FMIN(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FMIN), options, cx, cy) {}
FMAX::FMAX(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FMAX), options, cx, cy) {}
FNASTR::FNASTR(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FNASTR), options, cx, cy) {}
FTPRN::FTPRN(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FTPRN), options, cx, cy) {}
FGPRN::FGPRN(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FGPRN), options, cx, cy) {}
FPRN::FPRN(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FPRN), options, cx, cy) {}
FEDIT::FEDIT(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FEDIT), options, cx, cy) {}
FFOPEN::FFOPEN(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FFOPEN), options, cx, cy) {}
Frazm::Frazm(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FRAZM), options, cx, cy) {}
FDELETEITEM::FDELETEITEM(UINT options, int cx, int cy)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FDELETEITEM), options, cx, cy) {}
// All three arguments are dropped: only the module and the picture's name reach gui::Bitmap.
FLISTSIZE::FLISTSIZE(UINT, int, int)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FLISTSIZE)) {}
FLIST::FLIST(UINT, int, int)
    : gui::Bitmap(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FLIST)) {}
FADDITEM::FADDITEM(UINT, int, int)
    : TransparentBitmap(QX_PICTURE_NAME(QX_PIC_FADDITEM)) {}
FBOTTOM::FBOTTOM(UINT, int, int)
    : TransparentBitmap(QX_PICTURE_NAME(QX_PIC_FBOTTOM)) {}
FCASEITEM::FCASEITEM(UINT, int, int)
    : TransparentBitmap(QX_PICTURE_NAME(QX_PIC_FCASEITEM)) {}
FDELETE::FDELETE(UINT, int, int)
    : TransparentBitmap(QX_PICTURE_NAME(QX_PIC_FDELETE)) {}
// The icons take no arguments; each is loaded from the library module by name alone.
FVELTROM::FVELTROM() : gui::Icon(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FVELTROM)) {}
FSOVRATH::FSOVRATH() : gui::Icon(LibraryModule(), QX_PICTURE_NAME(QX_PIC_FSOVRATH)) {}

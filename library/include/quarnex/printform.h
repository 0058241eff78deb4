#pragma once
// What the print-form setup, the preview and the graphic printing share: the viewer's print
// settings, the viewer as they see it, the sheet owner with its navigation over the page file,
// and the module-wide switch of the page view's drawing.
#include <cstdint>
#include <memory>
#include <string>

#include "gui/graphics.h"
#include "gui/printer.h"
#include "gui/window.h"
#include "quarnex/api.h"
#include "rt/files.h"

// The viewer's settings that the print form reads and changes, with the viewer's start values.
struct QX_API PrintFormSettings {
  float MELEFT = 10, MERIGHT = 10, METOP = 10, MEBOTTOM = 10;
  int32_t ROWDOC = 66;
  int32_t PRNFONTCOND = 100;
  int32_t PRNORIENTATION = 1;
  std::shared_ptr<gui::PrintingDevice> PRNDEVICE;
  std::shared_ptr<gui::Font> PRNFONT;
  std::string PRNFONTNAME = "Courier New";
  int32_t PRNFONTPOINT = 8;
  int32_t PRNFONTPITCH = 0;
  bool PREVIEWMINIMIZE = false;
  int32_t PREVIEWWIDTH = 0, PREVIEWHEIGHT = 0;
};

// The viewer as the print form uses it.
class QX_API PrintFormHost {
 public:
  virtual ~PrintFormHost();
  virtual gui::Window* HostWindow() = 0;
  virtual PrintFormSettings& PrintSettings() = 0;
  // The full path of the viewed document.
  virtual std::string FullName() const = 0;
  // Writes the page file (a copy of the document, one CR LF line per document line) under
  // path; FALSE when it could not be written.
  virtual bool WritePageFile(const std::string& path) = 0;
};

// The page view draws only while it is TRUE; the print dialog holds it FALSE while it is open,
// through a PageViewPause.
QX_API extern bool lPaintPageView;

// Holds lPaintPageView FALSE for its life; the value it found comes back at its end, however
// the holder ends.
class QX_API PageViewPause {
 public:
  PageViewPause() : was_(lPaintPageView) { lPaintPageView = false; }
  ~PageViewPause() { lPaintPageView = was_; }
  PageViewPause(const PageViewPause&) = delete;
  PageViewPause& operator=(const PageViewPause&) = delete;

 private:
  bool was_;
};

// The object whose page file and current sheet the navigation moves: the setup dialog or the
// preview.
class QX_API SheetOwner {
 public:
  virtual ~SheetOwner();
  // The page file, opened read-only (F_ERROR: none), and the offset of the current sheet.
  rt::FHandle PTRHANDLE = rt::F_ERROR;
  int64_t LTOPFILE = 0;
  bool LEOFF = false;
  PrintFormHost* OMAINWINDOW = nullptr;

  void LstFist();
  // The number of sheets; the last becomes the current one.
  int32_t LstEnd();
  // Selects sheet n (below 1 the first, beyond the last the last) and answers its offset.
  int64_t LstGet(int32_t n);
  // The number of the current sheet.
  int32_t LstCurrent();
  // The graphic-print dialog for this owner, modal (with the dialog, fgrafprint.cpp).
  void LstPch();
  // The window that owns the print dialog.
  virtual gui::Window* SheetWindow() = 0;
  // The preview repaints after the print dialog ended with "Выйти".
  virtual void AfterPrintDialog() {}
  // A print dialog of this owner opens (TRUE) or has closed (FALSE).
  virtual void PrintDialogRuns(bool on) {}

 protected:
  int32_t& Rows();
  void MoveNext();
  void MovePrevious();
};

#pragma once
// The viewer's re-layout into sheets, its page file, and what the re-layout, its dialog and
// the text printing read and assign of a viewer.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "gui/window.h"
#include "rt/files.h"
#include "quarnex/api.h"

namespace qx::viewer {
class DocumentLines;
class ViewModel;
}  // namespace qx::viewer

// A viewer as these parts see it: its settings (kept per document in PRINT.INI), its switches,
// its document with the line index, and its view.
struct ViewerLink {
  int32_t TOPTITL = 0;   // first and last line of the header block; 0: none
  int32_t BOTTITL = 0;
  int32_t ROWLIST = 0;   // rows per sheet
  int32_t COLLIST = 0;   // columns per strip
  std::string WIDTHLIST; // strip start columns, comma list
  int32_t ROWDOC = 0;    // lines per sheet of the page file
  std::string CLPT = "LPT1:";
  std::string CUPRTEXTPRN;  // the text printing's mode item
  int32_t WITBAND = 0;      // band width and count, band list
  int32_t AMOBAND = 0;
  std::string LISTWIDTH;
  bool lOem2Ansi = false;  // the document is OEM text
  bool lDelLst = false;    // body lines with "ЛИСТ" dropped
  bool lInsLst = false;    // a sheet-number line above every sheet's header
  std::string cDocDir;     // folder (with its final backslash) and name of the document
  std::string cDocFile;
  qx::viewer::DocumentLines* lines = nullptr;  // the view control's document
  qx::viewer::ViewModel* view = nullptr;       // the view control's state
  gui::Window* window = nullptr;               // the viewer: owner of dialogs and boxes
  std::function<void()> Refresh;               // shows the view anew

  // The document's full path (the run time's work folder when cDocDir is empty).
  std::string DocumentPath() const { return (cDocDir.empty() ? rt::WorkDir() : cDocDir) + cDocFile; }
};

extern "C" {
// Re-lays the viewer's document into the new file `newFile` (made new: an existing file of that
// name is never touched): sheets of `rows` rows with the header block top..bottom. TRUE when
// at least one sheet was written and every byte reached the disk; otherwise no file is left.
// The document handle is not used: lines are read through the viewer's index.
QX_API bool ReWriteS(ViewerLink& viewer, HANDLE document, const std::string& newFile,
                     int32_t top, int32_t bottom, int32_t rows,
                     std::optional<int32_t> columns = std::nullopt,
                     std::optional<std::string> starts = std::nullopt);
// The page file `newFile` (made new) from the open document, read from its start: one line
// with CR LF for each line of the document. FALSE when it could not be made or fell short
// (then it is not left).
QX_API bool ReWriteF(ViewerLink& viewer, HANDLE document, const std::string& newFile);
}

#pragma once
// Sheets of the page file: consecutive runs of ROWDOC lines, each addressed by the byte offset
// of its first line. The last sheet is the one during whose reading the end of the file comes;
// no sheet starts at the end, and an empty file has one empty sheet.
//
// One line rule serves the navigation, the preview and the printing: a line ends with LF (so
// with CR LF), as the run time's FReadLine reads it; the backward scan counts the same bytes.
#include <cstdint>
#include <string>

#include "rt/files.h"

namespace qx::viewer {

// The sheet length in use: a ROWDOC of 0 or below (a hand-edited settings file) is taken as 66
// and written back, so that no count ever loops without reading.
int32_t SheetRows(int32_t& rowDoc);

// The navigation of one sheet owner over its page-file handle. The owner's fields are the
// cursor's: `handle` (F_ERROR: no page file), `top` (offset of the current sheet) and the
// viewer's ROWDOC, read afresh at every step. The file position moves freely; readers seek.
class SheetCursor {
 public:
  SheetCursor(rt::FHandle& handle, int64_t& top, int32_t& rowDoc)
      : handle_(handle), top_(top), rowDoc_(rowDoc) {}

  void LstFist();
  void LstNext();
  void LstPrevious();
  // The number of sheets; the last becomes the current one.
  int32_t LstEnd();
  // Selects sheet n (below 1: the first, beyond the last: the last); answers its offset.
  int64_t LstGet(int32_t n);
  // The number of the sheet that starts at the current offset.
  int32_t LstCurrent();

 private:
  // Reads up to rows lines; FALSE on a read failure (not at the end).
  bool SkipLines(int32_t rows);
  bool AtEnd() const;
  rt::FHandle& handle_;
  int64_t& top_;
  int32_t& rowDoc_;
};

// Reads the next line of the page file (without its line end); FALSE at the end or on failure.
bool ReadSheetLine(rt::FHandle h, std::string& line);

}  // namespace qx::viewer

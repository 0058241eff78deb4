/*
 * Moves the owner's current-sheet offset through the page file by reading lines with the run time.
 * Sheets are found by skipping ROWDOC lines at a time from the start or from top_, and only
 * LstPrevious scans bytes backwards. Every step takes its sheet length through SheetRows again, so
 * a changed ROWDOC takes effect at the next call.
 */
#include "viewer/form/page_sheets.h"

#include <algorithm>
#include <vector>

namespace qx::viewer {

int32_t SheetRows(int32_t& rowDoc) {
  // Writing back means the caller's field holds 66 from now on.
  if (rowDoc <= 0) rowDoc = 66;
  return rowDoc;
}

bool ReadSheetLine(rt::FHandle h, std::string& line) {
  line.clear();
  if (h == rt::F_ERROR) return false;
  return rt::FReadLine(h, line);
}

bool SheetCursor::AtEnd() const { return rt::FEof(handle_); }

bool SheetCursor::SkipLines(int32_t rows) {
  std::string line;
  for (int32_t i = 0; i < rows && !AtEnd(); ++i)
    if (!rt::FReadLine(handle_, line) && rt::FError() != 0 && !AtEnd()) return false;
  return true;
}

void SheetCursor::LstFist() { top_ = 0; }

void SheetCursor::LstNext() {
  int32_t rows = SheetRows(rowDoc_);
  if (handle_ == rt::F_ERROR || rt::FSeek(handle_, top_) < 0) return;
  if (!SkipLines(rows)) return;
  // On the last sheet the end is reached and it stays the current one.
  if (!AtEnd()) top_ = rt::FTell(handle_);
}

// Example with 2 rows and 4-byte lines: the sheets start at 0, 8 and 16. From 16, the LFs at 15,
// 11 and 7 are counted, and the third one gives a top of 8. If fewer LFs are found, the first
// sheet at 0 is chosen; a failed read leaves top_ unchanged.
void SheetCursor::LstPrevious() {
  int32_t rows = SheetRows(rowDoc_);
  if (handle_ == rt::F_ERROR) return;
  // Backwards in blocks: the (rows + 1)-th line end before the current sheet ends the line
  // before the previous sheet.
  constexpr int64_t kBlock = 64 * 1024;
  std::vector<char> buffer;
  int64_t p = top_;
  int32_t count = 0;
  while (p > 0) {
    int64_t from = std::max<int64_t>(0, p - kBlock);
    size_t n = static_cast<size_t>(p - from);
    buffer.resize(n);
    if (rt::FSeek(handle_, from) < 0 || rt::FRead(handle_, buffer.data(), n) != n) return;
    for (int64_t i = static_cast<int64_t>(n) - 1; i >= 0; --i) {
      int64_t at = from + i;
      // The byte at offset 0 is never a sheet end: there the previous sheet is the first.
      if (at <= 0) break;
      // A line end is counted by its LF.
      if (buffer[static_cast<size_t>(i)] == '\n' && ++count == rows + 1) {
        top_ = at + 1;
        rt::FSeek(handle_, top_);
        return;
      }
    }
    p = from;
  }
  top_ = 0;
  rt::FSeek(handle_, top_);
}

// Each pass skips one sheet, and start holds the offset of the last sheet whose reading did not
// reach the end. On a failed read the count so far is returned and top_ is not changed.
int32_t SheetCursor::LstEnd() {
  int32_t rows = SheetRows(rowDoc_);
  if (handle_ == rt::F_ERROR || rt::FSeek(handle_, 0) < 0) return 0;
  int32_t count = 0;
  int64_t start = 0;
  for (;;) {
    bool ok = SkipLines(rows);
    ++count;
    if (!ok) return count;
    if (AtEnd()) break;
    start = rt::FTell(handle_);
  }
  top_ = start;
  return count;
}

// Example n = 3: skipping sheet 1 gives k = 1 and the offset of sheet 2, and skipping sheet 2
// gives k = 2 and the offset of sheet 3. If the end comes first, start stays at the last sheet.
int64_t SheetCursor::LstGet(int32_t n) {
  int32_t rows = SheetRows(rowDoc_);
  if (handle_ == rt::F_ERROR || rt::FSeek(handle_, 0) < 0) return 0;
  if (n <= 1) {
    top_ = 0;
    return 0;
  }
  int32_t k = 0;
  int64_t start = 0;
  for (;;) {
    if (!SkipLines(rows)) return start;
    if (AtEnd()) break;
    ++k;
    start = rt::FTell(handle_);
    if (k == n - 1) break;
  }
  top_ = start;
  return start;
}

// Counts sheet starts from offset 0 until one reaches or passes the saved top. Afterwards the top
// and the file position are restored, because SkipLines moves the file. An offset of 0 or below is
// sheet 1 without any reading.
int32_t SheetCursor::LstCurrent() {
  int32_t rows = SheetRows(rowDoc_);
  if (top_ <= 0) return 1;
  int64_t saved = top_;
  int32_t result = 1;
  if (handle_ != rt::F_ERROR && rt::FError() == 0) {
    int64_t at = 0;
    for (int32_t i = 1;; ++i) {
      if (rt::FSeek(handle_, at) < 0) {
        result = i;
        break;
      }
      if (!SkipLines(rows)) {
        result = i;
        break;
      }
      at = rt::FTell(handle_);
      result = i + 1;
      if (!(at < saved && !AtEnd())) break;
    }
  }
  top_ = saved;
  if (handle_ != rt::F_ERROR) rt::FSeek(handle_, top_);
  return result;
}

}  // namespace qx::viewer

#pragma once
// The re-layout of a report into numbered sheets of a given number of rows: the marked header
// block at the top of every sheet, the report's own repeated headers dropped, the lines above
// the first header once on sheet 1, wide sheets cut into strips. Window-free: it reads a
// LineSource and writes a ByteSink.
#include <cstdint>
#include <string>

#include "viewer/relayout/streams.h"

namespace qx::viewer {

struct SheetLayout {
  int64_t top = 0;      // first and last line of the header block
  int64_t bottom = 0;
  int64_t rows = 0;     // rows per sheet
  int64_t columns = 0;  // columns per strip; 0: no strips by count
  std::string starts;   // comma list of strip start columns; it wins over columns
  bool oem = false;     // the document's bytes are OEM text
  bool dropMarked = false;   // body lines that carry the word "ЛИСТ" are dropped
  bool numberLine = false;   // a sheet-number line above the header of every sheet
};

struct SheetResult {
  bool ok = false;          // at least one sheet, every line read and every byte written
  int64_t sheets = 0;
  bool readFailed = false;
  bool writeFailed = false;
};

// What the re-layout holds in memory of the header, of the lines above it and of the lines of a
// sheet that is cut into strips, each; the rest goes to a temporary file.
inline constexpr size_t kSheetMemory = 8u << 20;

// Line equality follows the run time's exact-comparison setting, as the report's users expect.
SheetResult WriteSheets(LineSource& in, ByteSink& out, const SheetLayout& layout,
                        size_t memoryLimit = kSheetMemory);

// The sheet-number mark: the word "ЛИСТ" in any letter case, in 1251 text.
bool HasSheetMark(std::string_view text1251);

// A count as typed into the re-layout's and the text printing's dialogs: the text's number,
// held within +-1e9 so that any text gives a 32-bit count.
int32_t TypedCount(const std::string& text);

}  // namespace qx::viewer

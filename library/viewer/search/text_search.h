#pragma once
// Finding the first line of a document, from a given line on, that holds a text without regard
// to letter case: the document is streamed in large blocks through a byte map instead of being
// read line by line, and answers the same line as the line-by-line rule (each line as ReadStr
// gives it, upper-cased, holding the text).
#include <cstdint>
#include <string>

#include "viewer/docview/line_index.h"

namespace qx::viewer {

// What a byte of the document is to the search: its upper-case Windows-1251 form (taken from
// the OEM page first when the document is OEM), a blank for a form feed; carriage returns and
// line feeds become the line separator, which no search text holds.
class SearchMap {
 public:
  static constexpr unsigned char kSeparator = '\n';
  explicit SearchMap(bool oemDocument);
  unsigned char operator[](unsigned char b) const { return map_[b]; }

 private:
  unsigned char map_[256];
};

// The search text as the search dialog takes it: without leading and trailing blanks,
// upper-cased (Windows-1251).
std::string SearchText(const std::string& typed);

// The first line from `fromLine` to the last that holds `text` (already a SearchText), or 0.
// oemDocument: the document's bytes are OEM (866) and are compared in their 1251 form.
int64_t FindLine(DocumentLines& doc, const std::string& text, int64_t fromLine, bool oemDocument);

// The same answer, line by line through ReadStr, as the rule states it.
int64_t FindLineByLines(DocumentLines& doc, const std::string& text, int64_t fromLine,
                        bool oemDocument);

}  // namespace qx::viewer

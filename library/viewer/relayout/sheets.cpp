/*
 * Lays a report out into numbered sheets. SheetWriter reads the marked header block first, then
 * walks the document once. It skips each repeat of that block, gathers the lines before its first
 * repeat as a preamble, and gathers the lines after it as a pending body. When header, preamble
 * and body reach the sheet's row limit, CloseSheet writes the sheet once per strip and resets the
 * counters, and a last partial sheet is closed at the end. Failures stop the pass at once and are
 * sorted into read or write failures through the writeFailed flag that Put sets.
 */
#include "viewer/relayout/sheets.h"

#include <algorithm>
#include <vector>

#include "rt/codepage.h"
#include "rt/strings.h"
#include "rt/value.h"

namespace qx::viewer {

// rt::At gives 0 when the word is absent; the text is upper-cased first so that any letter case
// matches.
bool HasSheetMark(std::string_view text1251) {
  return rt::At("ЛИСТ", rt::Upper(text1251)) > 0;
}

namespace {

class SheetWriter {
 public:
  SheetWriter(LineSource& in, ByteSink& out, const SheetLayout& l) : in_(in), out_(out), l_(l) {}

  SheetResult Run() {
    if (!ReadHeader()) return Fail();
    CountStrips();
    rowCount_ = static_cast<int64_t>(header_.size());
    const int64_t lines = in_.Count();
    bool seenHeader = false;
    std::string u, next;
    // With no header block, no line can open a header, so every line goes to the preamble, no
    // sheet is closed and ok stays false.
    for (int64_t j = 1; j <= lines; ++j) {
      if (!in_.Read(j, u)) return Fail();
      // A header repeat is recognised by its first line exactly; the following lines are read
      // ahead without moving j, and a block cut off by the document's end never matches.
      if (!header_.empty() && rt::StringEquals(u, header_[0])) {
        bool match = true;
        for (size_t i = 1; i < header_.size(); ++i) {
          const int64_t at = j + static_cast<int64_t>(i);
          if (at > lines) {
            match = false;
            continue;
          }
          if (!in_.Read(at, next)) return Fail();
          // A header line that carries the sheet number may differ on every page.
          if (!rt::StringEquals(next, header_[i]) && !headerMarked_[i]) match = false;
        }
        if (match) {
          // The whole repeat is skipped; the loop's ++j then lands on the line after it.
          j += static_cast<int64_t>(header_.size()) - 1;
          seenHeader = true;
          continue;
        }
      }
      if (!seenHeader) {
        // Blank lines are dropped only while the preamble is still empty, so leading blank lines
        // vanish and blank lines inside it stay.
        if (!(preamble_.empty() && IsBlankText(u))) preamble_.push_back(u);
        continue;
      }
      if (l_.dropMarked && Marked(u)) continue;
      ++rowCount_;
      // The slots of the pending lines keep their buffers from sheet to sheet.
      if (bodyCount_ == body_.size()) body_.emplace_back();
      body_[bodyCount_++].swap(u);
      // rowCount_ already includes the header lines. Example: with rows 60, the number line on, a
      // 5-line header and 3 preamble lines, the first sheet closes at 51 body lines (5 + 51 + 3 =
      // 59), and later sheets, with no preamble, close at 54.
      const int64_t limit = l_.numberLine ? l_.rows - 1 : l_.rows;
      if (rowCount_ + static_cast<int64_t>(preamble_.size()) == limit && !CloseSheet())
        return Fail();
    }
    if (bodyCount_ > 0 && !CloseSheet()) return Fail();
    result_.ok = result_.sheets > 0;
    return result_;
  }

 private:
  SheetResult Fail() {
    result_.ok = false;
    // A read failure is assumed unless Put already recorded a write failure.
    if (!result_.writeFailed) result_.readFailed = true;
    return result_;
  }

  // The mark is looked for in 1251 text: an OEM document is read through a converted copy
  // (one byte per character in both pages, so the positions agree).
  std::string Text1251(std::string_view s) const {
    return l_.oem ? rt::FromOem(s) : std::string(s);
  }
  bool Marked(std::string_view s) const { return HasSheetMark(Text1251(s)); }
  std::string InPage(std::string_view s1251) const {
    return l_.oem ? rt::ToOem(s1251) : std::string(s1251);
  }

  bool ReadHeader() {
    width_ = 0;
    if (l_.top >= 1 && l_.top <= l_.bottom) {
      std::string s;
      for (int64_t n = l_.top; n <= l_.bottom; ++n) {
        if (!in_.Read(n, s)) return false;
        width_ = std::max<int64_t>(width_, static_cast<int64_t>(s.size()));
        header_.push_back(s);
        headerMarked_.push_back(Marked(s));
      }
    }
    // Without a header block, strips by count and the number line's position are measured against
    // 100 columns.
    if (width_ == 0) width_ = 100;
    return true;
  }

  void CountStrips() {
    starts_ = NumberList(l_.starts);
    if (!starts_.empty())
      strips_ = static_cast<int64_t>(starts_.size());
    else if (l_.columns > 0)
      strips_ = width_ / l_.columns + (width_ % l_.columns != 0 ? 1 : 0);
    else
      strips_ = 1;
  }

  // Strip k (1-based) of a line. Start columns below 1 count as 1, and a strip whose next
  // start lies at or before its own is empty.
  bool Whole() const { return starts_.empty() && l_.columns <= 0; }
  std::string Strip(const std::string& line, int64_t k) const {
    if (!starts_.empty()) {
      // Example: starts "1,80,160" gives strips of columns 1..79, 80..159, and 160 to the line's
      // end.
      const int64_t from = std::max<int64_t>(1, starts_[k - 1]);
      if (k == strips_) return rt::SubStr(line, from);
      const int64_t to = std::max<int64_t>(1, starts_[k]);
      return rt::SubStr(line, from, std::max<int64_t>(0, to - from));
    }
    if (l_.columns > 0) return rt::SubStr(line, (k - 1) * l_.columns + 1, l_.columns);
    return line;
  }

  bool Put(std::string_view s) {
    if (out_.Write(s) && out_.Write("\r\n")) return true;
    result_.writeFailed = true;
    return false;
  }

  bool CloseSheet() {
    std::vector<std::string> head;
    // The swap empties the preamble, so only the first sheet carries it.
    head.swap(preamble_);
    if (l_.numberLine)
      head.push_back(rt::Space(std::max<int64_t>(0, width_ - 8)) + InPage("ЛИСТ "));
    head.insert(head.end(), header_.begin(), header_.end());
    const int64_t number = ++result_.sheets;
    const std::string label = InPage("Лист ") + std::to_string(number);
    for (int64_t k = 1; k <= strips_; ++k) {
      for (const std::string& line : head) {
        std::string s = Strip(line, k);
        // The mark is found in 1251 text but cut from the line in its own page; the line's text
        // from the mark on is replaced by the label, and every strip of a sheet gets the same
        // number.
        if (size_t p = rt::At("ЛИСТ", rt::Upper(Text1251(s)))) {
          s = s.substr(0, p - 1) + label;
        } else if (IsBlankText(s)) {
          s = " ";
        }
        if (!Put(s)) return false;
      }
      for (size_t b = 0; b < bodyCount_; ++b) {
        const std::string& line = body_[b];
        if (Whole()) {
          if (!Put(IsBlankText(line) ? std::string_view(" ") : std::string_view(line)))
            return false;
          continue;
        }
        std::string s = Strip(line, k);
        if (IsBlankText(s)) s = " ";
        if (!Put(s)) return false;
      }
      // Each strip is padded with one-blank lines to the full row count, so every strip fills its
      // own sheet.
      if (strips_ > 1)
        for (int64_t n = static_cast<int64_t>(head.size() + bodyCount_); n < l_.rows; ++n)
          if (!Put(" ")) return false;
    }
    // The body slots keep their buffers for the next sheet; only the count is reset.
    bodyCount_ = 0;
    rowCount_ = static_cast<int64_t>(header_.size());
    return true;
  }

  LineSource& in_;
  ByteSink& out_;
  const SheetLayout& l_;
  std::vector<std::string> header_;
  // One flag per header line: a marked line may differ between repeats of the header.
  std::vector<bool> headerMarked_;
  std::vector<std::string> preamble_;
  // Slots from bodyCount_ on hold stale lines of an earlier sheet.
  std::vector<std::string> body_;
  size_t bodyCount_ = 0;
  std::vector<int64_t> starts_;
  int64_t width_ = 0;
  int64_t strips_ = 1;
  int64_t rowCount_ = 0;
  SheetResult result_;
};

}  // namespace

SheetResult WriteSheets(LineSource& in, ByteSink& out, const SheetLayout& layout) {
  return SheetWriter(in, out, layout).Run();
}

}  // namespace qx::viewer

#include "viewer/relayout/sheet_layout.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "rt/codepage.h"
#include "rt/numbers.h"
#include "rt/settings.h"
#include "rt/strings.h"

namespace qx::viewer {

int32_t TypedCount(const std::string& text) {
  double v = rt::Val(rt::AllTrim(text));
  if (!(v > -1e9)) v = -1e9;
  if (!(v < 1e9)) v = 1e9;
  return static_cast<int32_t>(v);
}

bool HasSheetMark(std::string_view text1251) {
  return rt::At("ЛИСТ", rt::Upper(text1251)) > 0;
}

namespace {

// Sheets are written as they fill: a sheet of one strip line by line, a sheet of several
// strips once it is complete (each strip needs all of its lines). Nothing held grows with the
// document: the header, the lines above it and the lines of a sheet of strips are kept in
// stores that go to a temporary file beyond their memory.
class SheetWriter {
 public:
  SheetWriter(LineSource& in, ByteSink& out, const SheetLayout& l, size_t memory)
      : in_(in), out_(out), l_(l), header_(memory), preamble_(memory), body_(memory) {}

  SheetResult Run() {
    exact_ = rt::GetExact();
    if (!ReadHeader()) return Fail();
    CountStrips();
    const int64_t headerLines = header_.Count();
    rowCount_ = headerLines;
    const int64_t limit = l_.numberLine ? l_.rows - 1 : l_.rows;
    const int64_t lines = in_.Count();
    bool seenHeader = false;
    std::string_view u, next;
    std::string scratch, held, nextScratch;
    for (int64_t j = 1; j <= lines; ++j) {
      if (!in_.View(j, u, scratch)) return Fail();
      if (headerLines > 0 && Equals(u, first_)) {
        // The lines ahead are read into their own buffer: this one is kept apart first.
        held.assign(u);
        u = held;
        bool match = true;
        LineStore::Cursor h(header_);
        std::string_view line;
        h.Next(line);
        for (int64_t i = 1; i < headerLines; ++i) {
          if (!h.Next(line)) return Fail(header_.Error());
          const int64_t at = j + i;
          if (at > lines) {
            match = false;
            continue;
          }
          if (!in_.View(at, next, nextScratch)) return Fail();
          // A header line that carries the sheet number may differ on every page.
          if (match && !Equals(next, line) && !HeaderMarked(i, line)) match = false;
        }
        if (match) {
          j += headerLines - 1;
          seenHeader = true;
          continue;
        }
      }
      if (!seenHeader) {
        if (!(preamble_.Empty() && IsBlankText(u))) {
          if (!preamble_.Add(u)) return Fail(preamble_.Error());
          ++preambleLines_;
        }
        continue;
      }
      if (l_.dropMarked && Marked(u)) continue;
      ++rowCount_;
      if (!BodyLine(u)) return Fail();
      if (rowCount_ + preambleLines_ == limit && !CloseSheet()) return Fail();
    }
    if (open_ && !CloseSheet()) return Fail();
    result_.ok = result_.sheets > 0;
    return result_;
  }

 private:
  SheetResult Fail(unsigned long storeError = 0) {
    result_.ok = false;
    if (storeError) result_.writeFailed = true;
    if (!result_.writeFailed) result_.readFailed = true;
    return result_;
  }

  // The run time's string equality, with its setting read once for the whole run.
  bool Equals(std::string_view line, std::string_view header) const {
    if (exact_) return line == header;
    return line.size() >= header.size() &&
           std::memcmp(line.data(), header.data(), header.size()) == 0;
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
  bool HeaderMarked(int64_t i, std::string_view line) const {
    return i < static_cast<int64_t>(headerMarked_.size()) ? headerMarked_[static_cast<size_t>(i)]
                                                          : Marked(line);
  }

  bool ReadHeader() {
    width_ = 0;
    if (l_.top >= 1 && l_.top <= l_.bottom) {
      std::string scratch;
      std::string_view s;
      for (int64_t n = l_.top; n <= l_.bottom; ++n) {
        if (!in_.View(n, s, scratch)) return false;
        width_ = std::max<int64_t>(width_, static_cast<int64_t>(s.size()));
        if (n == l_.top) first_.assign(s);
        if (!header_.Add(s)) {
          result_.writeFailed = true;
          return false;
        }
        if (header_.InMemory() == header_.Count()) headerMarked_.push_back(Marked(s));
      }
    }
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
  std::string_view Strip(std::string_view line, int64_t k) const {
    int64_t from = 1, count = -1;  // -1: to the end
    if (!starts_.empty()) {
      from = std::max<int64_t>(1, starts_[k - 1]);
      if (k != strips_) count = std::max<int64_t>(0, std::max<int64_t>(1, starts_[k]) - from);
    } else if (l_.columns > 0) {
      from = (k - 1) * l_.columns + 1;
      count = l_.columns;
    } else {
      return line;
    }
    const int64_t size = static_cast<int64_t>(line.size());
    if (from > size) return {};
    const int64_t left = size - (from - 1);
    return line.substr(static_cast<size_t>(from - 1),
                       static_cast<size_t>(count < 0 ? left : std::min(count, left)));
  }

  bool Put(std::string_view s) {
    if (out_.WriteLine(s)) return true;
    result_.writeFailed = true;
    return false;
  }

  // Head-line output: the mark and what follows become the sheet's label.
  bool PutHead(std::string_view line, int64_t k) {
    std::string_view s = Strip(line, k);
    if (size_t p = rt::At("ЛИСТ", rt::Upper(Text1251(s)))) {
      return Put(std::string(s.substr(0, p - 1)) + label_);
    }
    return Put(IsBlankText(s) ? std::string_view(" ") : s);
  }

  bool PutBody(std::string_view line, int64_t k) {
    std::string_view s = Whole() ? line : Strip(line, k);
    return Put(IsBlankText(s) ? std::string_view(" ") : s);
  }

  bool PutStore(LineStore& store, int64_t k, bool head) {
    LineStore::Cursor c(store);
    std::string_view line;
    for (int64_t i = 0; i < store.Count(); ++i) {
      if (!c.Next(line)) {
        result_.writeFailed = true;
        return false;
      }
      if (!(head ? PutHead(line, k) : PutBody(line, k))) return false;
    }
    return true;
  }

  // The head lines of the sheet being filled, for strip k: the lines above the header (sheet
  // 1 only), the sheet-number line, the header.
  bool PutHeadLines(int64_t k) {
    if (!PutStore(preamble_, k, true)) return false;
    if (l_.numberLine &&
        !PutHead(rt::Space(std::max<int64_t>(0, width_ - 8)) + InPage("ЛИСТ "), k))
      return false;
    return PutStore(header_, k, true);
  }

  bool BodyLine(std::string_view u) {
    if (!open_) {
      open_ = true;
      label_ = InPage("Лист ") + std::to_string(++result_.sheets);
      if (strips_ == 1 && !PutHeadLines(1)) return false;
    }
    if (strips_ == 1) return PutBody(u, 1);
    if (!body_.Add(u)) {
      result_.writeFailed = true;
      return false;
    }
    return true;
  }

  bool CloseSheet() {
    if (strips_ > 1) {
      const int64_t written = preambleLines_ + (l_.numberLine ? 1 : 0) + header_.Count() +
                              body_.Count();
      for (int64_t k = 1; k <= strips_; ++k) {
        if (!PutHeadLines(k) || !PutStore(body_, k, false)) return false;
        for (int64_t n = written; n < l_.rows; ++n)
          if (!Put(" ")) return false;
      }
    }
    // The lines above the header go on sheet 1 only.
    preamble_.Clear();
    preambleLines_ = 0;
    body_.Clear();
    open_ = false;
    rowCount_ = header_.Count();
    return true;
  }

  LineSource& in_;
  ByteSink& out_;
  const SheetLayout& l_;
  bool exact_ = false;
  std::string first_;  // header line 1
  LineStore header_;
  std::vector<bool> headerMarked_;  // of the header lines held in memory
  LineStore preamble_;
  int64_t preambleLines_ = 0;  // counted on the first sheet until it is closed
  LineStore body_;             // the lines of a sheet of strips
  bool open_ = false;          // a sheet has its first body line
  std::string label_;
  std::vector<int64_t> starts_;
  int64_t width_ = 0;
  int64_t strips_ = 1;
  int64_t rowCount_ = 0;
  SheetResult result_;
};

}  // namespace

SheetResult WriteSheets(LineSource& in, ByteSink& out, const SheetLayout& layout,
                        size_t memoryLimit) {
  return SheetWriter(in, out, layout, memoryLimit).Run();
}

}  // namespace qx::viewer

#pragma once
// The lines of an open document read through its line index, in large blocks read ahead.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "viewer/docview/line_index.h"
#include "viewer/relayout/streams.h"

namespace qx::viewer {

// The lines of an open document, where its index says they lie: the index's records and the
// document are both read in large blocks, a few dozen calls for a report of 100 MiB.
// A line end inside an indexed line (the document was rewritten since) reads as a blank, as
// the view shows it, or, for a reader that writes the lines back, fails the read as a change.
enum class LineEndInLine { Blank, Changed };
class IndexedLines : public LineSource {
 public:
  explicit IndexedLines(DocumentLines& doc, LineEndInLine lineEnd = LineEndInLine::Blank);
  ~IndexedLines() override;
  int64_t Count() override { return doc_.LenFile(); }
  bool Read(int64_t n, std::string& line, bool formFeedAsBlank = true) override;
  // Straight from the block read, unless the line has a form feed to turn into a blank.
  bool View(int64_t n, std::string_view& line, std::string& scratch) override;
  bool Changed() const override { return changed_; }

 private:
  // The line's bytes in the block; FALSE on a failure. A line beyond the document or the one
  // line of an empty document gives `outside` (its text).
  bool Bytes(int64_t n, std::string_view& line);
  bool Fill(uint64_t offset, uint32_t length);
  void Ahead();
  bool SpanOf(int64_t n, LineSpan& span);
  bool LineEndMet(std::string_view line);
  class ReadAhead;
  DocumentLines& doc_;
  LineEndInLine lineEnd_;
  bool changed_ = false;
  std::unique_ptr<char[]> records_;
  std::unique_ptr<uint64_t[]> offsets_;  // the records held, decoded
  std::unique_ptr<uint32_t[]> lengths_;
  int64_t recordFirst_ = 0;  // line of the first record held; 0: none
  int64_t recordCount_ = 0;
  int64_t recordGood_ = 0;   // of them, the ones before the first that does not decode
  std::unique_ptr<char[]> block_;  // the block in use (and room for a line carried over)
  std::unique_ptr<char[]> ahead_;  // the next one, read meanwhile
  std::unique_ptr<char[]> long_;   // a line longer than a block
  size_t longCapacity_ = 0;
  const char* data_ = nullptr;     // the bytes of the block in use
  uint64_t blockOffset_ = 0;
  size_t blockBytes_ = 0;
  std::unique_ptr<ReadAhead> reader_;  // declared last: it ends before the buffers go
  bool aheadPending_ = false;
};

}  // namespace qx::viewer

#pragma once
// What the re-layout, the page file and the text printing read and write: lines of a document
// by absolute number, and bytes into a file or a port. Both report failures, so that a read or
// a write that fell short can never pass for a complete result.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rt/handles.h"

namespace qx::viewer {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // Lines of the document (LenFile: at least 1 once a document is open).
  virtual int64_t Count() = 0;
  // Line n (1-based) as the view reads it: carriage returns and line feeds as blanks, form
  // feeds as blanks when asked; one blank beyond Count(). FALSE when it could not be read.
  virtual bool Read(int64_t n, std::string& line, bool formFeedAsBlank = true) = 0;
  // Line n as Read gives it (form feeds as blanks), without a copy where the source can: the
  // text stays valid until the next call; `scratch` may hold it.
  virtual bool View(int64_t n, std::string_view& line, std::string& scratch) {
    if (!Read(n, scratch)) return false;
    line = scratch;
    return true;
  }
  // After a read that failed: TRUE when it failed because the document is no longer the one
  // that was indexed.
  virtual bool Changed() const { return false; }
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes into buffer; got 0 at the end. FALSE on a read failure.
  virtual bool Read(char* buffer, size_t size, size_t& got) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // TRUE only when every byte was written.
  virtual bool Write(std::string_view bytes) = 0;
  // The text and CR LF.
  virtual bool WriteLine(std::string_view text) { return Write(text) && Write("\r\n"); }
};

// Lines kept in order for one pass or more: in memory up to a limit, the rest in a temporary
// file of the user's temp folder, so that what is held never grows with the document.
class LineStore {
 public:
  explicit LineStore(size_t memoryLimit);
  ~LineStore();
  LineStore(const LineStore&) = delete;
  LineStore& operator=(const LineStore&) = delete;

  // FALSE when the line could not be kept (the temporary file failed).
  bool Add(std::string_view line);
  int64_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // Lines 0 .. InMemory() - 1 are held in memory.
  int64_t InMemory() const { return static_cast<int64_t>(ends_.size()); }
  std::string_view At(int64_t i) const {
    const size_t from = i == 0 ? 0 : ends_[static_cast<size_t>(i - 1)];
    return std::string_view(bytes_).substr(from, ends_[static_cast<size_t>(i)] - from);
  }
  void Clear();
  // The Windows error of the temporary file's first failure, 0 when none.
  unsigned long Error() const { return error_; }

  // One pass over the lines, first to last. A line given stays valid until the next one.
  class Cursor {
   public:
    explicit Cursor(LineStore& store);
    // FALSE at the end or when the temporary file could not be read (then store.Error()).
    bool Next(std::string_view& line);

   private:
    bool Fill(size_t need);
    LineStore& s_;
    int64_t at_ = 0;
    uint64_t fileAt_ = 0;  // where the buffer's bytes were read from
    size_t from_ = 0, to_ = 0;
    std::string long_;
  };

 private:
  bool Spill(std::string_view line);
  bool FlushSpill();
  bool ReadSpill(uint64_t offset, char* to, size_t size);
  size_t limit_;
  std::string bytes_;
  std::vector<size_t> ends_;
  int64_t count_ = 0;
  rt::ScopedHandle file_;  // the temporary file
  std::string name_;
  std::string out_;      // bytes gathered for the file
  uint64_t fileBytes_ = 0;  // bytes of the file in use (written or gathered)
  uint64_t flushed_ = 0;
  std::unique_ptr<char[]> in_;  // one block of the file for the passes
  unsigned long error_ = 0;
};

// Blanks, tabs and line ends only (or nothing): what the reports call an empty line.
bool IsBlankText(std::string_view s);

// The numbers of a comma list as the run time splits it with type "N": the list trimmed, an
// empty or non-numeric entry giving 0, a trailing comma adding a 0; none for a blank list.
std::vector<int64_t> NumberList(std::string_view list);

}  // namespace qx::viewer

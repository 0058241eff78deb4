#pragma once
// What the re-layout, the page file and the text printing read and write: lines of a document
// by absolute number, and bytes into a file or a port. Both report failures, so that a read or
// a write that fell short can never pass for a complete result.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx::viewer {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // Lines of the document (LenFile: at least 1 once a document is open).
  virtual int64_t Count() = 0;
  // Line n (1-based) as the view reads it: carriage returns and line feeds as blanks, form
  // feeds as blanks when asked; one blank beyond Count(). FALSE when it could not be read.
  virtual bool Read(int64_t n, std::string& line, bool formFeedAsBlank = true) = 0;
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
};

// Blanks, tabs and line ends only (or nothing): what the reports call an empty line.
bool IsBlankText(std::string_view s);

// The numbers of a comma list as the run time splits it with type "N": the list trimmed, an
// empty or non-numeric entry giving 0, a trailing comma adding a 0; none for a blank list.
std::vector<int64_t> NumberList(std::string_view list);

}  // namespace qx::viewer

#pragma once
// The page file: a plain copy of the document, line by line, for the page preview and the
// graphic printing, which read it as sheets of a fixed number of lines; and its writing from
// the open document.
#include <windows.h>

#include <cstdint>
#include <string>

#include "viewer/relayout/streams.h"

namespace qx::viewer {

// Copies the document's bytes as lines: LF, CR LF and a lone CR end a line (as the view counts
// them), a final line end adds no line, a line has no length limit. Every line is written with
// CR LF after it and with form feeds as blanks, converted from OEM to 1251 when `oem`, so the
// page file holds exactly one line for each line of the document. FALSE on a read failure or
// a short write.
bool CopyPageFile(ByteSource& in, ByteSink& out, bool oem);


// The bytes of an open file from its start to its end (the handle ends at the end).
class HandleBytes : public ByteSource {
 public:
  HandleBytes(HANDLE file, std::string name) : file_(file), name_(std::move(name)) {}
  bool Read(char* buffer, size_t size, size_t& got) override;
  bool Rewind();

 private:
  HANDLE file_;
  std::string name_;
  uint64_t at_ = 0;
};

// The page file at `pageFile` (made new) from the open document; FALSE when it could not be
// made or a read or write failed (then no page file is left).
bool WritePageFile(HANDLE document, const std::string& documentName, const std::string& pageFile,
                   bool oem);

}  // namespace qx::viewer

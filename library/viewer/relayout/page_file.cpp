/*
 * Turns a document's bytes into CR LF lines for the page file. CopyPageFile scans 1 MiB blocks,
 * carries an unfinished line and a pending CR across block ends, and batches its output.
 * HandleBytes feeds it from the handle after Rewind, and WritePageFile ties these to a NewFile.
 */
#include "viewer/relayout/page_file.h"

#include <algorithm>
#include <memory>
#include <string>

#include "rt/codepage.h"
#include "rt/seams.h"
#include "viewer/relayout/new_file.h"

namespace qx::viewer {

bool CopyPageFile(ByteSource& in, ByteSink& out, bool oem) {
  constexpr size_t kBlock = 1u << 20;
  std::unique_ptr<char[]> buf(new char[kBlock]);
  std::string line, batch;
  bool afterCr = false;  // the last byte ended a line with CR: an LF now is its pair
  auto endLine = [&] {
    for (char& c : line)
      if (c == '\f') c = ' ';
    if (oem) line = rt::FromOem(line);
    batch += line;
    batch += "\r\n";
    line.clear();
  };
  for (;;) {
    size_t got = 0;
    if (!in.Read(buf.get(), kBlock, got)) return false;
    if (got == 0) break;
    size_t start = 0;
    for (size_t i = 0; i < got; ++i) {
      const char c = buf[i];
      // An LF right after a CR, even across a block end, closes no second line.
      if (c == '\n' && afterCr) {
        afterCr = false;
        start = i + 1;
        continue;
      }
      afterCr = false;
      if (c != '\r' && c != '\n') continue;
      line.append(buf.get() + start, i - start);
      start = i + 1;
      endLine();
      afterCr = c == '\r';
    }
    // The bytes after the last line end wait in line for the next block.
    line.append(buf.get() + start, got - start);
    // Output goes in batches of half a block or more, so each Write is large.
    if (batch.size() >= kBlock / 2) {
      if (!out.Write(batch)) return false;
      batch.clear();
    }
  }
  if (!line.empty()) endLine();
  return batch.empty() || out.Write(batch);
}


// --- the page file written from an open document ---

using rt::seams::FileFault;
using rt::seams::FileOp;

bool HandleBytes::Rewind() {
  at_ = 0;
  LARGE_INTEGER zero{};
  return SetFilePointerEx(file_, zero, nullptr, FILE_BEGIN) != FALSE;
}

bool HandleBytes::Read(char* buffer, size_t size, size_t& got) {
  got = 0;
  if (unsigned long e = FileFault(FileOp::Read, name_, at_, size)) {
    SetLastError(e);
    return false;
  }
  DWORD done = 0;
  if (!ReadFile(file_, buffer, static_cast<DWORD>(std::min<size_t>(size, 1u << 30)), &done,
                nullptr))
    return GetLastError() == ERROR_HANDLE_EOF;
  got = done;
  at_ += done;
  return true;
}

bool WritePageFile(HANDLE document, const std::string& documentName, const std::string& pageFile,
                   bool oem) {
  HandleBytes in(document, documentName);
  if (!in.Rewind()) return false;
  NewFile out;
  if (out.CreateAt(pageFile) != 0) return false;
  if (!CopyPageFile(in, out, oem)) return false;
  if (out.Finish() != 0) return false;
  // Kept only after a clean Finish; any earlier return lets NewFile's destructor delete the
  // partial file.
  out.Keep();
  return true;
}

}  // namespace qx::viewer

#include "viewer/relayout/page_file.h"

#include <memory>
#include <string>

#include "rt/codepage.h"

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
    line.append(buf.get() + start, got - start);
    if (batch.size() >= kBlock / 2) {
      if (!out.Write(batch)) return false;
      batch.clear();
    }
  }
  if (!line.empty()) endLine();
  return batch.empty() || out.Write(batch);
}

}  // namespace qx::viewer

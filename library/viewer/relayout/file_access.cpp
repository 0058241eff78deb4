/*
 * Reads Windows files at an offset after asking the file-fault seam, which is consulted only when
 * one is hooked; a seam error becomes the last error before any byte is read.
 */
#include "viewer/relayout/file_access.h"

#include <algorithm>

namespace qx::viewer {

using rt::seams::FileOp;

unsigned long Fault(FileOp op, const std::string& path, uint64_t offset, uint64_t size) {
  if (!rt::seams::FileFaultHooked()) return 0;
  return rt::seams::FileFault({op, path, offset, size});
}

bool ReadAt(HANDLE h, const std::string& name, uint64_t offset, char* to, size_t size,
            size_t& got) {
  got = 0;
  if (unsigned long e = Fault(FileOp::Read, name, offset, size)) {
    SetLastError(e);
    return false;
  }
  while (got < size) {
    OVERLAPPED at{};
    const uint64_t pos = offset + got;
    at.Offset = static_cast<DWORD>(pos);
    at.OffsetHigh = static_cast<DWORD>(pos >> 32);
    // Chunks of at most 1 GiB fit a DWORD; end of file or a zero-byte read stops the loop with
    // TRUE and got short.
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - got, 1u << 30)), done = 0;
    if (!ReadFile(h, to + got, chunk, &done, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return false;
    }
    if (done == 0) break;
    got += done;
  }
  return true;
}

}  // namespace qx::viewer

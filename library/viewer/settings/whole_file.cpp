/*
 * Reads the settings file whole in blocks and replaces it whole through a temporary file written
 * in the same folder. Both paths ask FileFault before each step, and a positive answer fails that
 * step.
 */
#include "viewer/settings/whole_file.h"

#include <windows.h>

#include "rt/codepage.h"
#include "rt/files.h"
#include "rt/handles.h"
#include "rt/seams.h"
#include "rt/temp_files.h"
#include "viewer/relayout/new_file.h"
#include "viewer/relayout/work_file_sweep.h"

namespace qx::viewer {

using rt::seams::FileFault;
using rt::seams::FileOp;

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  if (FileFault(FileOp::Open, path)) return false;
  // Shared as the private-profile functions share it.
  const rt::ScopedHandle h(CreateFileW(rt::ToWide(path).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!h.Valid()) {
    const DWORD e = GetLastError();
    // A missing file or folder counts as success with empty bytes; any other open error is a
    // failure.
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
  }
  constexpr DWORD kBlock = 1u << 20;
  for (;;) {
    const size_t at = bytes.size();
    if (FileFault(FileOp::Read, path, at, kBlock)) return false;
    // The buffer grows by one block per pass and is cut back to what was read: a 2.5 MiB file
    // reads 1 MiB, 1 MiB, 0.5 MiB, then 0, which ends the loop.
    bytes.resize(at + kBlock);
    DWORD got = 0;
    if (!ReadFile(h.Get(), bytes.data() + at, kBlock, &got, nullptr)) return false;
    bytes.resize(at + got);
    if (got == 0) return true;
  }
}

bool ReplaceWholeFile(const std::string& path, const std::string& bytes) {
  // The folder keeps its separator, or is empty for a bare name: "C:\a\PRINT.INI" gives "C:\a\",
  // and "C:PRINT.INI" gives "C:".
  const size_t slash = path.find_last_of("\\/:");
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  RemoveStaleWorkFiles(folder, rt::TempKind::Settings);
  NewFile file;
  if (file.CreateIn(folder, rt::TempKind::Settings) != 0) return false;
  if (!file.Write(bytes) || file.Finish(true) != 0) return false;
  // It no longer carries the mark of a temporary file once it is put in place.
  const DWORD old = GetFileAttributesW(rt::ToWide(path).c_str());
  // Only the hidden, system and archive bits carry over from the old file; with no old file the
  // new one is normal.
  const uint32_t kept =
      old == INVALID_FILE_ATTRIBUTES ? rt::FC_NORMAL
                                     : old & (rt::FC_HIDDEN | rt::FC_SYSTEM | rt::FC_ARCHIVE);
  if (!rt::SetFAttr(file.Path(), kept) || !rt::FReplace(file.Path(), path)) return false;
  // Keep is reached only after the replace succeeded, so every earlier return leaves the temporary
  // file unkept.
  file.Keep();
  return true;
}

}  // namespace qx::viewer

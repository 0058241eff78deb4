/*
 * Opens a file for reading, keeping the handle, and later moves another file over it, first
 * clearing a read-only attribute through that handle if asked. Before each real call the FileFault
 * seam is asked, and any nonzero code it returns is used as if the call had failed. ReplaceHeld
 * reads the attributes through the held handle, then lets the handle go before MoveFileExW,
 * because the file was opened sharing only reads. If the move fails, attributes that were cleared
 * are put back.
 */
#include "rt/held_file.h"

#include <string>

#include "rt/seams.h"

namespace rt {

using seams::FileFault;
using seams::FileOp;

// Any old handle is released first, so a fault or a failed open leaves nothing held. GENERIC_READ
// is always added to the requested access. The result is 0 on success, else the seam or Win32
// error code.
unsigned long HeldFile::Hold(std::wstring_view path, uint32_t access, uint32_t flags) {
  h_.Reset();
  if (unsigned long e = FileFault(FileOp::Open, path)) return e;
  h_.Reset(CreateFileW(std::wstring(path).c_str(), GENERIC_READ | access, FILE_SHARE_READ, nullptr,
                       OPEN_EXISTING, flags, nullptr));
  return h_.Valid() ? 0 : GetLastError();
}

unsigned long ReplaceHeld(HeldFile& held, std::wstring_view from, std::wstring_view to,
                          ReadOnlyTarget readOnly) {
  const std::wstring target(to);
  FILE_BASIC_INFO b{};
  // When nothing is held, b stays zeroed, so attributes is 0 and all read-only handling is
  // skipped.
  if (held.Held() && !GetFileInformationByHandleEx(held.Get(), FileBasicInfo, &b, sizeof b))
    return GetLastError();
  const DWORD attributes = b.FileAttributes & ~FILE_ATTRIBUTE_DIRECTORY;
  bool cleared = false;
  if ((attributes & FILE_ATTRIBUTE_READONLY) && readOnly == ReadOnlyTarget::Clear) {
    FILE_BASIC_INFO c{};
    c.FileAttributes = attributes & ~FILE_ATTRIBUTE_READONLY;
    // In FILE_BASIC_INFO a zero FileAttributes means "leave unchanged", so a file whose only bit
    // was read-only gets NORMAL instead.
    if (!c.FileAttributes) c.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    unsigned long e = FileFault(FileOp::SetAttributes, target);
    if (e || !SetFileInformationByHandle(held.Get(), FileBasicInfo, &c, sizeof c))
      return e ? e : GetLastError();
    cleared = true;
  }
  held.LetGo();
  unsigned long e = FileFault(FileOp::Replace, target);
  // A read-only target that was kept (not cleared) fails with ERROR_ACCESS_DENIED without trying
  // the move.
  if (!e && (attributes & FILE_ATTRIBUTE_READONLY) && !cleared) e = ERROR_ACCESS_DENIED;
  if (!e && MoveFileExW(std::wstring(from).c_str(), target.c_str(),
                        MOVEFILE_WRITE_THROUGH | MOVEFILE_REPLACE_EXISTING))
    return 0;
  if (!e) e = GetLastError();
  // Put the original attributes back only if they were cleared here; the seam can still suppress
  // the restore.
  if (cleared && !FileFault(FileOp::SetAttributes, target))
    SetFileAttributesW(target.c_str(), attributes);
  return e;
}

}  // namespace rt

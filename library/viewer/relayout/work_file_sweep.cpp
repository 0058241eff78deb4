/*
 * Deletes the work files of one kind in a folder whose process no longer runs, and answers how
 * many went. Names matching the kind's pattern are listed; rt::IsOwnTempFile accepts a name and
 * gives its process id, and names whose process still runs are skipped.
 */
#include "viewer/relayout/work_file_sweep.h"

#include <windows.h>

#include "rt/codepage.h"
#include "rt/handles.h"
#include "rt/seams.h"
#include "rt/temp_files.h"

namespace qx::viewer {

using rt::seams::FileFault;
using rt::seams::FileOp;

int RemoveStaleWorkFiles(const std::string& folder, rt::TempKind kind) {
  if (FileFault(FileOp::List, folder)) return 0;
  const std::wstring dir = rt::ToWide(folder);
  // The test below takes only the exact names.
  const std::wstring pattern = dir + rt::TempFilePattern(kind);
  WIN32_FIND_DATAW d;
  const rt::ScopedFind find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &d,
                                             FindExSearchNameMatch, nullptr, 0));
  if (!find.Valid()) return 0;
  int removed = 0;
  do {
    uint32_t pid = 0;
    if (!rt::IsOwnTempFile(kind, d.cFileName, d.dwFileAttributes, &pid) ||
        rt::ProcessRunning(pid))
      continue;
    const std::wstring path = dir + d.cFileName;
    // A faulted or failed delete is not counted, and the sweep goes on to the next name.
    if (!FileFault(FileOp::Delete, rt::FromWide(path)) && DeleteFileW(path.c_str())) ++removed;
  } while (FindNextFileW(find.Get(), &d));
  return removed;
}

}  // namespace qx::viewer

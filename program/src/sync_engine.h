#pragma once
// Folder scans and the two-way synchronization run. No window code: a run reports to a
// SyncProgress, which the progress dialog implements.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "program_state.h"
#include "sync_alive.h"
#include "sync_progress.h"

namespace mirvalt {

// Whether two root texts name one folder, under whatever names (drive letters, links, shares).
bool SameFolder(const std::string& a, const std::string& b);

// New lists of both roots: the source root into AFOLDER/AFILE, the target root into
// AFOLDER2/AFILE2. When one root lies inside the other, under whatever name, the outer scan
// leaves it out.
void RescanRoots(GSTRU& state, const std::string& sourceRoot, const std::string& targetRoot);

// How one entry of a run went.
enum class FileOutcome {
  Copied,     // a new copy was made on the other side
  Replaced,   // an older copy on the other side was replaced
  UpToDate,   // the other side's copy is as new or newer: nothing to do
  NotOpened,  // the file could not be opened for reading: skipped
  Failed,     // the copy did not complete; the other side is as it was
  Skipped,    // cannot be synchronized here (a folder entry, a name clash, an unusable folder)
};

struct RunProblem {
  bool toTarget = true;  // the first pass (source to target) or the second
  std::string path;      // relative path (1251)
  FileOutcome outcome = FileOutcome::Failed;
  // Win32 error code. 0 only for an entry left alone on purpose: a link, which is never
  // entered, or a second spelling of a name already taken.
  unsigned long error = 0;
  bool folder = false;  // a folder that could not be made on the other side
  friend bool operator==(const RunProblem&, const RunProblem&) = default;
};

struct RunReport {
  int foldersMade = 0;
  int foldersFailed = 0;
  int copied = 0;
  int replaced = 0;
  int upToDate = 0;
  int notOpened = 0;
  int failed = 0;
  int skipped = 0;
  int leftoversRemoved = 0;  // temporary files of processes that no longer run
  std::vector<RunProblem> problems;  // every entry that ended NotOpened, Failed or Skipped,
                                     // and every folder that could not be made
  std::string sourceRoot, targetRoot;  // the roots of the run's scan
};

struct RunOptions {
  size_t blockSize = 1 << 20;  // bytes per read and write (rounded up to a multiple of 256)
  int workers = 0;             // threads that copy small files ahead; 0 chooses
};

// One synchronization over the lists of the last scan of state, on the roots of that scan.
RunReport RunSync(const GSTRU& state, SyncProgress& progress, const RunOptions& options = {});

}  // namespace mirvalt

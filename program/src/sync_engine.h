#pragma once
// Folder scans and the two-way synchronization run. No window code: a run reports to a
// SyncProgress, which the progress dialog implements.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "program_state.h"
#include "sync_progress.h"

// Lists everything below scanPath (a root text followed by "\") into AFOLDER and AFILE of
// state, appending; the folder list is in pre-order. leaveOut, when it names a folder inside
// the scanned root, is left out together with everything below it.
void DIRSCAN(GSTRU& state, const std::string& scanPath, const std::string& leaveOut = "");
// The same into AFOLDER2 and AFILE2.
void DIRSCAN2(GSTRU& state, const std::string& scanPath, const std::string& leaveOut = "");

namespace mirvalt {

// A scan or a run takes no input, but calls the hook of the innermost AliveScope a few times
// a second on the thread that started it, so that a window program can let the system see it
// alive. Copying threads never call it.
class AliveScope {
 public:
  explicit AliveScope(std::function<void()> hook);
  ~AliveScope();
  AliveScope(const AliveScope&) = delete;
  AliveScope& operator=(const AliveScope&) = delete;

 private:
  friend void Alive();
  std::function<void()> hook_;
  AliveScope* outer_;
};
// Calls the hook when it is due; otherwise costs a clock read.
void Alive();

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
  unsigned long error = 0;  // Win32 error code, 0 when none applies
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
  std::vector<RunProblem> problems;  // every entry that ended NotOpened, Failed or Skipped
};

struct RunOptions {
  size_t blockSize = 1 << 20;  // bytes per read and write (rounded up to a multiple of 256)
  int workers = 0;             // threads that copy small files ahead; 0 chooses
};

// One synchronization over the lists of the last scan of state, on the roots of that scan.
RunReport RunSync(const GSTRU& state, SyncProgress& progress, const RunOptions& options = {});

}  // namespace mirvalt

#pragma once
// One file copied safely: into a temporary file in the destination folder, which replaces the
// destination only when the copy is complete.
#include <cstdint>
#include <string>
#include <vector>

#include "rt/seams.h"
#include "sync_engine.h"

namespace mirvalt {

// Told what a copy does, in order: Started once the source is open and the temporary file
// made, then Copied after every block written, with the bytes copied so far.
class CopyListener {
 public:
  virtual ~CopyListener() = default;
  virtual void Started(int64_t size) = 0;
  virtual void Copied(int64_t done) = 0;
};

struct CopyJob {
  std::wstring source;      // full Win32 path of the file to copy
  std::wstring target;      // full Win32 path of the copy
  std::wstring targetDir;   // the copy's folder, where the temporary file goes
  bool replace = false;     // the scan found an older copy at target
  int64_t sourceWrite = 0;  // the source's last-write time in the scan
};

struct CopyResult {
  FileOutcome outcome = FileOutcome::Failed;
  unsigned long error = 0;
};

// buffer is the block buffer; its size is the block size.
CopyResult CopyOne(const CopyJob& job, std::vector<char>& buffer, CopyListener& listener);

}  // namespace mirvalt

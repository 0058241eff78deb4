#pragma once
// The settings file read whole and replaced whole, so that a save is all of it or none of it.
#include <string>

namespace qx::viewer {

// The file's bytes (path 1251); a missing file gives "". FALSE when it is there and cannot be
// read to its end.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Puts `bytes` in the file's place in one step: written beside it as a hidden temporary file of
// this process's, every write checked, on the disk, then put in place (keeping the old file's
// hidden, system and archive bits). On any failure the old file, or no file, stays as it was and
// the temporary file goes. Temporary files that processes no longer running left in that folder
// are removed first.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes);

}  // namespace qx::viewer

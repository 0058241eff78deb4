#pragma once
// How the re-layout's files reach Windows files: the file-fault seam asked before each
// operation, and reads at an offset.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "rt/seams.h"

namespace qx::viewer {

// Asks the fault seam before a file operation; 0 lets it go on.
unsigned long Fault(rt::seams::FileOp op, const std::string& path, uint64_t offset = 0,
                    uint64_t size = 0);

// Reads exactly `size` bytes at `offset` unless the file ends first; FALSE on a failure.
bool ReadAt(HANDLE h, const std::string& name, uint64_t offset, char* to, size_t size,
            size_t& got);

}  // namespace qx::viewer

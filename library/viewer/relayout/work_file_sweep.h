#pragma once
// The sweep of the re-layout's work files that processes which no longer run left behind.
#include <string>

namespace qx::viewer {

// Removes the work files in `folder` (1251, with its final separator) that re-layouts of this
// machine's processes that no longer run left there; answers how many.
int RemoveStaleWorkFiles(const std::string& folder);

}  // namespace qx::viewer

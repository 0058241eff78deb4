#pragma once
// The sweep of the viewer's work files that processes which no longer run left behind.
#include <string>

#include "rt/temp_files.h"

namespace qx::viewer {

// Removes the work files of that kind in `folder` (1251, with its final separator) that this
// machine's processes that no longer run left there; answers how many.
int RemoveStaleWorkFiles(const std::string& folder,
                         rt::TempKind kind = rt::TempKind::Relayout);

}  // namespace qx::viewer

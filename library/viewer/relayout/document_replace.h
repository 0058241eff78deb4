#pragma once
// The document replaced by its re-laid copy: only when that copy is complete, on the disk, and
// the document is still the one whose lines were read; otherwise left as it was, and why.
#include <cstdint>
#include <functional>
#include <string>

#include "viewer/docview/line_index.h"
#include "viewer/relayout/sheet_layout.h"
#include "viewer/relayout/streams.h"

namespace qx::viewer {

enum class RelayoutOutcome { Replaced, NoSheets, CannotCreate, ReadFailed, WriteFailed,
                             ReplaceFailed, Changed };

struct RelayoutRun {
  RelayoutOutcome outcome = RelayoutOutcome::NoSheets;
  unsigned long error = 0;  // the Windows error of a file failure
  int64_t sheets = 0;
};

// Re-lays the document at `document` (full path, 1251) into a new file beside it and, only
// when at least one sheet was written, every byte reached the disk and the document is still
// the file of stamp `read` (the state its lines were indexed in), puts that file in the
// document's place in one step; `release` is called just before, to close the document (a
// file that is open cannot be replaced). On every other way the document stays byte for byte
// and the new file goes. Work files left in that folder by re-layouts of processes that no
// longer run are removed first.
RelayoutRun RelayoutDocument(LineSource& in, const std::string& document, const FileStamp& read,
                             const SheetLayout& layout, const std::function<void()>& release);

// What the user is told when the document was left as it was.
std::string RelayoutMessage(RelayoutOutcome outcome);

}  // namespace qx::viewer

#pragma once
// The window-free rules of the pickers that an edit opens beside itself: where the pop-up
// goes, the day keys of a date text, and what the file and folder dialogs are asked for.
#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rt/value.h"

namespace qx::pickers {

// Top-left corner (screen pixels, top-down) of a pop-up of width x height beside an edit
// whose window rectangle is `edit` and whose own height is editHeight: below the edit, or
// above it when there is no room below, or against the desktop's bottom when there is room
// neither above nor below; left-aligned with the edit, or right-aligned when it would leave
// the desktop on the right.
POINT PopupPlace(const RECT& edit, const RECT& desktop, int width, int height, int editHeight);

// The date of a text moved by `days` and written back, both under the current date format;
// nothing when the text holds no date.
std::optional<std::string> MoveDate(const std::string& text, int days);

// What a file dialog is opened with.
struct FileRequest {
  bool save = false;
  std::string fileName;  // the proposed name: the edit's text
  std::string initialDirectory;
  std::string caption;
  std::vector<std::pair<std::string, std::string>> filters;  // {pattern, description}
};
// dialogMode 1 opens, any other value saves. A filter that is NIL gives "*.*" "All Files"; a
// text gives one filter; an array gives one filter per text element (with the description of
// the same position when the description is an array too). The initial folder applies only
// when the text is empty.
FileRequest MakeFileRequest(long dialogMode, const std::string& text, const rt::Value& filter,
                            const rt::Value& filterDescription, const std::string& initialDir,
                            const std::string& title);

// The folder a browse starts in: the text, or the root of the current drive when it is empty.
std::string FolderStart(const std::string& text, char currentDrive);

}  // namespace qx::pickers

/*
 * Window-free helpers for the pickers beside an edit: a pop-up's screen corner, a date text
 * stepped by days, the request a file dialog opens with, and where a folder browse starts. None
 * keeps state. MoveDate reads and writes its text through the run time's date conversions, so both
 * sides follow the current date format.
 */
#include "controls/pickers/pickers.h"

#include "rt/dates.h"
#include "rt/strings.h"

namespace qx::pickers {

// Example: edit {left 10, top 100, right 110, bottom 120}, editHeight 20, desktop 1024x768, pop-up
// 200x150. Then 122+150 fits below, so y = 100+2+20 = 122, and 108+200 fits, so x = 12.
POINT PopupPlace(const RECT& edit, const RECT& desktop, int width, int height, int editHeight) {
  const int top2 = edit.top - 2, bottom2 = edit.bottom + 2, right2 = edit.right - 2;
  const bool noRoomBelow = bottom2 + height > desktop.bottom;
  POINT p{};
  p.y = noRoomBelow ? edit.top - 2 - height : edit.top + 2 + editHeight;
  // With room neither above nor below, the pop-up sits against the desktop's bottom, leaving
  // editHeight+2 pixels beneath it.
  if (top2 - height < desktop.top && noRoomBelow) p.y = desktop.bottom - 2 - editHeight - height;
  p.x = right2 + width > desktop.right ? edit.right - 2 - width : edit.left + 2;
  return p;
}

std::optional<std::string> MoveDate(const std::string& text, int days) {
  const rt::Date d = rt::CToD(text);
  // A jd of 0 is how the run time marks no date, so an unreadable text gives nothing.
  if (d.jd == 0) return std::nullopt;
  const rt::Date moved = rt::AddDays(d, days);
  // A move off the calendar's ends leaves the date as it is.
  if (moved.jd == 0) return std::nullopt;
  return rt::DToC(moved);
}

namespace {

std::string TextOf(const rt::Value& v) { return v.IsString() ? v.AsString() : std::string(); }

}  // namespace

FileRequest MakeFileRequest(long dialogMode, const std::string& text, const rt::Value& filter,
                            const rt::Value& filterDescription, const std::string& initialDir,
                            const std::string& title) {
  FileRequest r;
  r.save = dialogMode != 1;
  r.fileName = text;
  if (filter.IsNil()) {
    r.filters.emplace_back("*.*", "All Files");
  } else if (filter.IsArray()) {
    const rt::Array& patterns = *filter.AsArray();
    for (size_t i = 0; i < patterns.size(); ++i) {
      std::string description;
      if (filterDescription.IsArray() && i < filterDescription.AsArray()->size())
        description = TextOf((*filterDescription.AsArray())[i]);
      // Non-text patterns are skipped while descriptions stay matched by index, so there may be
      // fewer filters than array elements.
      if (patterns[i].IsString()) r.filters.emplace_back(patterns[i].AsString(), description);
    }
  } else {
    // Any other filter gives one entry; a non-text pattern or description becomes an empty string.
    r.filters.emplace_back(TextOf(filter), TextOf(filterDescription));
  }
  // A text of blanks only counts as empty here.
  if (!initialDir.empty() && rt::AllTrim(text).empty()) r.initialDirectory = initialDir;
  r.caption = title;
  return r;
}

std::string FolderStart(const std::string& text, char currentDrive) {
  if (rt::AllTrim(text).empty()) return std::string(1, currentDrive) + ":\\";
  return text;
}

}  // namespace qx::pickers

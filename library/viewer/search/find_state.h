#pragma once
// The two buttons of the search dialog without the dialog: "НАЙТИ" finds the first line of the
// document that holds the text, once; "ДАЛЕЕ" the next one below the last hit; nothing wraps
// around.
#include <cstdint>
#include <functional>
#include <string>

namespace qx::viewer {

// What the search needs of the view.
class SearchView {
 public:
  virtual ~SearchView() = default;
  virtual int64_t Nzap() const = 0;
  virtual void SetNzap(int64_t line) = 0;
  virtual int64_t LenFile() const = 0;
  // Brings the line to the top of the view and repaints it.
  virtual void MoveToLine(int64_t line) = 0;
  // The first line from `fromLine` on that holds the search text, or 0.
  virtual int64_t Find(const std::string& text, int64_t fromLine) = 0;
};

enum class SearchResult { NotRun, Found, NotFound };

class FindState {
 public:
  // The view's top line after the last hit; 0 while nothing was found.
  int64_t nFoundTop = 0;

  // `typed`: the edit's text as it stands.
  SearchResult FindFirst(SearchView& view, const std::string& typed);
  SearchResult FindNext(SearchView& view, const std::string& typed);
};

}  // namespace qx::viewer

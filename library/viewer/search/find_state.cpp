#include "viewer/search/find_state.h"

#include "viewer/search/text_search.h"

namespace qx::viewer {

SearchResult FindState::FindFirst(SearchView& view, const std::string& typed) {
  const std::string text = SearchText(typed);
  // After a hit the button does nothing: "ДАЛЕЕ" goes on from there.
  if (text.empty() || nFoundTop != 0) return SearchResult::NotRun;
  const int64_t line = view.Find(text, 1);
  if (line == 0) return SearchResult::NotFound;  // the view stays as it was
  view.MoveToLine(line);
  nFoundTop = view.Nzap();
  return SearchResult::Found;
}

SearchResult FindState::FindNext(SearchView& view, const std::string& typed) {
  const std::string text = SearchText(typed);
  if (text.empty() || nFoundTop == 0) return SearchResult::NotRun;
  const int64_t line = nFoundTop < view.LenFile() ? view.Find(text, nFoundTop + 1) : 0;
  if (line == 0) {
    view.SetNzap(nFoundTop);
    return SearchResult::NotFound;
  }
  view.MoveToLine(line);
  nFoundTop = view.Nzap();
  return SearchResult::Found;
}

}  // namespace qx::viewer

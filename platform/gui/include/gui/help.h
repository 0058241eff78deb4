#pragma once
// The HTML help display: a help file addressed by its full path (a bare name is taken from the
// program's own folder), shown through HtmlHelpW of the system's hhctrl.ocx, loaded at run
// time by its full path.
#include <functional>
#include <string>

#include "rt/api.h"
#include "rt/seam.h"

namespace gui {

class RT_API HelpDisplay {
 public:
  explicit HelpDisplay(const std::string& fileName);
  const std::string& FilePath() const { return path_; }
  // Shows the help file; with a keyword, the topic found by that keyword.
  bool Show(const std::string& keyword = "") const;

 private:
  std::string path_;
};

// Test seam: replaces the HtmlHelpW call.
struct HelpCall {
  std::string path;     // full path of the help file (1251)
  unsigned command;     // HH_DISPLAY_TOPIC or HH_KEYWORD_LOOKUP
  std::string keyword;  // 1251
};
using HelpHook = std::function<bool(const HelpCall&)>;
namespace seams {
RT_API rt::Seam<HelpHook>& HelpSeam();
}

}  // namespace gui

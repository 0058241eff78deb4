#pragma once
// Which buttons a toolbar built from the shared command table gets, in which order, with which
// picture, image and tip: the builder's rules without the toolbar window.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/graphics.h"

namespace qx::viewer {

// One command of the table, as registered: its id, its caption and its default tip.
struct TableCommand {
  int id;
  std::string caption;
  std::string defaultTip;
};

// What a caller asks for: a command by caption, shown or not, with its own tip and picture or
// the command's defaults.
struct ButtonWish {
  std::string name;
  bool show = true;
  std::optional<std::string> tip;
  std::shared_ptr<gui::Bitmap> picture;
};

struct PlannedButton {
  int buttonId;
  int menuId;
  std::shared_ptr<gui::Bitmap> picture;
  int imageNo;     // 1-based, within the picture's strip
  int imageCount;  // 2: a strip of two pictures side by side
  std::string tip;
  size_t wish;  // the place of the wish it answers
};

// A picture wider than this is a strip of two images.
inline constexpr int kSingleImageWidth = 20;

// builtIn: the command's own picture for a name (upper-cased, blanks removed around it), or
// null. deletedShown: the run time's deleted-records setting, which picks the strip's image.
std::vector<PlannedButton> PlanToolbar(
    const std::vector<TableCommand>& table, const std::vector<ButtonWish>& wishes,
    const std::function<std::shared_ptr<gui::Bitmap>(const std::string&)>& builtIn,
    bool deletedShown);

}  // namespace qx::viewer

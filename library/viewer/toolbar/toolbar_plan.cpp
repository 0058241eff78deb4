/*
 * Walks the table in order and gives a command a planned button when it has a shown wish of the
 * same caption and a valid picture.
 */
#include "viewer/toolbar/toolbar_plan.h"

#include "rt/strings.h"

namespace qx::viewer {

std::vector<PlannedButton> PlanToolbar(
    const std::vector<TableCommand>& table, const std::vector<ButtonWish>& wishes,
    const std::function<std::shared_ptr<gui::Bitmap>(const std::string&)>& builtIn,
    bool deletedShown) {
  std::vector<PlannedButton> out;
  int n = 0;
  for (const TableCommand& c : table) {
    ++n;  // every command counts, with a button or without
    size_t k = 0;
    // Names are compared upper-cased but not trimmed: "FTOP " names no command.
    while (k < wishes.size() && !(wishes[k].show && rt::Upper(wishes[k].name) == c.caption)) ++k;
    if (k == wishes.size()) continue;
    const ButtonWish& w = wishes[k];
    std::shared_ptr<gui::Bitmap> picture = w.picture;
    if (!picture && builtIn) picture = builtIn(rt::AllTrim(rt::Upper(w.name)));
    if (!picture || !picture->IsValid()) continue;
    // Ids count every command, so the third gives 135 with or without earlier buttons.
    PlannedButton b{132 + n, c.id, picture, 1, 1, w.tip ? *w.tip : c.defaultTip, k};
    // A wide picture is a two-image strip, and the deleted setting picks the second image.
    if (picture->Size().width > kSingleImageWidth) {
      b.imageCount = 2;
      b.imageNo = deletedShown ? 2 : 1;
    }
    out.push_back(std::move(b));
  }
  return out;
}

}  // namespace qx::viewer

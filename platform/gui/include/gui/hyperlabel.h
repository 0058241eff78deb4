#pragma once
// The name and texts that belong to a window, control or menu item: the name is what calls by
// name use (a button's handler, a menu command's handler); the other texts are descriptive.
#include <string>
#include <string_view>

#include "rt/value.h"

namespace gui {

struct HyperLabel {
  rt::Symbol name;
  std::string caption;      // 1251
  std::string description;  // 1251
  std::string helpContext;  // 1251

  HyperLabel() = default;
  explicit HyperLabel(std::string_view nameText, std::string caption = {},
                      std::string description = {}, std::string helpContext = {})
      : name(nameText), caption(std::move(caption)), description(std::move(description)),
        helpContext(std::move(helpContext)) {}
};

}  // namespace gui

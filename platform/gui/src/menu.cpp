/*
 * Wraps a menu loaded from a module's resources, keeps a label per command id, and shows the menu
 * as a popup; the handle is destroyed with the object unless attached_ is set.
 */
#include "gui/menu.h"

#include "rt/codepage.h"

namespace gui {

Menu::Menu() = default;

Menu::~Menu() {
  if (h_ && !attached_) DestroyMenu(h_);
}

bool Menu::Init(HINSTANCE module, const std::string& resourceName) {
  // A second Init on a loaded menu fails and keeps the first handle.
  if (h_) return false;
  h_ = LoadMenuW(module, rt::ToWide(resourceName).c_str());
  return h_ != nullptr;
}

bool Menu::Init(HINSTANCE module, int resourceId) {
  if (h_) return false;
  h_ = LoadMenuW(module, MAKEINTRESOURCEW(resourceId));
  return h_ != nullptr;
}

void Menu::RegisterItem(int id, const HyperLabel& hl, HMENU popup, int position) {
  items_[id] = hl;
}

const HyperLabel* Menu::Item(int id) const {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : &it->second;
}

bool Menu::ShowAsPopup(HWND owner, int screenX, int screenY) const {
  if (!h_) return false;
  HMENU sub = GetSubMenu(h_, 0);
  return TrackPopupMenu(sub ? sub : h_, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenX, screenY, 0,
                        owner, nullptr) != FALSE;
}

}  // namespace gui

#pragma once
// Menus from a menu resource. Items registered with a hyperlabel send their commands to the
// owner window's method of the hyperlabel's name (else to its MenuCommand event).
#include <windows.h>

#include <map>
#include <string>

#include "gui/hyperlabel.h"
#include "rt/api.h"
#include "rt/value.h"

namespace gui {

class RT_API Menu : public rt::Object {
 public:
  Menu();
  ~Menu() override;
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  const char* ClassName() const override { return "MENU"; }

  // Loads the named menu resource of `module`.
  bool Init(HINSTANCE module, const std::string& resourceName);
  bool Init(HINSTANCE module, int resourceId);
  HMENU Handle() const { return h_; }

  // popup/position name a pop-up entry (which has no command id of its own).
  void RegisterItem(int id, const HyperLabel& hl, HMENU popup = nullptr, int position = -1);
  const HyperLabel* Item(int id) const;

  // Shows pop-up 0 of the menu at a screen position; its commands go to `owner` as WM_COMMAND.
  bool ShowAsPopup(HWND owner, int screenX, int screenY) const;

  // A window that shows the menu takes over its handle until it lets it go again.
  void Attached(bool on) { attached_ = on; }

 private:
  HMENU h_ = nullptr;
  bool attached_ = false;
  std::map<int, HyperLabel> items_;
};

}  // namespace gui

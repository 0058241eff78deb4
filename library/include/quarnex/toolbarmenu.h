#pragma once
// The shared table of toolbar commands (menu "TBMMENU" of this library, ids 27913 to 27945)
// and the builder that turns a caller's short list of wanted buttons into a toolbar whose
// buttons send those commands, with the commands' own pictures and tips unless the caller
// gives others. Buttons always come in the order of the table.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/menu.h"
#include "gui/toolbar.h"
#include "gui/window.h"
#include "quarnex/api.h"

// The command table as a menu: the pop-up "T" (27912, hyperlabel "_T") and its 33 items, each
// registered with a hyperlabel "T_" + caption whose help context holds the default tip.
class QX_API TBMMenu : public gui::Menu {
 public:
  struct RegisteredItem {
    int id;
    gui::HyperLabel label;
  };
  TBMMenu();
  ~TBMMenu() override;
  const char* ClassName() const override { return "TBMMENU"; }
  // Loads the table from this library and registers its items.
  bool Init();
  // The registered items in registration order, the pop-up first.
  const std::vector<RegisteredItem>& AITEM() const { return items_; }

 private:
  std::vector<RegisteredItem> items_;
};

// A toolbar that can insert a button by image index and switch the two-image button of
// "Удаленные Вкл/Выкл".
class QX_API TBMToolBar : public gui::ToolBar {
 public:
  TBMToolBar();
  ~TBMToolBar() override;
  const char* ClassName() const override { return "TBMTOOLBAR"; }

  // Inserts before the 1-based position (-1: at the end) of the named toolbar a button that
  // shows image `buttonId` of the toolbar's list and sends `menuItemId`; button id 0 inserts
  // a separator. state and style are the toolbar's TBSTATE_ and BTNS_ bits. FALSE when the
  // named toolbar does not exist or refuses the button. A toolbar without its window yet
  // keeps the insertion ("INSERTITEM" in aUpdatesRead), answers TRUE and makes it when it
  // gets its window.
  bool InsertItem(int buttonId, int menuItemId, int position = -1, int state = TBSTATE_ENABLED,
                  int style = BTNS_BUTTON, const std::string& toolbar = "MAINTOOLBAR");
  // Sets the deleted-records setting and shows the matching image of the button of 27922.
  void SetDeleted(bool on);

  const std::vector<TipRecord>& aTipsTextRead() const { return TipsText(); }
  // The insertions kept while the toolbar has no window.
  const std::vector<Update>& aUpdatesRead() const { return Updates(); }
  const std::vector<std::shared_ptr<gui::Bitmap>>& aExtraBitMapsRead() const {
    return ExtraBitmaps();
  }

  // The builder tells which image of the list begins the strip of the 27922 button.
  void SetDeletedStrip(int firstImage) { deletedStrip_ = firstImage; }

 protected:
  void ApplyUpdate(const Update& u) override;

 private:
  int deletedStrip_ = -1;
};

// One wanted button: a command caption of the table (compared upper-cased), shown or not, its
// tip (none: the command's default) and picture (none: the command's own picture).
struct QX_API TBButton {
  std::string name;
  bool show = true;
  std::optional<std::string> tip;
  std::shared_ptr<gui::Bitmap> picture;
};

class QX_API TBToolBarMenu {
 public:
  // Builds the table and a toolbar of icon-only buttons for `owner`. ids is as long as
  // buttons; entry k gets the command id of buttons[k] when that one got a button, and keeps
  // its value otherwise. The caller then gives Toolbar() to its window.
  TBToolBarMenu(gui::Window* owner, const std::vector<TBButton>& buttons, std::vector<int>& ids);
  ~TBToolBarMenu();
  TBToolBarMenu(const TBToolBarMenu&) = delete;
  TBToolBarMenu& operator=(const TBToolBarMenu&) = delete;

  void InitToolbar(const TBMMenu& menu, const std::vector<TBButton>& buttons,
                   std::vector<int>& ids);
  const std::shared_ptr<TBMToolBar>& Toolbar() const { return oTBMToolBar; }
  void Toolbar(std::shared_ptr<TBMToolBar> toolbar) { oTBMToolBar = std::move(toolbar); }

 private:
  std::shared_ptr<TBMMenu> oTBMMenu;
  std::shared_ptr<TBMToolBar> oTBMToolBar;
};

// The built-in picture of a command by its picture class name ("FTOP", ...), loaded with the
// options 0x1020; null for a name without one.
QX_API std::shared_ptr<gui::Bitmap> TBBuiltInPicture(const std::string& className);

#pragma once
// The toolbar along the top of a window: buttons that send menu commands (the owner's
// MenuCommand or the method named by its menu item), each with its own picture, tooltips, and
// bands that hold other controls beside the buttons.
//
// Pictures of any size share one image list of fixed cells: each picture is centred in its
// cell (and clipped when larger), and a strip of two pictures takes two cells.
#include <windows.h>
#include <commctrl.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gui/controls.h"
#include "gui/graphics.h"

namespace gui {

// Button styles: the caption alone, the picture alone (buttons get no caption), both.
enum ToolBarButtonStyle { ToolBarTextOnly = 1, ToolBarIconOnly = 2, ToolBarTextAndIcon = 3 };

class RT_API ToolBar : public Control {
 public:
  ToolBar();
  ~ToolBar() override;
  const char* ClassName() const override { return "TOOLBAR"; }

  // Makes the toolbar at the top of the owner's client area.
  bool Init(Window* owner, int id = 0);

  static constexpr int kCell = 20;  // pixels of one image cell, both ways

  int ButtonStyle() const { return buttonStyle_; }
  void SetButtonStyle(int style) { buttonStyle_ = style; }

  // A button that sends command `menuId`: image `imageNo` (1-based) of a strip of
  // `imageCount` equal pictures. buttonId 0 appends a separator. Answers FALSE when the
  // toolbar refuses the button.
  bool AppendItem(int buttonId, int menuId, const std::shared_ptr<Bitmap>& bitmap = nullptr,
                  int imageNo = 1, const std::string& caption = "", int imageCount = 1);
  // Inserts before the 1-based `position`; -1 appends.
  bool InsertItem(int buttonId, int menuId, const std::shared_ptr<Bitmap>& bitmap, int imageNo,
                  int imageCount, int position);
  // The tooltip of the button of `menuId`.
  void AddTipText(int buttonId, int menuId, const std::string& tip);
  bool DeleteItem(int menuId);
  void EnableItem(int menuId);
  void DisableItem(int menuId);
  bool IsItemEnabled(int menuId) const;
  int ItemCount() const;
  // The image (0-based in the toolbar's list) that the button of `menuId` shows; -1 without it.
  int ItemImage(int menuId) const;

  // A band beside the buttons that holds `control` (which moves into the band), at least
  // minSize large, with a text before it. The buttons are the band MAINTOOLBAR.
  bool AddBand(rt::Symbol name, const std::shared_ptr<Window>& control, Dimension minSize = {30, 20},
               const std::string& text = "");
  // Registers command `menuId` as belonging to a band: enabling and disabling the item then
  // enables and disables the band's control.
  bool AppendSubItem(rt::Symbol band, int menuId);
  // The window of a band: MAINTOOLBAR the buttons; null when there is no such band.
  HWND ToolBarHandle(rt::Symbol name) const;

  struct TipRecord {
    int buttonId;
    int menuId;
    std::string tip;
  };
  // One record per tooltip added, in button order.
  const std::vector<TipRecord>& TipsText() const { return tips_; }
  std::string TipText(int menuId) const;
  // The pictures the buttons were made from (kept while the toolbar lives).
  const std::vector<std::shared_ptr<Bitmap>>& ExtraBitmaps() const { return bitmaps_; }

  // A change asked of the toolbar before it had its window, kept until it gets one (Init) and
  // then made, in the order asked.
  struct Update {
    std::string kind;  // "INSERTITEM"
    int buttonId = 0;
    int menuId = 0;
    int position = -1;
    int state = TBSTATE_ENABLED;
    int style = BTNS_BUTTON;
    std::string toolbar;
  };
  const std::vector<Update>& Updates() const { return updates_; }

  // Lays the toolbar (with its bands) along the top of the owner's client area.
  void Arrange();
  // The height it takes there; 0 when hidden.
  int Height() const;

  long Dispatch(Event& e) override;

 protected:
  void DeferUpdate(Update u) { updates_.push_back(std::move(u)); }
  // Makes one kept change once the window exists; the base toolbar keeps none of its own.
  virtual void ApplyUpdate(const Update& u) {}
  const wchar_t* WindowClass() const override { return TOOLBARCLASSNAMEW; }
  HWND ParentFor(Window& owner) const override { return owner.Handle(); }
  bool OwnerCommand(Window& owner, Event& e) override;
  void Detached() override;

 private:
  int AddImages(const Bitmap& bitmap, int imageCount);
  // A button's description with its images added; false when they cannot be.
  bool MakeButton(TBBUTTON& b, int buttonId, int menuId, const std::shared_ptr<Bitmap>& bitmap,
                  int imageNo, int imageCount);
  int IndexOf(int menuId) const;
  bool MakeBar();

  int buttonStyle_ = ToolBarIconOnly;
  HIMAGELIST images_ = nullptr;
  std::vector<TipRecord> tips_;
  std::vector<Update> updates_;
  std::vector<std::shared_ptr<Bitmap>> bitmaps_;
  // The toolbar keeps pointers to button texts: a deque never moves its elements.
  std::deque<std::wstring> captions_;
  std::wstring tipBuffer_;
  struct Band {
    rt::Symbol name;
    std::weak_ptr<Window> control;
    std::vector<int> subItems;
  };
  std::vector<Band> bands_;
  std::shared_ptr<Window> bar_;  // the rebar that holds the bands, once there are bands
  HWND ownerHandle_ = nullptr;
};

}  // namespace gui

#pragma once
// The combo box: a list of texts, with an edit field for the drop-down kinds. Texts are
// Windows-1251 bytes.
#include <string>
#include <vector>

#include "gui/controls.h"

namespace gui {

class RT_API ComboBox : public Control {
 public:
  const char* ClassName() const override { return "COMBOBOX"; }
  using Control::Init;

  // Answers the item's place (0-based; sorted lists put it in order), -1 on failure.
  int AddItem(const std::string& text);
  void FillUsing(const std::vector<std::string>& texts);
  void Clear();
  int ItemCount() const;
  std::string Item(int index) const;

  // Selects the item whose whole text equals `text` (letter case ignored, as the list does);
  // answers FALSE, and leaves the selection, when there is none.
  bool SelectItem(const std::string& text);
  // The selected item's place, -1 when none.
  int CurrentItemNo() const;
  // The selected item's text; "" when none.
  std::string CurrentItem() const;
  // What the edit field shows (typed or selected).
  std::string CurrentText() const { return Caption(); }

 protected:
  const wchar_t* WindowClass() const override { return L"COMBOBOX"; }
  DWORD KindStyle() const override {
    return CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
  }
};

}  // namespace gui

#pragma once
// A tree view whose items carry a key (a symbol) and a value (the label). Items are added
// under the item of a key, deleted by key and found at a point.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/controls.h"

namespace gui {

class RT_API TreeViewItem : public rt::Object {
 public:
  TreeViewItem() = default;
  TreeViewItem(rt::Symbol key, std::string value) : key_(key), value_(std::move(value)) {}
  const char* ClassName() const override { return "TREEVIEWITEM"; }
  rt::Symbol Key() const { return key_; }
  const std::string& Value() const { return value_; }  // the label (1251)
  HTREEITEM Handle() const { return h_; }

 private:
  friend class TreeView;
  rt::Symbol key_;
  std::string value_;
  HTREEITEM h_ = nullptr;
};

class RT_API TreeView : public Control {
 public:
  TreeView();
  ~TreeView() override;
  const char* ClassName() const override { return "TREEVIEW"; }
  using Control::Init;

  // Adds the item at the end of the children of the item with key `parent` (the null symbol:
  // at the root). FALSE when no item has that key, or the item is in a tree already.
  bool AddItem(rt::Symbol parent, const std::shared_ptr<TreeViewItem>& item);
  // Deletes the first item with that key, and everything below it.
  bool DeleteItem(rt::Symbol key);
  std::shared_ptr<TreeViewItem> GetItem(rt::Symbol key) const;
  // The item at a point of the client area (Y upwards), or null.
  std::shared_ptr<TreeViewItem> GetItemAtPosition(Point p) const;
  std::shared_ptr<TreeViewItem> ItemOf(HTREEITEM h) const;
  // The items directly below the item of `parent` (the null symbol: the root items), in order.
  std::vector<std::shared_ptr<TreeViewItem>> Children(rt::Symbol parent) const;
  size_t ItemCount() const { return items_.size(); }

  long Dispatch(Event& e) override;

 protected:
  const wchar_t* WindowClass() const override { return WC_TREEVIEWW; }
  DWORD KindStyle() const override {
    return WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
  }
  bool OwnerNotify(Window& owner, Event& e, LRESULT& result) override;
  void Detached() override;

 private:
  HTREEITEM FindHandle(rt::Symbol key) const;
  void Forget(TreeViewItem* item);
  std::unordered_map<TreeViewItem*, std::shared_ptr<TreeViewItem>> items_;
  std::unordered_multimap<rt::Symbol, TreeViewItem*> byKey_;
};

}  // namespace gui

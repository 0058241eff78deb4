/*
 * Mirrors a tree-view control's items with TreeViewItem objects. items_ owns each item through a
 * shared_ptr keyed by its address, byKey_ finds an item by its key, and each control item's lParam
 * holds that address. ItemOf maps an lParam back through items_, so an address no longer there
 * gives null instead of a freed object. An item belongs to one tree at a time, marked by its h_,
 * which Forget and Detached clear.
 */
#include "gui/treeview.h"

#include "rt/codepage.h"

namespace gui {

TreeView::TreeView() = default;
TreeView::~TreeView() = default;

// Null when no item with this key was added or it has been forgotten.
HTREEITEM TreeView::FindHandle(rt::Symbol key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : it->second->h_;
}

bool TreeView::AddItem(rt::Symbol parent, const std::shared_ptr<TreeViewItem>& item) {
  // An item that already has a handle is in a tree and is refused. A parent key must name an item
  // already added; a null key puts the item at the root.
  if (!Handle() || !item || item->h_) return false;
  HTREEITEM hp = TVI_ROOT;
  if (!parent.IsNull()) {
    hp = FindHandle(parent);
    if (!hp) return false;
  }
  std::wstring text = rt::ToWide(item->value_);
  TVINSERTSTRUCTW is{};
  is.hParent = hp;
  is.hInsertAfter = TVI_LAST;
  is.item.mask = TVIF_TEXT | TVIF_PARAM;
  is.item.pszText = text.data();
  is.item.lParam = reinterpret_cast<LPARAM>(item.get());
  auto h = reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&is)));
  if (!h) return false;
  item->h_ = h;
  items_[item.get()] = item;
  // An item without a key can be reached only from its control handle, not through GetItem or as a
  // parent.
  if (!item->key_.IsNull()) byKey_.emplace(item->key_, item.get());
  return true;
}

void TreeView::Forget(TreeViewItem* item) {
  // Only this item's entry is removed, even when other items share its key.
  auto range = byKey_.equal_range(item->key_);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == item) {
      byKey_.erase(it);
      break;
    }
  }
  item->h_ = nullptr;
  items_.erase(item);
}

bool TreeView::DeleteItem(rt::Symbol key) {
  HTREEITEM h = key.IsNull() ? nullptr : FindHandle(key);
  if (!h) return false;
  // Forget the item and everything below it, then let the control delete them.
  std::vector<HTREEITEM> stack{h};
  std::vector<TreeViewItem*> gone;
  while (!stack.empty()) {
    HTREEITEM cur = stack.back();
    stack.pop_back();
    // The subtree is walked depth first; handles whose lParam is not in items_ are skipped.
    if (auto item = ItemOf(cur)) gone.push_back(item.get());
    for (auto c = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_CHILD,
                                                   reinterpret_cast<LPARAM>(cur)));
         c; c = reinterpret_cast<HTREEITEM>(
                Send(TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(c))))
      stack.push_back(c);
  }
  // Keep the objects alive until the control has let go of them.
  std::vector<std::shared_ptr<TreeViewItem>> keep;
  for (TreeViewItem* t : gone) {
    keep.push_back(items_[t]);
    Forget(t);
  }
  // Deleting the top handle removes its whole subtree from the control; keep releases the objects
  // when the function returns.
  Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(h));
  return true;
}

std::shared_ptr<TreeViewItem> TreeView::GetItem(rt::Symbol key) const {
  auto it = byKey_.find(key);
  if (it == byKey_.end()) return nullptr;
  auto f = items_.find(it->second);
  return f == items_.end() ? nullptr : f->second;
}

std::shared_ptr<TreeViewItem> TreeView::ItemOf(HTREEITEM h) const {
  if (!h || !Handle()) return nullptr;
  TVITEMW it{};
  it.mask = TVIF_PARAM | TVIF_HANDLE;
  it.hItem = h;
  if (!Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it))) return nullptr;
  auto f = items_.find(reinterpret_cast<TreeViewItem*>(it.lParam));
  return f == items_.end() ? nullptr : f->second;
}

std::shared_ptr<TreeViewItem> TreeView::GetItemAtPosition(Point p) const {
  if (!Handle()) return nullptr;
  RECT rc{};
  GetClientRect(Handle(), &rc);
  TVHITTESTINFO hit{};
  // Points count up from the bottom of the client area: with a client 200 high, p.y 30 is tested
  // at y 170.
  hit.pt = {p.x, rc.bottom - p.y};
  auto h = reinterpret_cast<HTREEITEM>(Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // Only hits on an item itself, its button, its indent or the space to its right count.
  if (!h || !(hit.flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT |
                           TVHT_ONITEMRIGHT)))
    return nullptr;
  return ItemOf(h);
}

std::vector<std::shared_ptr<TreeViewItem>> TreeView::Children(rt::Symbol parent) const {
  std::vector<std::shared_ptr<TreeViewItem>> out;
  if (!Handle()) return out;
  HTREEITEM first;
  // A null parent lists the top-level items.
  if (parent.IsNull()) {
    first = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_ROOT, 0));
  } else {
    HTREEITEM hp = FindHandle(parent);
    if (!hp) return out;
    first = reinterpret_cast<HTREEITEM>(
        Send(TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(hp)));
  }
  for (HTREEITEM c = first; c; c = reinterpret_cast<HTREEITEM>(Send(
                                   TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(c)))) {
    if (auto item = ItemOf(c)) out.push_back(item);
  }
  return out;
}

bool TreeView::OwnerNotify(Window& owner, Event& e, LRESULT& result) {
  auto* nm = reinterpret_cast<NMTREEVIEWW*>(e.lParam);
  // Any other notification code returns false and stays unhandled.
  if (nm->hdr.code == TVN_ITEMEXPANDINGW) {
    bool expand = (nm->action & TVE_EXPAND) != 0;
    TreeViewExpandingEvent ev(e.hWnd, e.message, e.wParam, e.lParam,
                              std::static_pointer_cast<Control>(shared_from_this()),
                              ItemOf(nm->itemNew.hItem), expand);
    owner.TreeViewItemExpanding(ev);
    result = ev.handled ? ev.result : FALSE;  // FALSE lets the item expand or collapse
    return true;
  }
  return false;
}

long TreeView::Dispatch(Event& e) {
  // Button presses go to the owner first; one the owner handles never reaches the control.
  if (e.message == WM_LBUTTONDOWN || e.message == WM_RBUTTONDOWN) {
    if (auto owner = Owner()) {
      TreeViewMouseEvent ev(e.hWnd, e.message, e.wParam, e.lParam,
                            std::static_pointer_cast<Control>(shared_from_this()));
      owner->TreeViewMouseButtonDown(ev);
      if (ev.handled) {
        SetEventReturnValue(ev.result);
        return 1;
      }
    }
  }
  return Control::Dispatch(e);
}

void TreeView::Detached() {
  // The window is gone, so clearing h_ lets each item be added to a tree again, and this tree
  // drops its references.
  for (auto& [p, item] : items_) item->h_ = nullptr;
  items_.clear();
  byKey_.clear();
}

}  // namespace gui

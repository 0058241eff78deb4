/*
 * Browse support backed by a Win32 list view. ListViewBrowse adds columns, reports them in screen
 * order, and can force the header height. It does this by subclassing the header window and
 * rewriting its HDM_LAYOUT answer. Columns are handed out as ListViewColumn objects that hold only
 * a weak pointer and an index, so each call queries the live control and does nothing once it is
 * gone. SetCaptionHeight, AddColumn and SetFont resize the control briefly so that it lays the
 * header out again with the forced height.
 */
#include "quarnex/browse.h"

#include <algorithm>

#include "rt/codepage.h"

BrowseColumn::~BrowseColumn() = default;
BrowseControl::~BrowseControl() = default;

namespace {

// A column of a list view, by its index among the list view's columns (not its place on the
// screen). It does nothing once the list view is gone.
class ListViewColumn : public BrowseColumn {
 public:
  ListViewColumn(std::weak_ptr<gui::Window> view, int index)
      : view_(std::move(view)), index_(index) {}

  std::string Caption() const override {
    HWND h = Handle();
    if (!h) return {};
    // Captions longer than 1023 characters come back cut to the buffer.
    wchar_t text[1024] = L"";
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT;
    c.pszText = text;
    c.cchTextMax = static_cast<int>(std::size(text));
    if (!SendMessageW(h, LVM_GETCOLUMNW, static_cast<WPARAM>(index_), reinterpret_cast<LPARAM>(&c)))
      return {};
    return rt::FromWide(c.pszText ? c.pszText : L"");
  }

  int Width() const override {
    HWND h = Handle();
    return h ? static_cast<int>(SendMessageW(h, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index_), 0))
             : 0;
  }

  void SetWidth(int width) override {
    HWND h = Handle();
    if (!h) return;
    // The message takes 16 bits, and -1 and -2 would ask for automatic widths.
    width = std::clamp(width, 0, 0x7FFF);
    SendMessageW(h, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index_), MAKELPARAM(width, 0));
  }

 private:
  // Null once the view is released or no longer valid.
  HWND Handle() const {
    auto v = view_.lock();
    return v && v->IsValid() ? v->Handle() : nullptr;
  }
  std::weak_ptr<gui::Window> view_;
  int index_;
};

}  // namespace

ListViewBrowse::ListViewBrowse() = default;
ListViewBrowse::~ListViewBrowse() = default;

HWND ListViewBrowse::Header() const {
  return Handle() ? reinterpret_cast<HWND>(Send(LVM_GETHEADER)) : nullptr;
}

void ListViewBrowse::Bound() { HookHeader(); }

void ListViewBrowse::HookHeader() {
  HWND header = Header();
  // hookedHeader_ stops the same header from being subclassed twice. The subclass carries this
  // object's pointer as data for HeaderProc.
  if (!header || header == hookedHeader_) return;
  if (SetWindowSubclass(header, HeaderProc, 1, reinterpret_cast<DWORD_PTR>(this)))
    hookedHeader_ = header;
}

LRESULT CALLBACK ListViewBrowse::HeaderProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR id, DWORD_PTR data) {
  if (message == HDM_LAYOUT) {
    // The default layout runs first, then only its height is replaced. With the header at y 0 and
    // captionHeight_ 40, the header is 40 high and the rows start at 40. A hidden header or a
    // failed default is left alone.
    LRESULT r = DefSubclassProc(h, message, wParam, lParam);
    auto* self = reinterpret_cast<ListViewBrowse*>(data);
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    // The list view places the header and its rows from this answer.
    if (r && self->captionHeight_ > 0 && layout && layout->prc && layout->pwpos &&
        !(layout->pwpos->flags & SWP_HIDEWINDOW)) {
      layout->pwpos->cy = self->captionHeight_;
      layout->prc->top = layout->pwpos->y + self->captionHeight_;
    }
    return r;
  }
  if (message == WM_NCDESTROY) {
    auto* self = reinterpret_cast<ListViewBrowse*>(data);
    // Clearing the record lets HookHeader subclass a header created later.
    if (self->hookedHeader_ == h) self->hookedHeader_ = nullptr;
    RemoveWindowSubclass(h, HeaderProc, id);
  }
  return DefSubclassProc(h, message, wParam, lParam);
}

void ListViewBrowse::Relayout() {
  HWND h = Handle();
  RECT r{};
  if (!h || !GetWindowRect(h, &r)) return;
  // A list view lays its header out again when its size changes: change it and give it back.
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(h, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + 1, flags);
  SetWindowPos(h, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, flags);
  InvalidateRect(h, nullptr, TRUE);
}

int ListViewBrowse::AddColumn(const std::string& caption, int width) {
  if (!Handle()) return -1;
  std::wstring text = rt::ToWide(caption);
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  c.pszText = text.data();
  // A negative width becomes 0. The column goes after the existing ones, and its subitem equals
  // that count.
  c.cx = std::max(width, 0);
  int at = ColumnOpenCount();
  c.iSubItem = at;
  // -1 when the insert fails. HookHeader does nothing if the header is already hooked.
  int index = static_cast<int>(
      Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&c)));
  HookHeader();
  if (index >= 0 && captionHeight_ > 0) Relayout();
  return index;
}

int ListViewBrowse::CaptionHeight() const {
  HWND header = Header();
  RECT r{};
  // Measured from the header window, so this is the height actually shown, not captionHeight_; it
  // is 0 without a header.
  if (!header || !GetWindowRect(header, &r)) return 0;
  return r.bottom - r.top;
}

int ListViewBrowse::ColumnOpenCount() const {
  HWND header = Header();
  if (!header) return 0;
  return std::max(0, static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)));
}

std::vector<std::shared_ptr<BrowseColumn>> ListViewBrowse::ColumnOpenList() const {
  std::vector<std::shared_ptr<BrowseColumn>> out;
  int n = ColumnOpenCount();
  if (n == 0) return out;
  std::vector<int> order(static_cast<size_t>(n));
  // The array maps screen position to column index. If the message fails, creation order is used.
  if (!Send(LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(n),
            reinterpret_cast<LPARAM>(order.data()))) {
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  }
  // A weak pointer, so the handed-out columns never keep the control alive.
  std::weak_ptr<gui::Window> self = std::const_pointer_cast<gui::Window>(weak_from_this().lock());
  for (int index : order) out.push_back(std::make_shared<ListViewColumn>(self, index));
  return out;
}

void ListViewBrowse::SetFont(std::shared_ptr<gui::Font> font) {
  gui::Window::SetFont(std::move(font));
  // A new font may change the header's own height, so a forced height is applied again.
  if (captionHeight_ > 0) Relayout();
}

void ListViewBrowse::SetCaptionHeight(int height) {
  // Negative values become 0, which turns the override off in HeaderProc. Relayout still runs so
  // the header returns to its own height.
  captionHeight_ = std::max(height, 0);
  HookHeader();
  Relayout();
}

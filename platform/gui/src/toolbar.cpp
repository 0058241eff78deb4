/*
 * Wraps a toolbar common control whose buttons carry menu ids as their commands, so a click goes
 * down the owner's menu-command path. Button images are cut from a strip bitmap into square kCell
 * cells of an image list that the object owns and frees in Detached or the destructor. Updates
 * asked for before the window exists wait in updates_ until Init. The first AddBand moves the
 * toolbar into a rebar as its first band, beside bands that hold other controls. Menu ids tied to
 * such a band also enable and disable its control, and tooltip text is kept per menu id and handed
 * out on TTN_GETDISPINFOW.
 */
#include "gui/toolbar.h"

#include <algorithm>

#include "gui/canvas.h"
#include "relay.h"
#include "rt/codepage.h"

namespace gui {
namespace {

// The name that ToolBarHandle maps to the toolbar's own window rather than to a band.
const rt::Symbol& MainToolBar() {
  static const rt::Symbol s("MAINTOOLBAR");
  return s;
}

}  // namespace

ToolBar::ToolBar() = default;
ToolBar::~ToolBar() {
  if (images_) ImageList_Destroy(images_);
}

bool ToolBar::Init(Window* owner, int id) {
  if (!owner || !owner->Handle()) return false;
  ownerHandle_ = owner->Handle();
  DWORD style = TBSTYLE_TOOLTIPS | TBSTYLE_FLAT | CCS_TOP | WS_CLIPSIBLINGS;
  if (!Control::Init(owner, id, {0, 0}, {0, 0}, style)) return false;
  // The control needs the TBBUTTON size before any button is added.
  Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  // The list starts with room for 8 images and grows by 8; ILC_MASK is what lets AddImages give
  // each image a transparent background.
  images_ = ImageList_Create(kCell, kCell, ILC_COLOR24 | ILC_MASK, 8, 8);
  Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(kCell, kCell));
  Send(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
  // What was asked before the window existed is done now, once.
  std::vector<Update> kept = std::move(updates_);
  // A moved-from vector has no guaranteed contents, so it is emptied before any new update is kept
  // in it.
  updates_.clear();
  for (const Update& u : kept) ApplyUpdate(u);
  Arrange();
  return true;
}

void ToolBar::Detached() {
  // The window no longer uses the list.
  if (images_) ImageList_Destroy(images_);
  images_ = nullptr;
}

int ToolBar::AddImages(const Bitmap& bitmap, int imageCount) {
  Dimension size = bitmap.Size();
  // Each image is one equal-width slice of the bitmap, so a bitmap narrower than the image count
  // would give slices of zero width. Otherwise the result is what ImageList_AddMasked returns: the
  // index of the first new image, or -1.
  if (!images_ || !bitmap.IsValid() || imageCount < 1 || size.width < imageCount) return -1;
  int w = size.width / imageCount, h = size.height;
  Bitmap cells(Dimension{kCell * imageCount, kCell});
  COLORREF key;
  {
    MemoryCanvas src(nullptr, bitmap);
    MemoryCanvas dst(nullptr, cells);
    // The picture's corner pixel is its background: it becomes the mask.
    key = GetPixel(src.Handle(), 0, 0);
    // Filling every cell with the key colour first makes the margins around a small slice
    // transparent too.
    dst.FillRect(RECT{0, 0, kCell * imageCount, kCell}, Brush(Color::FromValue(key)));
    // A slice larger than a cell is cropped around its centre, and a smaller one is centred. For
    // example, a 48×16 strip with 3 images gives 16×16 slices, each copied (kCell − 16)/2 in from
    // its cell's left and top when kCell exceeds 16.
    int cw = std::min(w, kCell), ch = std::min(h, kCell);
    for (int i = 0; i < imageCount; ++i)
      dst.BitBlt(i * kCell + (kCell - cw) / 2, (kCell - ch) / 2, cw, ch, src,
                 i * w + (w - cw) / 2, (h - ch) / 2, SRCCOPY);
  }
  // The cells are out of their memory context before the list copies them.
  return ImageList_AddMasked(images_, cells.Handle(), key);
}

bool ToolBar::MakeButton(TBBUTTON& b, int buttonId, int menuId,
                         const std::shared_ptr<Bitmap>& bitmap, int imageNo, int imageCount) {
  // Button id 0 makes a separator with no image; iString -1 means no caption.
  b = TBBUTTON{};
  b.iString = -1;
  if (buttonId == 0) {
    b.fsStyle = BTNS_SEP;
    return true;
  }
  int first = -1;
  if (bitmap) {
    first = AddImages(*bitmap, imageCount);
    if (first < 0) return false;
    // The toolbar keeps a reference to each bitmap it took images from.
    bitmaps_.push_back(bitmap);
  }
  // imageNo counts from 1 and is clamped to the image count. With the first image at index 5 and
  // imageCount 4, imageNo 3 picks 7, while 0 picks 5 and 9 picks 8.
  b.iBitmap = first < 0 ? I_IMAGENONE : first + std::clamp(imageNo, 1, imageCount) - 1;
  b.idCommand = menuId;
  b.fsState = TBSTATE_ENABLED;
  b.fsStyle = BTNS_BUTTON;
  // idCommand carries the menu id that commands, tips and lookups are keyed by; the button id goes
  // in dwData.
  b.dwData = static_cast<DWORD_PTR>(buttonId);
  return true;
}

bool ToolBar::AppendItem(int buttonId, int menuId, const std::shared_ptr<Bitmap>& bitmap,
                         int imageNo, const std::string& caption, int imageCount) {
  if (!Handle()) return false;
  TBBUTTON b;
  if (!MakeButton(b, buttonId, menuId, bitmap, imageNo, imageCount)) return false;
  // Separators and icon-only toolbars take no caption.
  if (buttonId != 0 && buttonStyle_ != ToolBarIconOnly && !caption.empty()) {
    captions_.push_back(rt::ToWide(caption));
    b.iString = reinterpret_cast<INT_PTR>(captions_.back().c_str());
  }
  bool ok = Send(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b)) != 0;
  if (ok) Arrange();
  return ok;
}

bool ToolBar::InsertItem(int buttonId, int menuId, const std::shared_ptr<Bitmap>& bitmap,
                         int imageNo, int imageCount, int position) {
  if (!Handle()) return false;
  TBBUTTON b;
  if (!MakeButton(b, buttonId, menuId, bitmap, imageNo, imageCount)) return false;
  // Only -1 appends: any other negative index is refused by the toolbar.
  WPARAM index = position >= 1 ? static_cast<WPARAM>(position - 1) : static_cast<WPARAM>(-1);
  if (position >= 1 && position > ItemCount()) index = static_cast<WPARAM>(-1);
  bool ok = Send(TB_INSERTBUTTONW, index, reinterpret_cast<LPARAM>(&b)) != 0;
  if (ok) Arrange();
  return ok;
}

void ToolBar::AddTipText(int buttonId, int menuId, const std::string& tip) {
  // Only one tip is kept per menu id; a second call for the same id replaces the first.
  for (auto& t : tips_) {
    if (t.menuId == menuId) {
      t.buttonId = buttonId;
      t.tip = tip;
      return;
    }
  }
  tips_.push_back({buttonId, menuId, tip});
}

std::string ToolBar::TipText(int menuId) const {
  for (const auto& t : tips_)
    if (t.menuId == menuId) return t.tip;
  return {};
}

int ToolBar::IndexOf(int menuId) const {
  // TB_COMMANDTOINDEX answers -1 when no button has this command.
  LRESULT i = Send(TB_COMMANDTOINDEX, static_cast<WPARAM>(menuId));
  return static_cast<int>(i);
}

bool ToolBar::DeleteItem(int menuId) {
  int i = IndexOf(menuId);
  if (i < 0) return false;
  if (!Send(TB_DELETEBUTTON, static_cast<WPARAM>(i))) return false;
  // The button's tip goes with it, so a later button with the same menu id starts without one.
  tips_.erase(std::remove_if(tips_.begin(), tips_.end(),
                             [menuId](const TipRecord& t) { return t.menuId == menuId; }),
              tips_.end());
  Arrange();
  return true;
}

void ToolBar::EnableItem(int menuId) {
  // A menu id tied to a band with AppendSubItem enables that band's control as well as any button
  // with the id.
  for (const auto& b : bands_)
    if (std::count(b.subItems.begin(), b.subItems.end(), menuId))
      if (auto c = b.control.lock()) c->Enable();
  Send(TB_ENABLEBUTTON, static_cast<WPARAM>(menuId), MAKELPARAM(TRUE, 0));
}

void ToolBar::DisableItem(int menuId) {
  for (const auto& b : bands_)
    if (std::count(b.subItems.begin(), b.subItems.end(), menuId))
      if (auto c = b.control.lock()) c->Disable();
  Send(TB_ENABLEBUTTON, static_cast<WPARAM>(menuId), MAKELPARAM(FALSE, 0));
}

bool ToolBar::IsItemEnabled(int menuId) const {
  // The first band tied to the id whose control still lives answers for it. Otherwise the button's
  // state answers, and false when there is no such button.
  for (const auto& b : bands_)
    if (std::count(b.subItems.begin(), b.subItems.end(), menuId))
      if (auto c = b.control.lock()) return c->IsEnabled();
  return IndexOf(menuId) >= 0 && Send(TB_ISBUTTONENABLED, static_cast<WPARAM>(menuId)) != 0;
}

int ToolBar::ItemCount() const { return static_cast<int>(Send(TB_BUTTONCOUNT)); }

int ToolBar::ItemImage(int menuId) const {
  int i = IndexOf(menuId);
  TBBUTTON b{};
  if (i < 0 || !Send(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b)))
    return -1;
  return b.iBitmap;
}

bool ToolBar::MakeBar() {
  // The rebar is made once, on the first AddBand, as a child of the owner.
  if (bar_) return true;
  HWND rebar = CreateWindowExW(WS_EX_TOOLWINDOW, REBARCLASSNAMEW, L"",
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                   RBS_VARHEIGHT | RBS_BANDBORDERS | CCS_NODIVIDER | CCS_TOP,
                               0, 0, 0, 0, ownerHandle_, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
  if (!rebar) return false;
  auto relay = std::make_shared<detail::Relay>(ownerHandle_);
  // If binding fails, the rebar is destroyed again and the toolbar stays where it was.
  if (!relay->Bind(rebar)) {
    DestroyWindow(rebar);
    return false;
  }
  bar_ = relay;
  // The buttons become the first band; their commands still go to the owner.
  HWND tb = Handle();
  LONG_PTR st = GetWindowLongPtrW(tb, GWL_STYLE);
  // With these styles the toolbar stops sizing and placing itself against its parent, leaving that
  // to the rebar band.
  SetWindowLongPtrW(tb, GWL_STYLE, st | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER);
  SetParent(tb, rebar);
  Send(TB_SETPARENT, reinterpret_cast<WPARAM>(ownerHandle_));
  SIZE max{};
  Send(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max));
  REBARBANDINFOW rb{};
  rb.cbSize = sizeof rb;
  rb.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_SIZE;
  rb.fStyle = RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS;
  rb.hwndChild = tb;
  rb.cxMinChild = static_cast<UINT>(max.cx);
  // The band's minimum is the buttons' full size, but at least kCell + 6 high, and it opens 8
  // wider than the buttons.
  rb.cyMinChild = static_cast<UINT>(std::max<LONG>(max.cy, kCell + 6));
  rb.cx = static_cast<UINT>(max.cx + 8);
  SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&rb));
  return true;
}

bool ToolBar::AddBand(rt::Symbol name, const std::shared_ptr<Window>& control, Dimension minSize,
                      const std::string& text) {
  // Refuses a null name, a control without a window, and a name already in use, including the main
  // toolbar's name, which ToolBarHandle always finds.
  if (!Handle() || !control || !control->Handle() || name.IsNull() || ToolBarHandle(name))
    return false;
  if (!MakeBar()) return false;
  HWND rebar = bar_->Handle();
  SetParent(control->Handle(), rebar);
  std::wstring w = rt::ToWide(text);
  REBARBANDINFOW rb{};
  rb.cbSize = sizeof rb;
  rb.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_TEXT;
  rb.fStyle = RBBS_CHILDEDGE;
  rb.hwndChild = control->Handle();
  rb.cxMinChild = static_cast<UINT>(std::max(minSize.width, 0));
  rb.cyMinChild = static_cast<UINT>(std::max(minSize.height, 0));
  rb.lpText = w.data();
  if (!SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&rb)))
    return false;
  // Controls are held weakly, so a freed control is skipped by every lookup.
  bands_.push_back({name, control, {}});
  Arrange();
  return true;
}

bool ToolBar::AppendSubItem(rt::Symbol band, int menuId) {
  for (auto& b : bands_) {
    if (b.name == band) {
      b.subItems.push_back(menuId);
      return true;
    }
  }
  return false;
}

HWND ToolBar::ToolBarHandle(rt::Symbol name) const {
  if (name == MainToolBar()) return Handle();
  for (const auto& b : bands_)
    if (b.name == name)
      if (auto c = b.control.lock()) return c->Handle();
  return nullptr;
}

void ToolBar::Arrange() {
  if (!Handle()) return;
  if (bar_ && bar_->Handle()) {
    RECT rc{};
    GetClientRect(ownerHandle_, &rc);
    // The rebar takes the owner's width and finds its own height.
    SendMessageW(bar_->Handle(), WM_SIZE, 0, MAKELPARAM(rc.right, rc.bottom));
    UINT h = static_cast<UINT>(SendMessageW(bar_->Handle(), RB_GETBARHEIGHT, 0, 0));
    SetWindowPos(bar_->Handle(), nullptr, 0, 0, rc.right, static_cast<int>(h),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    // Without a rebar, the toolbar sizes itself against its parent.
    Send(TB_AUTOSIZE);
  }
}

int ToolBar::Height() const {
  HWND h = bar_ && bar_->Handle() ? bar_->Handle() : Handle();
  // A hidden bar takes no room, so it reports 0.
  if (!h || !IsWindowVisible(h)) return 0;
  RECT r{};
  GetWindowRect(h, &r);
  return r.bottom - r.top;
}

long ToolBar::Dispatch(Event& e) {
  if (e.message == WM_NOTIFY && e.lParam) {
    auto* hdr = reinterpret_cast<NMHDR*>(e.lParam);
    if (hdr->code == TTN_GETDISPINFOW) {
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(e.lParam);
      // For toolbar tips, idFrom is the button's command, the menu id the tip was stored under.
      // tipBuffer_ keeps the text alive after this returns, since the tooltip reads it then.
      tipBuffer_ = rt::ToWide(TipText(static_cast<int>(hdr->idFrom)));
      info->lpszText = tipBuffer_.data();
      info->szText[0] = 0;
      info->hinst = nullptr;
      SetEventReturnValue(0);
      return 1;
    }
  }
  return Control::Dispatch(e);
}

bool ToolBar::OwnerCommand(Window& owner, Event& e) {
  // A button's command is a command, as if chosen from the menu.
  owner.RouteMenuCommand(e);
  // Returning true tells the window that the notification was taken.
  return true;
}

}  // namespace gui

// TBToolBarMenu: toolbars built from the shared command table "TBMMENU" (TBMMenu).
#include "quarnex/toolbarmenu.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <map>

#include "gui/module.h"
#include "quarnex/pictures.h"
#include "rt/codepage.h"
#include "rt/settings.h"
#include "viewer/toolbar/toolbar_plan.h"
#include "viewer_ids.h"

namespace {

// The default tips of the commands; the menu resource holds only the captions.
const std::map<int, std::string>& DefaultTips() {
  // The map is built on first use and kept for the process.
  static const std::map<int, std::string> tips = [] {
    std::map<int, std::string> t{
        {IDM_TB_FTOP, "Начало"},
        {IDM_TB_FDOWN, "Следующая"},
        {IDM_TB_FUP, "Предыдущая"},
        {IDM_TB_FBOTTOM, "Конец"},
        {IDM_TB_FINSERT, "Вставить"},
        {IDM_TB_FFOPEN, "Открыть"},
        {IDM_TB_FDELETE, "Удалить"},
        {IDM_TB_FEDIT, "Редактировать"},
        {IDM_TB_FFIND, "Найти"},
        {IDM_TB_FDELETEONOF, "Удаленные Вкл/Выкл"},
        {IDM_TB_FREFRESH, "Обновить"},
        {IDM_TB_FFONT, "Шрифт"},
        {IDM_TB_FPACK, "Упаковать таблицу"},
        {IDM_TB_FEXIT, "Выход"},
    };
    // "F2" ... "F11" are their own tips; "F12" ... "F20" have none.
    for (int k = 2; k <= 11; ++k) t[IDM_TB_F2 + k - 2] = "F" + std::to_string(k);
    // The F-key ids must be consecutive: k = 5 stores "F5" under IDM_TB_F2 + 3.
    return t;
  }();
  return tips;
}

// LR_LOADMAP3DCOLORS maps the bitmaps' greys to the system 3D colours; LR_LOADTRANSPARENT maps the
// first pixel's colour to the window colour.
constexpr UINT kPictureOptions = LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS;

}  // namespace

// --- TBMMenu ---

TBMMenu::TBMMenu() = default;
TBMMenu::~TBMMenu() = default;

bool TBMMenu::Init() {
  if (!Menu::Init(gui::ThisModule(), "TBMMENU")) return false;
  // Clearing first keeps a second Init from doubling the list.
  items_.clear();
  HMENU popup = GetSubMenu(Handle(), 0);
  if (!popup) return false;
  gui::HyperLabel top("_T", "T");
  // The pop-up goes in first, so it counts as command 1 when button ids are numbered.
  RegisterItem(IDM_TB_POPUP, top, Handle(), 0);
  items_.push_back({IDM_TB_POPUP, top});
  const int n = GetMenuItemCount(popup);
  for (int i = 0; i < n; ++i) {
    wchar_t text[64] = {};
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_ID | MIIM_STRING;
    mi.dwTypeData = text;
    // 63 leaves room for the terminating null in the 64-character buffer; longer captions are cut.
    mi.cch = 63;
    // An item whose info cannot be read takes no place in the list, so the ids of later buttons
    // move down by one.
    if (!GetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &mi)) continue;
    const int id = static_cast<int>(mi.wID);
    const std::string caption = rt::FromWide(text);
    auto tip = DefaultTips().find(id);
    // A command without a default tip, such as F12, gets an empty one.
    gui::HyperLabel hl("T_" + caption, caption, {},
                       tip == DefaultTips().end() ? std::string() : tip->second);
    RegisterItem(id, hl);
    items_.push_back({id, hl});
  }
  return true;
}

// --- TBMToolBar ---

TBMToolBar::TBMToolBar() = default;
TBMToolBar::~TBMToolBar() = default;

bool TBMToolBar::InsertItem(int buttonId, int menuItemId, int position, int state, int style,
                            const std::string& toolbar) {
  // Before the window exists, the insert is queued and reported done; ApplyUpdate replays it
  // later.
  if (!Handle()) {
    // Kept until the toolbar gets its window.
    DeferUpdate({"INSERTITEM", buttonId, menuItemId, position, state, style, toolbar});
    return true;
  }
  HWND h = ToolBarHandle(rt::Symbol(toolbar));
  if (!h) return false;
  TBBUTTON b{};
  b.iString = -1;
  // A zero button id inserts a separator, with all other fields left zero.
  if (buttonId == 0) {
    b.fsStyle = BTNS_SEP;
  } else {
    b.iBitmap = buttonId;
    b.idCommand = menuItemId;
    b.fsState = static_cast<BYTE>(state);
    b.fsStyle = static_cast<BYTE>(style);
    b.dwData = static_cast<DWORD_PTR>(buttonId);
  }
  // -1 appends; the toolbar refuses every other negative index.
  const int count = static_cast<int>(SendMessageW(h, TB_BUTTONCOUNT, 0, 0));
  // The position is 1-based: with 3 buttons, 3 inserts before the last (index 2), while 0,
  // negatives or 4 append.
  WPARAM index = position >= 1 && position <= count ? static_cast<WPARAM>(position - 1)
                                                    : static_cast<WPARAM>(-1);
  bool ok = SendMessageW(h, TB_INSERTBUTTONW, index, reinterpret_cast<LPARAM>(&b)) != 0;
  // The layout is redone only when a button went in.
  if (ok) Arrange();
  return ok;
}

// Updates of any other kind are ignored here.
void TBMToolBar::ApplyUpdate(const Update& u) {
  if (u.kind == "INSERTITEM")
    InsertItem(u.buttonId, u.menuId, u.position, u.state, u.style, u.toolbar);
}

void TBMToolBar::SetDeleted(bool on) {
  // The run-time setting changes even when the toolbar has no window or no such button.
  rt::SetDeleted(on);
  // The image follows the setting, not the number of calls: two calls the same way show the
  // same image, and a toolbar without the button gets none.
  if (!Handle() || deletedStrip_ < 0 || ItemImage(IDM_TB_FDELETEONOF) < 0) return;
  // deletedStrip_ is the image index of the strip's first image: a strip at 7 shows 8 when on and
  // 7 when off.
  Send(TB_CHANGEBITMAP, IDM_TB_FDELETEONOF, MAKELPARAM(deletedStrip_ + (on ? 1 : 0), 0));
}

// --- TBToolBarMenu ---

std::shared_ptr<gui::Bitmap> TBBuiltInPicture(const std::string& className) {
  using Make = std::function<std::shared_ptr<gui::Bitmap>()>;
  // The table is built once, but each call makes a new picture; unknown names give null.
  static const std::map<std::string, Make> made{
      {"FTOP", [] { return std::make_shared<FTOP>(kPictureOptions); }},
      {"FDOWN", [] { return std::make_shared<FDOWN>(kPictureOptions); }},
      {"FUP", [] { return std::make_shared<FUP>(kPictureOptions); }},
      {"FBOTTOM", [] { return std::make_shared<FBOTTOM>(kPictureOptions); }},
      {"FINSERT", [] { return std::make_shared<FINSERT>(kPictureOptions); }},
      {"FFOPEN", [] { return std::make_shared<FFOPEN>(kPictureOptions); }},
      {"FDELETE", [] { return std::make_shared<FDELETE>(kPictureOptions); }},
      {"FEDIT", [] { return std::make_shared<FEDIT>(kPictureOptions); }},
      {"FFIND", [] { return std::make_shared<FFIND>(kPictureOptions); }},
      {"FDELETEONOF", [] { return std::make_shared<FDELETEONOF>(kPictureOptions); }},
      {"FREFRESH", [] { return std::make_shared<FREFRESH>(kPictureOptions); }},
      {"FFONT", [] { return std::make_shared<FFONT>(kPictureOptions); }},
      {"FPACK", [] { return std::make_shared<FPACK>(kPictureOptions); }},
      {"FEXIT", [] { return std::make_shared<FEXIT>(kPictureOptions); }},
  };
  auto it = made.find(className);
  return it == made.end() ? nullptr : it->second();
}

TBToolBarMenu::TBToolBarMenu(gui::Window* owner, const std::vector<TBButton>& buttons,
                             std::vector<int>& ids)
    : oTBMMenu(std::make_shared<TBMMenu>()), oTBMToolBar(std::make_shared<TBMToolBar>()) {
  // The menu is read before the toolbar is filled, since InitToolbar numbers buttons from the
  // menu's items.
  oTBMMenu->Init();
  oTBMToolBar->Init(owner);
  oTBMToolBar->SetButtonStyle(gui::ToolBarIconOnly);
  InitToolbar(*oTBMMenu, buttons, ids);
}

// The window that shows the toolbar keeps it; the builder lets go of what it holds.
TBToolBarMenu::~TBToolBarMenu() = default;

void TBToolBarMenu::InitToolbar(const TBMMenu& menu, const std::vector<TBButton>& buttons,
                                std::vector<int>& ids) {
  if (!oTBMToolBar) return;
  // Every registered item counts for the button ids, the pop-up first: FTOP's button is 134.
  std::vector<qx::viewer::TableCommand> table;
  for (const auto& item : menu.AITEM())
    table.push_back({item.id, item.label.caption, item.label.helpContext});
  std::vector<qx::viewer::ButtonWish> wishes;
  for (const TBButton& b : buttons) wishes.push_back({b.name, b.show, b.tip, b.picture});
  // The fourteen built-in pictures are made once per toolbar, and only those asked for.
  std::map<std::string, std::shared_ptr<gui::Bitmap>> builtIns;
  // Nulls are cached too, so an unknown name is looked up only once.
  auto builtIn = [&](const std::string& name) {
    auto it = builtIns.find(name);
    if (it == builtIns.end()) it = builtIns.emplace(name, TBBuiltInPicture(name)).first;
    return it->second;
  };
  // The deleted setting is read once, when the toolbar is built.
  for (const auto& p : qx::viewer::PlanToolbar(table, wishes, builtIn, rt::GetDeleted())) {
    // A button that fails to append gets no tip and no entry in ids.
    if (!oTBMToolBar->AppendItem(p.buttonId, p.menuId, p.picture, p.imageNo, "", p.imageCount))
      continue;
    oTBMToolBar->AddTipText(p.buttonId, p.menuId, p.tip);
    if (p.menuId == IDM_TB_FDELETEONOF && p.imageCount == 2)
      oTBMToolBar->SetDeletedStrip(oTBMToolBar->ItemImage(p.menuId) - (p.imageNo - 1));
    // A wish beyond the end of ids is skipped, and a wish without a button keeps its old value.
    if (p.wish < ids.size()) ids[p.wish] = p.menuId;
  }
}

// The toolbar built from the shared command table: which buttons it gets and in which order,
// their pictures, images and tips, the commands they send, and the deleted-records button.
#include "quarnex/toolbarmenu.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "quarnex/pictures.h"
#include "qx_window.h"
#include "resources/viewer_ids.h"
#include "rt/codepage.h"
#include "rt/settings.h"

namespace {

using std::make_shared;

// Records each command id it receives in order, so clicks can be matched against the commands
// sent.
class Owner : public gui::ShellWindow {
 public:
  std::vector<int> commands;
  void MenuCommand(gui::MenuCommandEvent& e) override { commands.push_back(e.ItemId()); }
};

constexpr UINT kOptions = LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS;

// Builds a descriptor with the defaults the tests lean on: shown, no tip of its own, and no
// picture.
TBButton B(const char* name, bool show = true, std::optional<std::string> tip = std::nullopt,
           std::shared_ptr<gui::Bitmap> picture = nullptr) {
  return TBButton{name, show, std::move(tip), std::move(picture)};
}

// Creates the owner window, places it at (40,40) with a size of 600×200, and attaches the toolbar.
// The ids array gets one slot per descriptor, each filled with the start value; the toolbar menu
// overwrites the slot of every descriptor that receives a command. Pump lets creation and show
// messages run before the tests query the toolbar.
struct Built {
  std::shared_ptr<Owner> w = make_shared<Owner>();
  std::unique_ptr<TBToolBarMenu> menu;
  std::vector<int> ids;

  explicit Built(const std::vector<TBButton>& buttons, int start = 0) {
    EXPECT_TRUE(w->Init());
    SetWindowPos(w->Handle(), nullptr, 40, 40, 600, 200, SWP_NOZORDER);
    ids.assign(buttons.size(), start);
    menu = std::make_unique<TBToolBarMenu>(w.get(), buttons, ids);
    w->SetToolBar(menu->Toolbar());
    w->Show();
    qxtest::Pump();
  }
  // The menu is released before its window; the window is destroyed only if it still exists.
  ~Built() {
    menu.reset();
    if (w->IsValid()) w->Destroy();
    qxtest::Pump();
  }
  TBMToolBar& tb() const { return *menu->Toolbar(); }

  // The commands of the buttons from left to right.
  std::vector<int> Order() const {
    std::vector<int> out;
    for (int i = 0; i < tb().ItemCount(); ++i) {
      TBBUTTON b{};
      tb().Send(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
      // Separators report command 0 here, so they appear as zeros in the order.
      out.push_back(b.idCommand);
    }
    return out;
  }
  // Clicks at the centre of the button's rectangle. It posts a move, a press and a release in that
  // order, then pumps them; MAKELPARAM packs the x and y coordinates.
  void Click(int menuId) {
    RECT r{};
    int i = static_cast<int>(tb().Send(TB_COMMANDTOINDEX, static_cast<WPARAM>(menuId)));
    tb().Send(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(tb().Handle(), WM_MOUSEMOVE, 0, at);
    PostMessageW(tb().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(tb().Handle(), WM_LBUTTONUP, 0, at);
    qxtest::Pump();
  }
  // The text the tooltip shows for a button, as the tooltip asks the toolbar for it.
  std::string Tip(int menuId) const {
    HWND tips = reinterpret_cast<HWND>(tb().Send(TB_GETTOOLTIPS));
    // Returns a marker that no expected tip equals, so a missing tooltip control fails the
    // comparison instead of querying a null window.
    if (!tips) return "<no tooltips>";
    wchar_t buf[256] = {};
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = tb().Handle();
    // The tooltip identifies each tool by the button's command id; the text is read into a
    // 256-character buffer.
    ti.uId = static_cast<UINT_PTR>(menuId);
    ti.lpszText = buf;
    SendMessageW(tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&ti));
    return rt::FromWide(buf);
  }
};

TEST(TBMMenu, TheTableIsThePopUpAndItsThirtyThreeCommandsWithTheirTips) {
  TBMMenu m;
  ASSERT_TRUE(m.Init());
  const auto& items = m.AITEM();
  // Thirty-four items: the pop-up at place 0 and 33 commands after it.
  ASSERT_EQ(items.size(), 34u);
  EXPECT_EQ(items[0].id, IDM_TB_POPUP);
  EXPECT_EQ(items[0].label.name, rt::Symbol("_T"));
  struct Row {
    size_t place;
    int id;
    const char* caption;
    const char* tip;
  };
  const Row rows[] = {
      {1, IDM_TB_FTOP, "FTOP", "Начало"},
      {2, IDM_TB_FDOWN, "FDOWN", "Следующая"},
      {3, IDM_TB_FUP, "FUP", "Предыдущая"},
      {10, IDM_TB_FDELETEONOF, "FDELETEONOF", "Удаленные Вкл/Выкл"},
      {13, IDM_TB_FPACK, "FPACK", "Упаковать таблицу"},
      {14, IDM_TB_F2, "F2", "F2"},
      {23, IDM_TB_F11, "F11", "F11"},
      {24, IDM_TB_F12, "F12", ""},
      {32, IDM_TB_F20, "F20", ""},
      {33, IDM_TB_FEXIT, "FEXIT", "Выход"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caption);
    EXPECT_EQ(items[r.place].id, r.id);
    EXPECT_EQ(items[r.place].label.caption, r.caption);
    // Each command's label name is "T_" plus its caption, e.g. "T_FTOP", and its tip is kept in
    // helpContext; F12 to F20 carry empty tips.
    EXPECT_EQ(items[r.place].label.name, rt::Symbol(std::string("T_") + r.caption));
    EXPECT_EQ(items[r.place].label.helpContext, r.tip);
  }
  // Ids follow place, e.g. FTOP at place 1 is IDM_TB_POPUP + 1 and FEXIT at 33 is IDM_TB_POPUP +
  // 33.
  for (size_t i = 1; i < items.size(); ++i)
    EXPECT_EQ(items[i].id, IDM_TB_POPUP + static_cast<int>(i));
}

TEST(TBToolBarMenu, ButtonsComeInTableOrderAndTheIdsGoToTheirDescriptors) {
  struct Case {
    const char* what;
    std::vector<TBButton> buttons;
    std::vector<int> order;
    std::vector<int> ids;  // the array starts as -7 everywhere
  };
  auto find = make_shared<FFIND>(kOptions);
  // Each case starts its ids at -7, so a slot still at -7 means that descriptor got no button.
  // This happens for a hidden name, a name not in the table, a name with a trailing space, and an
  // F13 without a picture.
  const Case cases[] = {
      {"table order",
       {B("FEXIT"), B("FTOP")},
       {IDM_TB_FTOP, IDM_TB_FEXIT},
       {IDM_TB_FEXIT, IDM_TB_FTOP}},
      {"names upper-cased, not trimmed", {B("ftop"), B("FUP ")}, {IDM_TB_FTOP}, {IDM_TB_FTOP, -7}},
      {"hidden", {B("FTOP", false), B("FTOP")}, {IDM_TB_FTOP}, {-7, IDM_TB_FTOP}},
      {"a picture of its own", {B("F13", true, "ПОИСК", find)}, {IDM_TB_F13}, {IDM_TB_F13}},
      {"no picture at all", {B("F13", true, "ПОИСК")}, {}, {-7}},
      {"not in the table",
       {B("F21", true, "x", find), B("FFIND")},
       {IDM_TB_FFIND},
       {-7, IDM_TB_FFIND}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Built b(c.buttons, -7);
    EXPECT_EQ(b.Order(), c.order);
    EXPECT_EQ(b.ids, c.ids);
  }
}

TEST(TBToolBarMenu, TipsAreTheGivenOnesOrTheCommandsOwn) {
  auto find = make_shared<FFIND>(kOptions);
  auto font = make_shared<FFONT>(kOptions);
  Built b({B("FTOP"), B("F13", true, "ПОИСК", find), B("F12", true, std::nullopt, font),
           B("FEXIT", true, "Закрыть")});
  // Tips come from the table unless the caller gives one. FTOP has none given and shows "Начало";
  // FEXIT's given "Закрыть" replaces the table's "Выход"; F12 has neither, so it shows nothing.
  EXPECT_EQ(b.Tip(IDM_TB_FTOP), "Начало");
  EXPECT_EQ(b.Tip(IDM_TB_F13), "ПОИСК");
  EXPECT_EQ(b.Tip(IDM_TB_F12), "");
  EXPECT_EQ(b.Tip(IDM_TB_FEXIT), "Закрыть");
  // One record per button, in button order, with the button ids 132 + n, n counting the
  // table's registered items from the pop-up (1) on: FTOP is 2, FEXIT 34.
  const auto& tips = b.tb().aTipsTextRead();
  ASSERT_EQ(tips.size(), 4u);
  EXPECT_EQ(tips[0].buttonId, 132 + 2);
  EXPECT_EQ(tips[1].buttonId, 132 + 25);
  EXPECT_EQ(tips[2].buttonId, 132 + 26);
  EXPECT_EQ(tips[3].buttonId, 132 + 34);
  // The caller's own pictures are the ones the buttons were made of.
  const auto& pictures = b.tb().aExtraBitMapsRead();
  EXPECT_EQ(pictures[1], font);  // F12 comes before F13 in the table
  EXPECT_EQ(pictures[2], find);
  // Nothing is queued as a pending update, because the toolbar already had its window.
  EXPECT_TRUE(b.tb().aUpdatesRead().empty());
}

TEST(TBToolBarMenu, EveryButtonOfTheViewerSendsItsCommand) {
  const std::vector<TBButton> viewer = {
      B("FTOP"),         B("FUP"),          B("FDOWN"),       B("FBOTTOM"),
      B("FINSERT", false), B("FDELETE", false), B("FDELETEONOF", false), B("FREFRESH", false),
      B("FEXIT"),
      B("F13", true, "НАЙТИ", make_shared<FFIND>(kOptions)),
      B("F14", true, "ШРИФТ", make_shared<FFONT>(kOptions)),
      B("F15", true, "ПЕЧАТЬ", make_shared<FTPRN>(kOptions)),
      B("F16", true, "ПЕРЕСТРОИТЬ", make_shared<FLISTSIZE>(kOptions)),
      B("F17", true, "ПЕЧАТЬ(гр.реж.)", make_shared<FGPRN>(kOptions)),
      B("F18", true, "Разметка", make_shared<Frazm>(kOptions))};
  Built b(viewer);
  const std::vector<int> order = {IDM_TB_FTOP, IDM_TB_FDOWN, IDM_TB_FUP,  IDM_TB_FBOTTOM,
                                  IDM_TB_F13,  IDM_TB_F14,   IDM_TB_F15,  IDM_TB_F16,
                                  IDM_TB_F17,  IDM_TB_F18,   IDM_TB_FEXIT};
  // Buttons follow table order, not the caller's: FDOWN comes before FUP, and FEXIT is last.
  // Hidden buttons are left out.
  EXPECT_EQ(b.Order(), order);
  // ids stays in the caller's order; the four hidden descriptors keep the start value 0.
  EXPECT_EQ(b.ids, (std::vector<int>{IDM_TB_FTOP, IDM_TB_FUP, IDM_TB_FDOWN, IDM_TB_FBOTTOM, 0, 0, 0,
                                     0, IDM_TB_FEXIT, IDM_TB_F13, IDM_TB_F14, IDM_TB_F15,
                                     IDM_TB_F16, IDM_TB_F17, IDM_TB_F18}));
  for (int id : order) b.Click(id);
  EXPECT_EQ(b.w->commands, order);
  // Every button shows a picture of its own.
  std::set<int> images;
  for (int id : order) {
    const int image = b.tb().ItemImage(id);
    EXPECT_GE(image, 0) << id;
    // A repeated image index means two buttons share one picture, so insert reporting no new
    // element fails the test.
    EXPECT_TRUE(images.insert(image).second) << id << " shows another button's picture";
  }
  EXPECT_EQ(b.Tip(IDM_TB_F18), "Разметка");
  EXPECT_EQ(b.Tip(IDM_TB_FBOTTOM), "Конец");
}

TEST(TBToolBarMenu, TheDeletedRecordsButtonShowsTheImageOfTheSetting) {
  // The deleted setting is global, so it is saved here and restored at the end for the tests that
  // follow.
  const bool was = rt::GetDeleted();
  rt::SetDeleted(true);
  {
    Built b({B("FDELETEONOF"), B("FTOP")});
    const int second = b.tb().ItemImage(IDM_TB_FDELETEONOF);
    ASSERT_GE(second, 1);
    b.tb().SetDeleted(false);
    EXPECT_FALSE(rt::GetDeleted());
    // The image index is the button's base image plus the setting. With the setting on, the image
    // is second; switching it off gives second − 1.
    EXPECT_EQ(b.tb().ItemImage(IDM_TB_FDELETEONOF), second - 1);
    // The image follows the setting: a second call the same way changes nothing.
    b.tb().SetDeleted(false);
    EXPECT_EQ(b.tb().ItemImage(IDM_TB_FDELETEONOF), second - 1);
    b.tb().SetDeleted(true);
    EXPECT_EQ(b.tb().ItemImage(IDM_TB_FDELETEONOF), second);
    // The button keeps its place and its tip.
    EXPECT_EQ(b.Order(), (std::vector<int>{IDM_TB_FTOP, IDM_TB_FDELETEONOF}));
    EXPECT_EQ(b.Tip(IDM_TB_FDELETEONOF), "Удаленные Вкл/Выкл");
  }
  rt::SetDeleted(false);
  {
    // Starting with the setting off gives the base image, and switching it on adds exactly one.
    Built b({B("FDELETEONOF")});
    const int first = b.tb().ItemImage(IDM_TB_FDELETEONOF);
    b.tb().SetDeleted(true);
    EXPECT_EQ(b.tb().ItemImage(IDM_TB_FDELETEONOF), first + 1);
  }
  {
    // Without the button only the setting changes.
    Built b({B("FTOP")});
    b.tb().SetDeleted(true);
    EXPECT_TRUE(rt::GetDeleted());
    EXPECT_EQ(b.Order(), std::vector<int>{IDM_TB_FTOP});
  }
  rt::SetDeleted(was);
}

TEST(TBToolBarMenu, InsertItemAppendsByDefaultAndInsertsBeforeAPlace) {
  Built b({B("FTOP"), B("FEXIT")});
  // The first argument becomes the button's image index, as the queued test below shows for
  // indexes 1 and 2.
  EXPECT_TRUE(b.tb().InsertItem(0, 0));  // a separator at the end
  EXPECT_TRUE(b.tb().InsertItem(1, IDM_TB_FDOWN));
  EXPECT_TRUE(b.tb().InsertItem(0, IDM_TB_FUP, 2));
  EXPECT_TRUE(b.tb().InsertItem(0, 0, 1));
  EXPECT_EQ(b.Order(), (std::vector<int>{0, IDM_TB_FTOP, 0, IDM_TB_FEXIT, 0, IDM_TB_FDOWN}));
  // The new button shows image 1 of the toolbar's list and sends its command.
  EXPECT_EQ(b.tb().ItemImage(IDM_TB_FDOWN), 1);
  b.Click(IDM_TB_FDOWN);
  EXPECT_EQ(b.w->commands, std::vector<int>{IDM_TB_FDOWN});
  // An unknown band name makes the insertion fail and return false.
  EXPECT_FALSE(
      b.tb().InsertItem(1, IDM_TB_FBOTTOM, -1, TBSTATE_ENABLED, BTNS_BUTTON, "NOSUCHBAND"));
}

// Insertions asked of a toolbar that has no window yet are kept, in order, and made when a
// window takes the toolbar.
TEST(TBMToolBar, InsertItemWithoutAWindowIsKeptUntilTheToolbarGetsOne) {
  // The toolbar has no window yet, so each insertion is queued as an "INSERTITEM" update. An
  // omitted position is kept as -1. The default state is 4, TBSTATE_ENABLED, the style 0 and the
  // toolbar "MAINTOOLBAR".
  auto tb = make_shared<TBMToolBar>();
  EXPECT_TRUE(tb->InsertItem(1, IDM_TB_FDOWN));
  EXPECT_TRUE(tb->InsertItem(0, 0, 1));
  EXPECT_TRUE(tb->InsertItem(2, IDM_TB_FTOP, 1, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK));
  const auto& kept = tb->aUpdatesRead();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].kind, "INSERTITEM");
  EXPECT_EQ(kept[0].buttonId, 1);
  EXPECT_EQ(kept[0].menuId, IDM_TB_FDOWN);
  EXPECT_EQ(kept[0].position, -1);
  EXPECT_EQ(kept[0].state, 4);
  EXPECT_EQ(kept[0].style, 0);
  EXPECT_EQ(kept[0].toolbar, "MAINTOOLBAR");
  EXPECT_EQ(kept[2].position, 1);
  EXPECT_EQ(kept[2].style, BTNS_CHECK);

  auto w = make_shared<Owner>();
  ASSERT_TRUE(w->Init());
  SetWindowPos(w->Handle(), nullptr, 40, 40, 600, 200, SWP_NOZORDER);
  w->SetToolBar(tb);
  w->Show();
  qxtest::Pump();
  ASSERT_NE(tb->Handle(), nullptr);
  // Once the toolbar gets its window, the queued insertions are made and the queue is emptied, so
  // they are not applied twice.
  EXPECT_TRUE(tb->aUpdatesRead().empty()) << "made once";
  std::vector<int> order;
  for (int i = 0; i < tb->ItemCount(); ++i) {
    TBBUTTON b{};
    tb->Send(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
    order.push_back(b.idCommand);
    if (b.idCommand == IDM_TB_FTOP) {
      // The queued first argument 2 arrives as the button's image index, with its check style and
      // checked state kept.
      EXPECT_EQ(b.iBitmap, 2);
      EXPECT_EQ(b.fsStyle, BTNS_CHECK);
      EXPECT_TRUE(b.fsState & TBSTATE_CHECKED);
    }
  }
  EXPECT_EQ(order, (std::vector<int>{IDM_TB_FTOP, 0, IDM_TB_FDOWN}));
  EXPECT_EQ(tb->ItemImage(IDM_TB_FDOWN), 1);
  // With its window the toolbar inserts at once again.
  EXPECT_TRUE(tb->InsertItem(3, IDM_TB_FBOTTOM));
  EXPECT_TRUE(tb->aUpdatesRead().empty());
  EXPECT_EQ(tb->ItemCount(), 4);
  w->Destroy();
  qxtest::Pump();
}

}  // namespace

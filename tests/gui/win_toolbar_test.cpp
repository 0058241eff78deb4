// The toolbar: pictures of their own sizes, commands routed as menu commands (also when a
// control has the same id), tooltips, disabled buttons and bands.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "gui_test_ids.h"
#include "qx_picture.h"
#include "qx_window.h"
#include "rt/codepage.h"

namespace {

using std::make_shared;

// Keeps the command ids and a single log of the edit focus, edit change and command events in the
// order they arrive. Sync can be reached by name through the method table.
class Viewer : public gui::ShellWindow {
 public:
  std::vector<int> commands;
  std::vector<std::string> log;
  int syncs = 0;
  void MenuCommand(gui::MenuCommandEvent& e) override {
    commands.push_back(e.ItemId());
    log.push_back("command " + std::to_string(e.ItemId()));
  }
  void EditFocusChange(gui::EditFocusChangeEvent& e) override {
    log.push_back(std::string(e.GotFocus() ? "edit got focus " : "edit lost focus ") +
                  std::to_string(e.GetControl()->ControlId()));
  }
  void EditChange(gui::ControlEvent& e) override {
    log.push_back("edit changed " + std::to_string(e.GetControl()->ControlId()));
  }
  void Sync() { ++syncs; }

 protected:
  // Built once as a function static and chained to ShellWindow's table.
  const gui::MethodTable* Methods() const override {
    static const gui::MethodTable t(ShellWindow::Methods(), {gui::Method("Sync", &Viewer::Sync)});
    return &t;
  }
};

// Builds a 500 x 300 window with an icon-only toolbar of five items, adds tips for three of them,
// and pumps messages so the toolbar is laid out before any test looks at it.
struct Fixture {
  std::shared_ptr<Viewer> w = make_shared<Viewer>();
  std::shared_ptr<gui::ToolBar> tb = make_shared<gui::ToolBar>();
  std::shared_ptr<gui::Bitmap> square =
      make_shared<gui::Bitmap>(gui::ThisModule(), IDB_TOOL16, LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS);
  std::shared_ptr<gui::Bitmap> strip =
      make_shared<gui::Bitmap>(gui::ThisModule(), IDB_TOOLSTRIP, LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS);

  Fixture() {
    EXPECT_TRUE(w->Init());
    SetWindowPos(w->Handle(), nullptr, 50, 50, 500, 300, SWP_NOZORDER);
    EXPECT_TRUE(tb->Init(w.get()));
    tb->SetButtonStyle(gui::ToolBarIconOnly);
    // Each appended bitmap adds its pictures to one image list. The square takes cell 0, the strip
    // cells 1 and 2 (its second picture used), and the next square cell 3, as the ItemImage checks
    // expect.
    EXPECT_TRUE(tb->AppendItem(133, IDM_TOP, square, 1, "", 1));
    EXPECT_TRUE(tb->AppendItem(134, IDM_DELETED, strip, 2, "", 2));
    // An item without a bitmap that still counts among the five items.
    EXPECT_TRUE(tb->AppendItem(0, 0));
    EXPECT_TRUE(tb->AppendItem(135, IDM_GOTO, square, 1, "", 1));
    // Menu id 9356 is the one a test later binds to Sync through a menu hyperlabel.
    EXPECT_TRUE(tb->AppendItem(136, 9356, square, 1, "", 1));
    tb->AddTipText(133, IDM_TOP, "Начало");
    tb->AddTipText(134, IDM_DELETED, "Удаленные Вкл/Выкл");
    // An empty text still makes a tip entry, so TipsText holds three.
    tb->AddTipText(135, IDM_GOTO, "");
    w->SetToolBar(tb);
    w->Show();
    qxtest::Pump();
  }
  ~Fixture() {
    // A test may already have destroyed the window, and pumping afterwards leaves no messages
    // behind for the next fixture.
    if (w->IsValid()) w->Destroy();
    qxtest::Pump();
  }

  RECT ButtonRect(int menuId) const {
    RECT r{};
    // TB_COMMANDTOINDEX maps a command id to a button index. TB_GETITEMRECT then fills the
    // rectangle in toolbar client coordinates, and an unknown id leaves it zero.
    int i = static_cast<int>(tb->Send(TB_COMMANDTOINDEX, static_cast<WPARAM>(menuId)));
    tb->Send(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // A click on the button as the user makes it.
  void Click(int menuId) {
    RECT r = ButtonRect(menuId);
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The mouse move comes first so the button is hot before the press. Posting and then pumping
    // runs all three through the queue like real input.
    PostMessageW(tb->Handle(), WM_MOUSEMOVE, 0, at);
    PostMessageW(tb->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(tb->Handle(), WM_LBUTTONUP, 0, at);
    qxtest::Pump();
  }
  // The tooltip's text for a button, as the tooltip asks the toolbar for it.
  std::string Tip(int menuId) const {
    HWND tips = reinterpret_cast<HWND>(tb->Send(TB_GETTOOLTIPS));
    if (!tips) return "<no tooltips>";
    wchar_t buf[256] = {};
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = tb->Handle();
    // The toolbar's tooltip tools are keyed by the button's command id, so the menu id picks the
    // tool. The 256 passed as wParam matches the size of buf.
    ti.uId = static_cast<UINT_PTR>(menuId);
    ti.lpszText = buf;
    SendMessageW(tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&ti));
    return rt::FromWide(buf);
  }
  int DarkInButton(int menuId) const {
    // Repaints synchronously so the capture shows the current state. The bounds check keeps the
    // count inside the captured picture.
    RedrawWindow(tb->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    auto pic = qxtest::Capture(tb->Handle(), qxtest::CaptureFrom::WindowDC);
    RECT r = ButtonRect(menuId);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (x < pic.width && y < pic.height && qxtest::IsDark(pic.At(x, y), 150)) ++n;
    return n;
  }
};

TEST(ToolBar, PicturesOfTheirOwnSizesInOneListOfCells) {
  Fixture f;
  EXPECT_EQ(f.tb->ItemCount(), 5);
  EXPECT_EQ(f.tb->ItemImage(IDM_TOP), 0);
  EXPECT_EQ(f.tb->ItemImage(IDM_DELETED), 2);  // the strip's second picture
  EXPECT_EQ(f.tb->ItemImage(IDM_GOTO), 3);
  EXPECT_EQ(f.tb->ExtraBitmaps().size(), 4u);
  // The square shows whole: 10 x 10 dark pixels; the strip's second picture 8 x 8.
  EXPECT_EQ(f.DarkInButton(IDM_TOP), 100);
  EXPECT_EQ(f.DarkInButton(IDM_DELETED), 64);
  // The toolbar sits on top: it starts at the client area's top edge.
  RECT tr{};
  GetWindowRect(f.tb->Handle(), &tr);
  POINT o{0, 0};
  ClientToScreen(f.w->Handle(), &o);
  EXPECT_EQ(tr.top, o.y);
  // The toolbar must be taller than one picture cell.
  EXPECT_GT(f.tb->Height(), static_cast<int>(gui::ToolBar::kCell));
}

TEST(ToolBar, AClickIsAMenuCommandAndADisabledButtonSendsNothing) {
  Fixture f;
  f.Click(IDM_TOP);
  EXPECT_EQ(f.w->commands, std::vector<int>{IDM_TOP});
  f.tb->DisableItem(IDM_TOP);
  EXPECT_FALSE(f.tb->IsItemEnabled(IDM_TOP));
  EXPECT_TRUE(f.tb->IsItemEnabled(IDM_DELETED));
  // Lets the greyed repaint happen before the picture is counted.
  qxtest::Pump();
  EXPECT_LT(f.DarkInButton(IDM_TOP), 100);  // drawn greyed
  // A disabled button sends nothing, so the list keeps its single entry.
  f.Click(IDM_TOP);
  EXPECT_EQ(f.w->commands, std::vector<int>{IDM_TOP});
  f.tb->EnableItem(IDM_TOP);
  f.Click(IDM_TOP);
  EXPECT_EQ(f.w->commands, (std::vector<int>{IDM_TOP, IDM_TOP}));
}

TEST(ToolBar, ACommandNamedByTheMenuCallsThatMethod) {
  Fixture f;
  auto menu = make_shared<gui::Menu>();
  ASSERT_TRUE(menu->Init(gui::ThisModule(), "TESTMENU"));
  menu->RegisterItem(9356, gui::HyperLabel("Sync"));
  f.w->SetMenu(menu);
  // A command named by a menu hyperlabel goes to that method and not to MenuCommand.
  f.Click(9356);
  EXPECT_EQ(f.w->syncs, 1);
  EXPECT_TRUE(f.w->commands.empty());
}

TEST(ToolBar, TooltipsAreTheTextsAddedForTheButtons) {
  Fixture f;
  EXPECT_EQ(f.Tip(IDM_TOP), "Начало");
  EXPECT_EQ(f.Tip(IDM_DELETED), "Удаленные Вкл/Выкл");
  EXPECT_EQ(f.Tip(IDM_GOTO), "");
  ASSERT_EQ(f.tb->TipsText().size(), 3u);
  EXPECT_EQ(f.tb->TipsText()[1].buttonId, 134);
  // A deleted button takes its tip along.
  EXPECT_TRUE(f.tb->DeleteItem(IDM_DELETED));
  EXPECT_EQ(f.tb->ItemCount(), 4);
  EXPECT_EQ(f.tb->TipsText().size(), 2u);
  // The item is already gone, so a second delete fails.
  EXPECT_FALSE(f.tb->DeleteItem(IDM_DELETED));
}

TEST(ToolBar, InsertingAtTheEndAndBeforeAPlace) {
  Fixture f;
  // Place -1 appends at index 5, after the five items; place 1 puts the next item at index 0 and
  // moves IDM_TOP to index 1.
  EXPECT_TRUE(f.tb->InsertItem(137, 27945, f.square, 1, 1, -1));
  EXPECT_EQ(f.tb->Send(TB_COMMANDTOINDEX, 27945), 5);
  EXPECT_TRUE(f.tb->InsertItem(138, 27914, f.square, 1, 1, 1));
  EXPECT_EQ(f.tb->Send(TB_COMMANDTOINDEX, 27914), 0);
  EXPECT_EQ(f.tb->Send(TB_COMMANDTOINDEX, IDM_TOP), 1);
}

// The edit in a band has the id of a toolbar command: its notifications stay the edit's and
// the button's clicks stay commands.
TEST(ToolBar, AnEditInABandAndAButtonShareAnIdWithoutMixingUp) {
  Fixture f;
  auto rows = make_shared<gui::SingleLineEdit>();
  ASSERT_TRUE(rows->Init(f.w.get(), IDC_ROWS, gui::Point{0, 0}, gui::Dimension{50, 20}));
  // A band named "TOOLBAR" holding the edit, with a label beside it.
  ASSERT_TRUE(f.tb->AddBand(rt::Symbol("TOOLBAR"), rows, {30, 20}, "Строк:"));
  ASSERT_TRUE(f.tb->AppendSubItem(rt::Symbol("TOOLBAR"), IDM_GOTO));
  EXPECT_FALSE(f.tb->AppendSubItem(rt::Symbol("NOBAND"), IDM_GOTO));
  EXPECT_EQ(f.tb->ToolBarHandle(rt::Symbol("TOOLBAR")), rows->Handle());
  // "MAINTOOLBAR" names the toolbar itself, and an unknown band name gives nullptr.
  EXPECT_EQ(f.tb->ToolBarHandle(rt::Symbol("MAINTOOLBAR")), f.tb->Handle());
  EXPECT_EQ(f.tb->ToolBarHandle(rt::Symbol("OTHER")), nullptr);
  qxtest::Pump();

  f.w->log.clear();
  rows->SetFocus();
  qxtest::TypeText(rows->Handle(), "7");
  f.Click(IDM_GOTO);
  std::vector<std::string> want = {"edit got focus 27942", "edit changed 27942",
                                   "command 27942"};
  // Compares only the first three entries, and std::min keeps the slice inside a shorter log.
  EXPECT_EQ(std::vector<std::string>(f.w->log.begin(),
                                     f.w->log.begin() + std::min<size_t>(f.w->log.size(), 3)),
            want);
  // Exactly one command line overall, so none of the edit's notifications, which carry the same id
  // 27942, was taken as a command.
  EXPECT_EQ(std::count_if(f.w->log.begin(), f.w->log.end(),
                          [](const std::string& l) { return l.rfind("command", 0) == 0; }),
            1);
  EXPECT_EQ(f.w->commands, std::vector<int>{IDM_GOTO});

  // Disabling the sub-item disables the band's control too.
  f.tb->DisableItem(IDM_GOTO);
  EXPECT_FALSE(rows->IsEnabled());
  EXPECT_FALSE(f.tb->IsItemEnabled(IDM_GOTO));
  f.tb->EnableItem(IDM_GOTO);
  EXPECT_TRUE(rows->IsEnabled());
  // The buttons still show and work inside their band.
  f.Click(IDM_TOP);
  EXPECT_EQ(f.w->commands, (std::vector<int>{IDM_GOTO, IDM_TOP}));
}

}  // namespace

// Shell windows with menus, the end of the message loop, and the bottom-up coordinates.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "qx_window.h"
#include "rt/codepage.h"
#include "rt/seams.h"

namespace {

using std::make_shared;

// A shell window whose "TESTMENU" menu gives items 9356 and 9357 hyperlabels. It counts the runs
// of MIRVALT, records every MenuCommand event it receives, and lets a test refuse closing through
// allowClose.
class Main : public gui::ShellWindow {
 public:
  int syncs = 0;
  std::vector<std::pair<int, std::string>> commands;  // (id, name) of MenuCommand events
  // QueryClose answers with this value, so false keeps the window alive through a WM_CLOSE.
  bool allowClose = true;

  // Init has to run first, because the menu is set on the window it creates. A failure of either
  // Init returns false before the menu or caption is touched.
  bool Build() {
    if (!Init()) return false;
    auto menu = make_shared<gui::Menu>();
    if (!menu->Init(gui::ThisModule(), "TESTMENU")) return false;
    menu->RegisterItem(9356, gui::HyperLabel("MIRVALT", "Синхронизация", "", "File"));
    menu->RegisterItem(9357, gui::HyperLabel("FILEEXIT", "Выход", "Выход из программы", "File_Exit"));
    SetMenu(menu);
    SetCaption("Синхронизация");
    return true;
  }
  void MIRVALT() { ++syncs; }
  void FILEEXIT() { EndWindow(); }
  // Gets the commands that no method in the table took. The test shows item 9358, which has no
  // hyperlabel, arriving here with an empty name.
  void MenuCommand(gui::MenuCommandEvent& e) override {
    commands.push_back({e.ItemId(), e.NameSym().Name()});
  }
  bool QueryClose(gui::Event&) override { return allowClose; }

 protected:
  // The table chains to ShellWindow's own and is built once as a function static, so every Main
  // shares it and the returned pointer stays valid for the life of the program.
  const gui::MethodTable* Methods() const override {
    static const gui::MethodTable t(
        ShellWindow::Methods(),
        {gui::Method("MIRVALT", &Main::MIRVALT), gui::Method("FileExit", &Main::FILEEXIT)});
    return &t;
  }
};

TEST(Shell, MenuCommandsGoToTheMethodOfTheItemsName) {
  gui::Application app;
  auto w = make_shared<Main>();
  ASSERT_TRUE(w->Build());
  EXPECT_EQ(app.MainWindow(), w);
  EXPECT_EQ(w->Caption(), "Синхронизация");
  EXPECT_EQ(GetMenu(w->Handle()), w->GetMenu()->Handle());
  // Send is synchronous, so the counters can be checked right after these two calls. 9356 reaches
  // MIRVALT and never MenuCommand, which is why commands holds only the 9358 entry.
  w->Send(WM_COMMAND, 9356, 0);
  w->Send(WM_COMMAND, 9358, 0);  // an item without a hyperlabel
  EXPECT_EQ(w->syncs, 1);
  EXPECT_EQ(w->commands, (std::vector<std::pair<int, std::string>>{{9358, ""}}));
  w->Destroy();
}

TEST(Shell, ExecEndsWhenTheMainWindowCloses) {
  gui::Application app;
  auto w = make_shared<Main>();
  ASSERT_TRUE(w->Build());
  w->Show();
  w->allowClose = false;
  // Posted rather than sent, so QueryClose runs only when the loop below drains the queue; by then
  // allowClose is false.
  w->Post(WM_CLOSE);  // refused: the window stays
  w->Post(WM_APP);
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) app.ProcessMessage(m);
  EXPECT_TRUE(w->IsValid());
  w->allowClose = true;
  w->Post(WM_COMMAND, 9357, 0);  // "Выход"
  // Exec returns 0 only after the main window is destroyed, and posting the "Выход" item is what
  // ends it here.
  EXPECT_EQ(app.Exec(), 0);
  EXPECT_FALSE(w->IsValid());
}

TEST(Shell, AnOwnedShellWindowIsNotTheMainWindow) {
  gui::Application app;
  auto main = make_shared<Main>();
  ASSERT_TRUE(main->Build());
  auto other = make_shared<gui::ShellWindow>();
  ASSERT_TRUE(other->Init(main.get()));
  EXPECT_EQ(app.MainWindow(), main);
  EXPECT_EQ(other->Owner(), main);
  // Destroying the owned window must not post WM_QUIT; only destroying the main window does, as
  // the two PeekMessageW checks show.
  other->Destroy();
  MSG m;
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  main->Destroy();
  EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(Coordinates, TopLevelOriginCountsUpFromTheScreensBottom) {
  gui::Application app;
  auto w = make_shared<Main>();
  ASSERT_TRUE(w->Build());
  int screenH = GetSystemMetrics(SM_CYSCREEN);
  w->SetSize({400, 300});
  // With a 1080-pixel screen, y = 200 puts the window's bottom at 880 and, at 300 high, its top at
  // 580.
  w->SetOrigin({23, 200});
  RECT r{};
  GetWindowRect(w->Handle(), &r);
  EXPECT_EQ(r.left, 23);
  EXPECT_EQ(r.bottom, screenH - 200);
  EXPECT_EQ(r.bottom - r.top, 300);
  EXPECT_EQ(w->Origin(), (gui::Point{23, 200}));
  // A new size keeps the bottom-left corner.
  w->SetSize({500, 250});
  EXPECT_EQ(w->Origin(), (gui::Point{23, 200}));
  EXPECT_EQ(w->Size(), (gui::Dimension{500, 250}));
  GetWindowRect(w->Handle(), &r);
  // Following the same example, the bottom stays at 880 and a height of 250 moves the top to 630.
  EXPECT_EQ(r.top, screenH - 200 - 250);
  w->Destroy();
}

// Records the position of each mouse button press, in the library's bottom-up coordinates.
class Pad : public gui::CustomControl {
 public:
  std::vector<gui::Point> downs;
  void MouseButtonDown(gui::MouseEvent& e) override { downs.push_back(e.Position()); }
};

TEST(Coordinates, ChildOriginAndMousePositionsCountUpFromTheBottom) {
  auto d = make_shared<gui::DialogWindow>();
  ASSERT_TRUE(d->Init(HWND(nullptr), gui::ThisModule(), "EMPTY", false));
  auto pad = make_shared<Pad>();
  ASSERT_TRUE(pad->Init(d.get(), 300, gui::Point{10, 20}, gui::Dimension{50, 40}));
  RECT client{};
  GetClientRect(d->Handle(), &client);
  RECT r{};
  GetWindowRect(pad->Handle(), &r);
  // Treats the RECT as two POINTs and converts both corners from screen to dialog client
  // coordinates.
  MapWindowPoints(HWND_DESKTOP, d->Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 10);
  // If the client area is 300 high, origin y = 20 puts the pad's bottom at row 280.
  EXPECT_EQ(r.bottom, client.bottom - 20);
  EXPECT_EQ(r.bottom - r.top, 40);
  EXPECT_EQ(pad->Origin(), (gui::Point{10, 20}));
  pad->SetOrigin({12, 5});
  GetWindowRect(pad->Handle(), &r);
  MapWindowPoints(HWND_DESKTOP, d->Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.bottom, client.bottom - 5);

  // y measured from the bottom gives the pixel row back: height - y.
  RECT pc{};
  GetClientRect(pad->Handle(), &pc);
  pad->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
  pad->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, pc.bottom - 1));
  // If the pad's client area is 40 high, the press at pixel row 4 reads as y = 36, and the press
  // at row 39 reads as y = 1.
  EXPECT_EQ(pad->downs, (std::vector<gui::Point>{{3, pc.bottom - 4}, {0, 1}}));
  d->Destroy();
}

TEST(Coordinates, ShowCenteredPutsADialogInTheMiddleOfItsOwner) {
  gui::Application app;
  auto main = make_shared<Main>();
  ASSERT_TRUE(main->Build());
  main->SetSize({600, 400});
  main->SetOrigin({100, 200});
  main->Show();
  auto d = make_shared<gui::DialogWindow>();
  ASSERT_TRUE(d->Init(main.get(), gui::ThisModule(), "EMPTY", false));
  d->Show(gui::ShowCentered);
  RECT o{}, r{};
  GetWindowRect(main->Handle(), &o);
  GetWindowRect(d->Handle(), &r);
  // A tolerance of 1 allows for the integer halving of odd widths and heights.
  EXPECT_NEAR((r.left + r.right) / 2, (o.left + o.right) / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, (o.top + o.bottom) / 2, 1);
  EXPECT_TRUE(d->IsVisible());
  d->Destroy();
  main->Destroy();
}

TEST(Alignment, ChildrenFollowTheOwnersNewSize) {
  auto d = make_shared<gui::DialogWindow>();
  ASSERT_TRUE(d->Init(HWND(nullptr), gui::ThisModule(), "EMPTY", false));
  // Gives the dialog a sizing frame, and SWP_FRAMECHANGED makes the changed style take effect.
  SetWindowLongPtrW(d->Handle(), GWL_STYLE,
                    GetWindowLongPtrW(d->Handle(), GWL_STYLE) | WS_THICKFRAME);
  SetWindowPos(d->Handle(), nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  struct Case {
    int alignment;
    // The change each pad is expected to show in its left, top, width and height after the dialog
    // is resized.
    int dLeft, dTop, dWidth, dHeight;
  };
  // Owner grows by 40 x 30.
  const Case cases[] = {{0x0580, 0, 0, 40, 30},   // grows both ways
                        {0x1480, 0, 30, 40, 0},   // keeps to the bottom, grows in width
                        {0x4180, 40, 0, 0, 30},   // keeps to the right, grows in height
                        {0, 0, 0, 0, 0}};
  std::vector<std::shared_ptr<Pad>> pads;
  std::vector<RECT> before;
  // Each pad gets its own control id, starting at 400.
  int id = 400;
  for (const Case& c : cases) {
    auto p = make_shared<Pad>();
    ASSERT_TRUE(p->Init(d.get(), id++, gui::Point{5, 5}, gui::Dimension{30, 20}));
    ASSERT_TRUE(d->AddAlign(p, c.alignment));
    RECT r{};
    GetWindowRect(p->Handle(), &r);
    MapWindowPoints(HWND_DESKTOP, d->Handle(), reinterpret_cast<POINT*>(&r), 2);
    before.push_back(r);
    pads.push_back(p);
  }
  RECT w{};
  GetWindowRect(d->Handle(), &w);
  // Only the outer size grows, so the client area grows by the same 40 x 30 as long as the frame
  // stays the same.
  SetWindowPos(d->Handle(), nullptr, 0, 0, w.right - w.left + 40, w.bottom - w.top + 30,
               SWP_NOMOVE | SWP_NOZORDER);
  for (size_t i = 0; i < pads.size(); ++i) {
    RECT r{};
    GetWindowRect(pads[i]->Handle(), &r);
    MapWindowPoints(HWND_DESKTOP, d->Handle(), reinterpret_cast<POINT*>(&r), 2);
    const Case& c = cases[i];
    EXPECT_EQ(r.left - before[i].left, c.dLeft) << i;
    EXPECT_EQ(r.top - before[i].top, c.dTop) << i;
    EXPECT_EQ((r.right - r.left) - (before[i].right - before[i].left), c.dWidth) << i;
    EXPECT_EQ((r.bottom - r.top) - (before[i].bottom - before[i].top), c.dHeight) << i;
  }
  // A null control is refused.
  EXPECT_FALSE(d->AddAlign(nullptr, 0x580));
  d->Destroy();
}

TEST(MsgBox, GoesThroughTheReplaceableBox) {
  std::vector<rt::seams::MessageBoxCall> calls;
  {
    // The handler records each call and answers IDOK, which is what Show returns. The vector lives
    // outside the block, so the calls can still be checked after the handler's guard is gone.
    auto boxes = rt::seams::MessageBoxSeam().Install([&](const rt::seams::MessageBoxCall& c) {
      calls.push_back(c);
      return IDOK;
    });
    EXPECT_EQ(gui::MsgBox(nullptr, "Вы выбрали одинаковые папки!", "Ошибка").Show(), IDOK);
    EXPECT_EQ(gui::MsgBox(nullptr, "Ошибка открытия LPT1:").Show(), IDOK);
  }
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "Вы выбрали одинаковые папки!");
  EXPECT_EQ(calls[0].caption, "Ошибка");
  EXPECT_TRUE(calls[0].hasCaption);
  // The one-argument form shows no caption, and hasCaption is how the call tells it apart from an
  // explicit one.
  EXPECT_FALSE(calls[1].hasCaption);
}

TEST(Help, TheHelpFileIsAddressedByItsFullPath) {
  // HelpScope records the help calls in place of opening them.
  qxtest::HelpScope help;
  const auto& calls = help.calls;
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::string folder = rt::FromWide(exe);
  // Keeps the trailing backslash: C:\bin\t.exe gives C:\bin\.
  folder = folder.substr(0, folder.find_last_of('\\') + 1);
  gui::HelpDisplay bare("MIRVALT.CHM");
  // A name that already carries a path is kept as given, while a bare name is resolved against the
  // executable's folder.
  gui::HelpDisplay full("C:\\help\\x.chm");
  EXPECT_EQ(bare.FilePath(), folder + "MIRVALT.CHM");
  EXPECT_EQ(full.FilePath(), "C:\\help\\x.chm");
  EXPECT_TRUE(bare.Show("File_Exit"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].path, folder + "MIRVALT.CHM");
  EXPECT_EQ(calls[0].keyword, "File_Exit");
}

}  // namespace

namespace {

TEST(Graphics, IconsBitmapsAndFontsOwnTheirHandles) {
  gui::Application app;
  auto w = std::make_shared<Main>();
  ASSERT_TRUE(w->Build());
  auto icon = std::make_shared<gui::Icon>(gui::ThisModule(), "TestIcon", 32, 32);
  auto small = std::make_shared<gui::Icon>(gui::ThisModule(), "TESTICON", 16, 16);
  ASSERT_TRUE(icon->IsValid());
  ASSERT_TRUE(small->IsValid());
  w->SetIcon(icon);
  w->SetSmallIcon(small);
  // WM_GETICON returns the handle the window holds, which must be the Icon object's own handle.
  EXPECT_EQ(reinterpret_cast<HICON>(w->Send(WM_GETICON, ICON_BIG)), icon->Handle());
  EXPECT_EQ(reinterpret_cast<HICON>(w->Send(WM_GETICON, ICON_SMALL)), small->Handle());
  EXPECT_FALSE(gui::Icon(gui::ThisModule(), "NOSUCHICON").IsValid());

  gui::Bitmap bmp(gui::ThisModule(), "TESTBITMAP");
  ASSERT_TRUE(bmp.IsValid());
  EXPECT_EQ(bmp.Size(), (gui::Dimension{8, 4}));

  gui::Font f(12, "Arial");
  EXPECT_EQ(f.FaceName(), "Arial");
  EXPECT_EQ(f.PointSize(), 12);
  // A negative LOGFONT height asks for a character height rather than a cell height.
  EXPECT_LT(f.Height(), 0) << "a character height";
  HFONT first = f.Handle();
  ASSERT_NE(first, nullptr);
  f.SetBold(true);
  EXPECT_TRUE(f.Bold());
  HFONT second = f.Handle();
  // Changing the weight gives a new handle, so a handle taken earlier is not the font's current
  // one.
  EXPECT_NE(second, first);
  LOGFONTW lf{};
  GetObjectW(second, sizeof lf, &lf);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(gui::Color(gui::ColorRed).Value(), RGB(255, 0, 0));
  EXPECT_EQ(gui::Color(7).Value(), RGB(255, 255, 255));
  w->Destroy();
}

}  // namespace

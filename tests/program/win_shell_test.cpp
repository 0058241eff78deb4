// The main window: caption, menu, icon, place and size, help by full path, and "Выход".
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "basicshellwindow.h"
#include "gui/gui.h"
#include "mirvalt_ids.h"
#include "qx_test.h"
#include "qx_window.h"
#include "rt/codepage.h"

namespace {

// Init alone is expected to give the window its caption, label, 400 by 300 size, origin and both
// icons, before anything is shown.
TEST(MainWindow, CaptionMenuIconPlaceAndExit) {
  gui::Application app;
  auto w = std::make_shared<BASICSHELLWINDOW>();
  ASSERT_TRUE(w->Init());
  EXPECT_EQ(w->Caption(), "Синхронизация");
  EXPECT_EQ(w->GetHyperLabel().name, rt::Symbol("BASICSHELLWINDOW"));
  EXPECT_EQ(w->Size(), (gui::Dimension{400, 300}));
  EXPECT_EQ(w->Origin(), (gui::Point{23, 675}));  // fits on this screen
  EXPECT_NE(w->Send(WM_GETICON, ICON_BIG), 0);
  EXPECT_NE(w->Send(WM_GETICON, ICON_SMALL), 0);

  // A menu bar of two commands, named for their methods, with their help contexts.
  HMENU bar = GetMenu(w->Handle());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  // The bar's two items carry ids 9356 and 9357, which the text checks below and the help test
  // read as the synchronize and exit commands.
  EXPECT_EQ(GetMenuItemID(bar, 0), 9356u);
  EXPECT_EQ(GetMenuItemID(bar, 1), 9357u);
  auto text = [bar](UINT id) {
    wchar_t buf[64] = {};
    GetMenuStringW(bar, id, buf, 64, MF_BYCOMMAND);
    return rt::FromWide(buf);
  };
  EXPECT_EQ(text(9356), "Синхронизация");
  EXPECT_EQ(text(9357), "Выход");
  const gui::HyperLabel* sync = w->GetMenu()->Item(IDM_SYNCHRONIZE);
  const gui::HyperLabel* exit = w->GetMenu()->Item(IDM_EXIT);
  ASSERT_TRUE(sync && exit);
  EXPECT_EQ(sync->name, rt::Symbol("MIRVALT"));
  EXPECT_EQ(sync->caption, "Синхронизация");
  EXPECT_EQ(sync->description, "");
  EXPECT_EQ(sync->helpContext, "File");
  EXPECT_EQ(exit->name, rt::Symbol("FILEEXIT"));
  EXPECT_EQ(exit->caption, "Выход");
  EXPECT_EQ(exit->description, "Выход из программы");
  EXPECT_EQ(exit->helpContext, "File_Exit");

  w->Show();
  // Posted rather than sent, so the exit command is handled inside app.Exec's loop, which must
  // then return 0 with the window destroyed.
  w->Post(WM_COMMAND, IDM_EXIT, 0);
  EXPECT_EQ(app.Exec(), 0);
  EXPECT_FALSE(w->IsValid());
}

TEST(MainWindow, HelpFileByItsFullPathWithTheMenuCommandsTopic) {
  gui::Application app;
  // help.calls collects each help request with its path and keyword, so the test reads them
  // instead of opening a help viewer.
  qxtest::HelpScope help;
  const auto& calls = help.calls;
  auto w = std::make_shared<BASICSHELLWINDOW>();
  ASSERT_TRUE(w->Init());
  // Only a bare file name is attached; the expected path below is built from the test executable's
  // folder, not the current folder.
  w->AttachHelp("MIRVALT.CHM");
  HELPINFO info{};
  info.cbSize = sizeof info;
  info.iContextType = HELPINFO_MENUITEM;
  info.iCtrlId = 9357;
  w->Send(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  // A request for the window itself, with no menu item, is expected to carry an empty keyword.
  info.iContextType = HELPINFO_WINDOW;
  info.iCtrlId = 0;
  w->Send(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));

  const std::string self = qxtest::SelfPath();
  // The +1 keeps the trailing backslash, e.g. "C:\bin\t.exe" gives "C:\bin\MIRVALT.CHM".
  const std::string beside = self.substr(0, self.find_last_of('\\') + 1) + "MIRVALT.CHM";
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].path, beside);
  EXPECT_EQ(calls[0].keyword, "File_Exit");
  EXPECT_EQ(calls[1].path, beside);
  EXPECT_EQ(calls[1].keyword, "");
  w->Destroy();
}

TEST(MainWindow, TitleBarStaysInsideTheWorkArea) {
  const RECT work{0, 0, 1024, 740};
  const struct {
    RECT window;
    int top;
  } cases[] = {
      {{23, 49, 423, 349}, 49},     // a tall screen: where the origin puts it
      {{23, -207, 423, 93}, 0},     // a low screen: moved down to the top
      {{23, 0, 423, 300}, 0},
  };
  // A top at or below the work area's top stays put, as 49 and 0 show; a top of -207 is raised to
  // 0.
  for (const auto& c : cases) EXPECT_EQ(TopInsideWorkArea(c.window, work), c.top);
  // With the work area starting at 30, a window whose top is 10 is moved down to 30.
  EXPECT_EQ(TopInsideWorkArea({0, 10, 100, 100}, RECT{0, 30, 800, 600}), 30);  // a taskbar above
}

}  // namespace

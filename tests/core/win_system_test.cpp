// The window functions: maximized and minimized tests, system-menu changes, one window modal
// among the application's, and the message pump that keeps a quit request.
#include <windows.h>

#include <memory>

#include "gui/gui.h"
#include "qx_test.h"
#include "quarnex/system.h"

namespace {

class Counting : public gui::ShellWindow {
 public:
  int apps = 0;
  long Dispatch(gui::Event& e) override {
    if (e.message == WM_APP) {
      ++apps;
      return 1;
    }
    return ShellWindow::Dispatch(e);
  }
};

std::shared_ptr<Counting> MakeWindow() {
  auto w = std::make_shared<Counting>();
  EXPECT_TRUE(w->Init());
  SetWindowLongPtrW(w->Handle(), GWL_STYLE,
                    GetWindowLongPtrW(w->Handle(), GWL_STYLE) | WS_OVERLAPPEDWINDOW);
  return w;
}

TEST(WindowState, MaximizedAndMinimized) {
  gui::Application app;
  EXPECT_TRUE(IsMaxiMize(nullptr));
  EXPECT_TRUE(IsMiniMize(nullptr));
  Counting never;  // no window made
  EXPECT_TRUE(IsMaxiMize(&never));
  EXPECT_TRUE(IsMiniMize(&never));

  auto w = MakeWindow();
  ShowWindow(w->Handle(), SW_SHOWNORMAL);
  EXPECT_FALSE(IsMaxiMize(w.get()));
  EXPECT_FALSE(IsMiniMize(w.get()));
  ShowWindow(w->Handle(), SW_MAXIMIZE);
  EXPECT_TRUE(IsMaxiMize(w.get()));
  EXPECT_FALSE(IsMiniMize(w.get()));
  ShowWindow(w->Handle(), SW_MINIMIZE);
  EXPECT_TRUE(IsMiniMize(w.get()));
  EXPECT_FALSE(IsMaxiMize(w.get()));
  w->Destroy();
}

TEST(ChangeMyDialog, ClosesAndBoxes) {
  gui::Application app;
  auto w = MakeWindow();
  HWND h = w->Handle();
  const LONG_PTR before = GetWindowLongPtrW(h, GWL_STYLE);
  ASSERT_TRUE(before & WS_MINIMIZEBOX);
  ASSERT_TRUE(before & WS_MAXIMIZEBOX);
  HMENU menu = GetSystemMenu(h, FALSE);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));

  // Only "no close": Close leaves the menu, the style stays as it was.
  ChangeMyDialog(w.get(), true);
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(GetWindowLongPtrW(h, GWL_STYLE), before);
  EXPECT_FALSE(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED);

  ChangeMyDialog(w.get(), false, true, false);
  EXPECT_TRUE(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(GetWindowLongPtrW(h, GWL_STYLE), before & ~static_cast<LONG_PTR>(WS_MINIMIZEBOX));

  ChangeMyDialog(w.get(), false, false, true);
  EXPECT_TRUE(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(GetWindowLongPtrW(h, GWL_STYLE),
            before & ~static_cast<LONG_PTR>(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

  Counting never;
  ChangeMyDialog(&never, true, true, true);  // no window: nothing happens
  ChangeMyDialog(nullptr, true, true, true);
  w->Destroy();
}

TEST(SetModal, DisablesTheLibrarysOtherWindowsOnly) {
  gui::Application app;
  auto a = MakeWindow();
  auto b = MakeWindow();
  auto c = MakeWindow();
  HWND foreign = CreateWindowExW(0, L"STATIC", L"foreign", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
  ASSERT_NE(foreign, nullptr);
  EnableWindow(a->Handle(), FALSE);

  SetModal(a.get(), true);
  EXPECT_TRUE(IsWindowEnabled(a->Handle()));
  EXPECT_FALSE(IsWindowEnabled(b->Handle()));
  EXPECT_FALSE(IsWindowEnabled(c->Handle()));
  EXPECT_TRUE(IsWindowEnabled(foreign));

  SetModal(a.get(), false);
  EXPECT_TRUE(IsWindowEnabled(a->Handle()));
  EXPECT_TRUE(IsWindowEnabled(b->Handle()));
  EXPECT_TRUE(IsWindowEnabled(c->Handle()));
  EXPECT_TRUE(IsWindowEnabled(foreign));

  DestroyWindow(foreign);
  a->Destroy();
  b->Destroy();
  c->Destroy();
}

class Hooked : public gui::Application {
 public:
  int seen = 0;
  bool BeforeDispatch(HWND, UINT message, WPARAM, LPARAM) override {
    if (message == WM_APP) ++seen;
    return true;
  }
};

// Takes every pending message off the queue without running it; answers whether a quit
// request was among them, with its code.
bool DrainQuit(int* code) {
  MSG m;
  bool quit = false;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message == WM_QUIT) {
      quit = true;
      *code = static_cast<int>(m.wParam);
    }
  return quit;
}

TEST(YieldMessageLoop, RunsPendingMessagesAndKeepsAQuitRequest) {
  Hooked app;
  auto a = MakeWindow();
  auto b = MakeWindow();
  int code = 0;
  DrainQuit(&code);

  // Only the given window's messages.
  a->Post(WM_APP);
  a->Post(WM_APP);
  b->Post(WM_APP);
  YieldMessageLoop(a.get());
  EXPECT_EQ(a->apps, 2);
  EXPECT_EQ(b->apps, 0);
  EXPECT_EQ(app.seen, 2);  // through the application's hook

  // Every window's; a quit request stays for the loop that waits for it.
  a->Post(WM_APP);
  PostQuitMessage(7);
  YieldMessageLoop();
  EXPECT_EQ(a->apps, 3);
  EXPECT_EQ(b->apps, 1);
  code = 0;
  EXPECT_TRUE(DrainQuit(&code));
  EXPECT_EQ(code, 7);

  // A window without a handle pumps nothing.
  Counting never;
  a->Post(WM_APP);
  YieldMessageLoop(&never);
  EXPECT_EQ(a->apps, 3);
  YieldMessageLoop();
  EXPECT_EQ(a->apps, 4);
  a->Destroy();
  b->Destroy();
}

}  // namespace

// Data windows: built from a template, top-level with a toolbar above the frame, and as a
// child whose large surface scrolls inside its frame.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "gui_test_ids.h"
#include "qx_picture.h"
#include "qx_window.h"

namespace {

using std::make_shared;

// A page as the preview's page view is: it paints its surface and takes the mouse and keys.
class Page : public gui::DataWindow {
 public:
  std::vector<std::string> seen;
  void Expose(gui::ExposeEvent& e) override {
    // At the surface's top-left corner.
    e.GetCanvas().FillRect(RECT{0, 0, 40, 30}, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  void MouseButtonDown(gui::MouseEvent& e) override { seen.push_back("mouse"); }
  void KeyUp(gui::KeyEvent& e) override { seen.push_back("key " + std::to_string(e.KeyCode())); }
};

TEST(DataWindow, ATopLevelWindowFromATemplateWithItsControlsBelowTheToolbar) {
  auto w = make_shared<gui::DataWindow>();
  ASSERT_TRUE(w->Init(nullptr, gui::ThisModule(), "DATATOP"));
  EXPECT_EQ(w->Caption(), "Предварительный просмотр");
  EXPECT_FALSE(w->IsVisible());
  EXPECT_EQ(GetParent(w->Handle()), nullptr);
  // Its first size shows the whole surface.
  EXPECT_EQ(w->FrameSize(), w->SurfaceSize());
  auto text = make_shared<gui::FixedText>();
  ASSERT_TRUE(text->Init(w.get(), IDC_FRAMETEXT));
  text->SetCaption("Лист");
  EXPECT_EQ(text->Caption(), "Лист");

  auto tb = make_shared<gui::ToolBar>();
  ASSERT_TRUE(tb->Init(w.get()));
  auto bmp = make_shared<gui::Bitmap>(gui::ThisModule(), IDB_TOOL16);
  ASSERT_TRUE(tb->AppendItem(133, IDM_TOP, bmp));
  w->SetToolBar(tb);
  w->Show();
  qxtest::Pump();
  // The frame fills the client area below the toolbar; the surface no longer fits in it, so
  // the frame's scroll bars take their room from what shows.
  auto frameRect = [&] {
    RECT r{};
    GetWindowRect(w->FrameHandle(), &r);
    MapWindowPoints(HWND_DESKTOP, w->Handle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  gui::Dimension client = w->ClientSize();
  RECT fr = frameRect();
  EXPECT_EQ(fr.top, tb->Height());
  EXPECT_EQ(fr.right - fr.left, client.width);
  EXPECT_EQ(fr.bottom, client.height);
  EXPECT_EQ(w->FrameSize().width, client.width - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(w->FrameSize().height, client.height - tb->Height() - GetSystemMetrics(SM_CYHSCROLL));
  // A larger window: the frame follows and the scroll bars go.
  w->SetSize({w->Size().width + 40, w->Size().height + 80});
  qxtest::Pump();
  client = w->ClientSize();
  EXPECT_EQ(w->FrameSize().width, client.width);
  EXPECT_EQ(w->FrameSize().height, client.height - tb->Height());
  w->Destroy();
  qxtest::Pump();
}

TEST(DataWindow, AChildsSurfaceScrollsInsideItsFrameAndItsMessagesAreTheWindows) {
  auto top = make_shared<gui::DataWindow>();
  ASSERT_TRUE(top->Init(nullptr, gui::ThisModule(), "DATATOP"));
  auto page = make_shared<Page>();
  ASSERT_TRUE(page->Init(top.get(), gui::ThisModule(), "DATAPAGE", true));
  EXPECT_EQ(GetParent(page->Handle()), top->ControlParent());
  gui::Dimension frame = top->FrameSize();
  page->SetOrigin({0, 0});
  page->SetSize(frame);
  top->Show();
  page->Show();
  qxtest::Pump();
  ASSERT_GT(page->SurfaceSize().height, page->FrameSize().height);

  // Page steps posted to the frame move the surface by a frame's height.
  int fh = page->FrameSize().height;
  PostMessageW(page->FrameHandle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  qxtest::Pump();
  EXPECT_EQ(page->ScrollOffset().y, fh);
  EXPECT_EQ(page->Frame()->ScrollPosition(true), fh);
  RECT s{}, f{};
  GetWindowRect(page->Surface()->Handle(), &s);
  GetWindowRect(page->FrameHandle(), &f);
  EXPECT_EQ(f.top - s.top, fh);
  PostMessageW(page->FrameHandle(), WM_VSCROLL, SB_BOTTOM, 0);
  PostMessageW(page->FrameHandle(), WM_HSCROLL, SB_PAGERIGHT, 0);
  qxtest::Pump();
  EXPECT_EQ(page->ScrollOffset().y, page->SurfaceSize().height - fh);
  EXPECT_EQ(page->ScrollOffset().x, page->FrameSize().width);
  PostMessageW(page->FrameHandle(), WM_VSCROLL, SB_PAGEUP, 0);
  PostMessageW(page->FrameHandle(), WM_VSCROLL, SB_TOP, 0);
  PostMessageW(page->FrameHandle(), WM_HSCROLL, SB_LINELEFT, 0);
  qxtest::Pump();
  EXPECT_EQ(page->ScrollOffset().y, 0);
  EXPECT_EQ(page->ScrollOffset().x, page->FrameSize().width - page->LineStep());

  // The surface paints through the page's Expose, and its input is the page's.
  page->SetScrollOffset({0, 0});
  RedrawWindow(top->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  qxtest::Pump();
  auto pic = qxtest::Capture(page->FrameHandle(), qxtest::CaptureFrom::WindowDC);
  EXPECT_EQ(pic.At(5, 5), 0u);
  EXPECT_NE(pic.At(60, 50), 0u);
  HWND surface = page->Surface()->Handle();
  PostMessageW(surface, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  PostMessageW(surface, WM_KEYUP, VK_ESCAPE, 0xC0010001);
  qxtest::Pump();
  EXPECT_EQ(page->seen, (std::vector<std::string>{"mouse", "key 27"}));
  top->Destroy();
  qxtest::Pump();
}

}  // namespace

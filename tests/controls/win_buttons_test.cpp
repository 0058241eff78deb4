// Bitmap buttons and the picker button in a real dialog: the painted look, one message per
// click, the mouse given back, the bitmaps released, and the button placed beside its edit.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/gui.h"
#include "quarnex/pickerseams.h"
#include "quarnex/popupcalc.h"
#include "quarnex/rightsle.h"
#include "quarnex/slebutton.h"
#include "quarnex/wmbitmapbutton.h"
#include "rt/settings.h"

namespace {

using std::make_shared;

// Runs the application's pending work four times, so that messages posted while earlier ones were
// handled (such as the message a picker button posts on a click) are delivered too before a test
// checks the result.
void Pump() {
  for (int i = 0; i < 4; ++i) gui::Application::Current().RunPending();
}

// A bitmap of one colour.
HBITMAP Solid(int w, int h, COLORREF c) {
  // The memory DC is made compatible with the screen so the bitmap has the screen's colour format;
  // the caller owns the returned bitmap and must delete it.
  HDC screen = GetDC(nullptr);
  HBITMAP b = CreateCompatibleBitmap(screen, w, h);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, b);
  HBRUSH brush = CreateSolidBrush(c);
  RECT r{0, 0, w, h};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  // The old object goes back into the DC before DeleteDC, so the new bitmap is no longer selected
  // when it is handed out.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return b;
}

// Reads the colour from the window's DC, so the window must already be painted (the tests call
// UpdateWindow first).
COLORREF PixelAt(HWND h, int x, int y) {
  HDC dc = GetDC(h);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}

// An edit that carries a picker button, as the date, calculator and file edits do.
class PickerSle : public rightSle {
 public:
  using rightSle::AddPickerButton;
  int doubleClicks = 0;
  int clientMessages = 0;   // WM_APP + 5
  bool fromButton = false;  // LSENDFROMBUTTON when the message arrived
  // Records both messages, and whether LSENDFROMBUTTON was set when each one arrived, then passes
  // the event on to rightSle so its normal handling still runs.
  long Dispatch(gui::Event& e) override {
    if (e.message == WM_LBUTTONDBLCLK || e.message == WM_APP + 5) {
      // The conditional picks which counter to increment: doubleClicks for a double-click,
      // clientMessages for WM_APP + 5.
      ++(e.message == WM_LBUTTONDBLCLK ? doubleClicks : clientMessages);
      fromButton = LSENDFROMBUTTON;
    }
    return rightSle::Dispatch(e);
  }
};

class Host : public gui::DialogWindow {
 public:
  // Builds the dialog with no parent from the "SLEDIALOG" template in this test module.
  bool Build() { return Init(HWND(nullptr), gui::ThisModule(), "SLEDIALOG", false); }
};

class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resets the settings first, so number and date settings changed by one test do not carry over
    // into the next.
    rt::ResetSettings();
    ASSERT_TRUE(d->Build());
    d->Show();
    Pump();
  }
  void TearDown() override { d->Destroy(); }
  std::shared_ptr<Host> d = make_shared<Host>();
};

// Blue for the released bitmap and red for the pressed one, so a single pixel shows which bitmap
// was drawn.
const COLORREF kUp = RGB(0, 0, 255), kDown = RGB(255, 0, 0);

TEST_F(Buttons, TheDownBitmapIsPaintedWhilePressed) {
  auto b = make_shared<wmBitmapButton>();
  ASSERT_TRUE(b->Init(d.get(), 200, gui::Point{10, 10}, gui::Dimension{30, 20}));
  b->HBITMAPUP = Solid(30, 20, kUp);
  b->HBITMAPDOWN = Solid(30, 20, kDown);
  // The owner-draw style means the pixels come from the button's own drawing, not the system's
  // push-button look.
  EXPECT_EQ(GetWindowLongPtrW(b->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  // Two rounds check that the state switches back and forth, not just once.
  for (int round = 0; round < 2; ++round) {
    b->Send(BM_SETSTATE, TRUE);
    UpdateWindow(b->Handle());
    EXPECT_TRUE(b->LDOWN);
    EXPECT_EQ(PixelAt(b->Handle(), 5, 5), kDown);
    b->Send(BM_SETSTATE, FALSE);
    UpdateWindow(b->Handle());
    EXPECT_FALSE(b->LDOWN);
    EXPECT_EQ(PixelAt(b->Handle(), 5, 5), kUp);
  }
  // Beyond a smaller bitmap the button shows its face.
  DeleteObject(b->HBITMAPUP);
  // A 10 by 10 bitmap: pixel (5, 5) falls inside it, while (20, 15) falls outside it on the
  // button's face.
  b->HBITMAPUP = Solid(10, 10, kUp);
  // Erasing as well as invalidating clears the old 30 by 20 picture, so only the new bitmap and
  // the face remain.
  InvalidateRect(b->Handle(), nullptr, TRUE);
  UpdateWindow(b->Handle());
  EXPECT_EQ(PixelAt(b->Handle(), 5, 5), kUp);
  EXPECT_EQ(PixelAt(b->Handle(), 20, 15), GetSysColor(COLOR_BTNFACE));
}

TEST_F(Buttons, BitmapsGoWithTheirButton) {
  auto b = make_shared<wmBitmapButton>();
  ASSERT_TRUE(b->Init(d.get(), 201, gui::Point{10, 10}, gui::Dimension{30, 20}));
  HBITMAP up = b->HBITMAPUP = Solid(30, 20, kUp);
  HBITMAP down = b->HBITMAPDOWN = Solid(30, 20, kDown);
  b->destroy();
  // GetObjectType returns 0 once a handle no longer names a GDI object, which shows that destroy
  // deleted both bitmaps.
  EXPECT_EQ(GetObjectType(up), 0u);
  EXPECT_EQ(GetObjectType(down), 0u);
  EXPECT_EQ(b->HBITMAPUP, nullptr);

  // Also when the owner's window goes without the button's destroy.
  auto c = make_shared<wmBitmapButton>();
  ASSERT_TRUE(c->Init(d.get(), 202, gui::Point{50, 10}, gui::Dimension{30, 20}));
  up = c->HBITMAPUP = Solid(30, 20, kUp);
  // The dialog's window is destroyed directly, with no destroy call on the button, so only the
  // child window's destruction can release the bitmap.
  DestroyWindow(d->Handle());
  Pump();
  EXPECT_EQ(GetObjectType(up), 0u);
}

TEST_F(Buttons, APickerButtonPostsOneMessagePerClickAndLetsTheMouseGo) {
  // The date edit's picker answers at once instead of opening the calendar dialog.
  auto calendar = qx::seams::CalendarPickerSeam().Install([](rightSle&) { return rt::Date{}; });
  auto e = make_shared<PickerSle>();
  ASSERT_TRUE(e->Init(d.get(), 300, gui::Point{10, 100}, gui::Dimension{100, 20}));
  // A date edit: its double-click opens the picker (an edit's own double-click would take the
  // mouse until a button-up that never comes).
  e->SetFieldSpec(gui::FieldSpec('D'));
  ASSERT_TRUE(e->AddPickerButton(rightSle::PickerButton::Date));
  auto b = std::dynamic_pointer_cast<SLEButton>(e->pb());
  ASSERT_TRUE(b);
  Pump();

  // Send delivers the mouse messages at once; the message the button posts in reply only arrives
  // with the Pump.
  auto click = [&] {
    b->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    b->Send(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
  };
  click();
  EXPECT_EQ(e->doubleClicks, 1);
  EXPECT_TRUE(e->fromButton);
  EXPECT_EQ(GetCapture(), nullptr) << "nothing keeps the mouse after a click";
  EXPECT_FALSE(b->LDOWN) << "the button looks released";
  EXPECT_EQ(SendMessageW(b->Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  click();
  EXPECT_EQ(e->doubleClicks, 2);

  // A button-up that follows no button-down posts nothing.
  b->Send(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  Pump();
  EXPECT_EQ(e->doubleClicks, 2);

  // A message chosen by the client is posted instead of the double-click, not besides it.
  b->NMESSAGE = WM_APP + 5;
  e->fromButton = false;
  click();
  EXPECT_EQ(e->clientMessages, 1);
  EXPECT_TRUE(e->fromButton);
  EXPECT_EQ(e->doubleClicks, 2);
}

TEST_F(Buttons, ThePickerButtonSitsAtTheEditsRightEnd) {
  struct Case {
    rightSle::PickerButton kind;
    int buttonX, buttonWidth, editWidth;
  } cases[] = {
      {rightSle::PickerButton::Date, 84, 26, 75},
      {rightSle::PickerButton::Calc, 82, 30, 70},
      {rightSle::PickerButton::File, 88, 22, 79},
  };
  int id = 400;
  for (const Case& c : cases) {
    auto e = make_shared<PickerSle>();
    ASSERT_TRUE(e->Init(d.get(), id++, gui::Point{10, 60}, gui::Dimension{100, 20}));
    RECT before;
    GetWindowRect(e->Handle(), &before);
    ASSERT_TRUE(e->AddPickerButton(c.kind));
    RECT er, br;
    GetWindowRect(e->Handle(), &er);
    GetWindowRect(e->pb()->Handle(), &br);
    POINT origin{0, 0};
    // The dialog's client origin on screen turns the button's screen position into dialog
    // coordinates for buttonX.
    ClientToScreen(d->Handle(), &origin);
    EXPECT_EQ(er.right - er.left, c.editWidth);
    EXPECT_EQ(er.left, before.left) << "the edit stays where it was";
    EXPECT_EQ(br.left - origin.x, c.buttonX);
    EXPECT_EQ(br.right - br.left, c.buttonWidth);
    EXPECT_EQ(br.top, er.top) << "tops level";
    EXPECT_EQ(br.bottom, er.bottom + 1) << "one pixel below the edit";
    EXPECT_TRUE(IsWindowVisible(e->pb()->Handle()));
    EXPECT_NE(GetWindowLongPtrW(e->pb()->Handle(), GWL_STYLE) & WS_TABSTOP, 0)
        << "a push button, with its tab stop";
  }
  // A read-only edit gets a disabled button.
  auto r = make_shared<PickerSle>();
  ASSERT_TRUE(r->Init(d.get(), 450, gui::Point{10, 20}, gui::Dimension{100, 20}));
  // Read-only is set before the button is added, so the button is created disabled.
  r->SetReadOnly(true);
  ASSERT_TRUE(r->AddPickerButton(rightSle::PickerButton::Calc));
  EXPECT_FALSE(IsWindowEnabled(r->pb()->Handle()));
}

TEST(LibraryPictures, TheEightButtonBitmapsAndTheCalculatorIcon) {
  // GetModuleHandleW only finds a module already loaded in the process; it does not load the
  // library.
  HMODULE lib = GetModuleHandleW(L"QUARNEX.dll");
  ASSERT_TRUE(lib);
  struct Case {
    const wchar_t* name;
    int width, height;
  } cases[] = {
      {L"CALCUP", 30, 20},       {L"CALCDN", 30, 20},       {L"IBM_MAGNIFUP", 22, 21},
      {L"IBM_MAGNIFDN", 22, 21}, {L"IBM_CALUP", 26, 21},    {L"IBM_CALDN", 26, 21},
      {L"IBM_FOLDUP", 22, 21},   {L"IBM_FOLDDN", 22, 21},
  };
  for (const Case& c : cases) {
    // LR_CREATEDIBSECTION keeps the stored bit depth, and GetObjectW can then fill a whole
    // DIBSECTION for it.
    auto b = static_cast<HBITMAP>(LoadImageW(lib, c.name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // The width is streamed out to show which case failed.
    ASSERT_TRUE(b) << c.width;
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectW(b, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidth, c.width);
    EXPECT_EQ(ds.dsBm.bmHeight, c.height);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 4) << "16 colours";
    DeleteObject(b);
  }
  POPUPCALCICO icon;
  ASSERT_TRUE(icon.IsValid());
  ICONINFO info{};
  // GetIconInfo gives the caller copies of the colour and mask bitmaps, which is why both are
  // deleted at the end.
  ASSERT_TRUE(GetIconInfo(icon.Handle(), &info));
  BITMAP bm{};
  GetObjectW(info.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 32);
  EXPECT_EQ(bm.bmHeight, 32);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

TEST_F(Buttons, APickerButtonCarriesItsLibraryBitmaps) {
  auto e = make_shared<PickerSle>();
  ASSERT_TRUE(e->Init(d.get(), 500, gui::Point{10, 100}, gui::Dimension{100, 20}));
  ASSERT_TRUE(e->AddPickerButton(rightSle::PickerButton::Calc));
  auto b = std::dynamic_pointer_cast<SLEButton>(e->pb());
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->HBITMAPUP);
  EXPECT_TRUE(b->HBITMAPDOWN);
  // The released look's frame: white at the top-left, black at the bottom-right.
  UpdateWindow(b->Handle());
  // On a 30 by 20 button, (0, 0) and (29, 19) are the top-left and bottom-right corners of the
  // frame.
  EXPECT_EQ(PixelAt(b->Handle(), 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(b->Handle(), 29, 19), RGB(0, 0, 0));
}

}  // namespace

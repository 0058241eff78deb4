// The print-form setup, its preview and the graphic-print dialog as windows: on pretend
// printers whose pages are recorded, and (child modes, run by printform_test.sh) on the
// suite's PostScript printer.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources/form_ids.h"
#include "gui/gui.h"
#include "qx_picture.h"
#include "qx_printer.h"
#include "qx_test.h"
#include "qx_window.h"
#include "quarnex/fgoto.h"
#include "quarnex/fgrafprint.h"
#include "quarnex/formsetup.h"
#include "quarnex/preview.h"
#include "rt/codepage.h"
#include "rt/files.h"

namespace {

// A report of `sheets` sheets of `rows` lines: "Лист s строка r".
std::string Report(int sheets, int rows) {
  std::string s;
  for (int k = 1; k <= sheets; ++k)
    for (int r = 1; r <= rows; ++r)
      s += "Лист " + std::to_string(k) + " строка " + std::to_string(r) + "\r\n";
  return s;
}

// The viewer as the print form sees it: its settings and a page file made from a text.
class Host : public PrintFormHost {
 public:
  explicit Host(std::string text) : text_(std::move(text)) {
    settings.ROWDOC = 10;
    settings.PRNDEVICE = std::make_shared<gui::PrintingDevice>();
  }
  gui::Window* HostWindow() override { return nullptr; }
  PrintFormSettings& PrintSettings() override { return settings; }
  std::string FullName() const override { return "Q:\\RPT\\REPORT.TXT"; }
  bool WritePageFile(const std::string& path) override {
    written.push_back(path);
    return !failWrite && qxtest::WriteFile(path, text_);
  }
  PrintFormSettings settings;
  std::vector<std::string> written;
  bool failWrite = false;

 private:
  std::string text_;
};

void Click(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
void SetText(HWND dialog, int id, const char* text) {
  SetDlgItemTextW(dialog, id, rt::ToWide(text).c_str());
}

// An edit's text without the blanks its picture fills in.
std::string Text(HWND dialog, int id) {
  wchar_t text[64] = {};
  GetDlgItemTextW(dialog, id, text, 64);
  std::string s = rt::FromWide(text);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> Firsts(gui::RecordingPrintSurface& s) {
  std::vector<std::string> out;
  for (size_t p = 0; p < s.Pages().size(); ++p) {
    auto t = s.PageTexts(p);
    out.push_back(t.empty() ? "" : t.front());
  }
  return out;
}

// A set-up dialog for a report on the pretend printer; destroyed with the dialog's windows
// pumped away when the test ends.
struct OpenForm {
  explicit OpenForm(int sheets = 3) : host(Report(sheets, 10)) {}
  ~OpenForm() {
    form->Destroy();
    qxtest::Pump();
  }
  ::testing::AssertionResult Init() {
    if (!form->Init(&host)) return ::testing::AssertionFailure() << "the set-up did not open";
    return ::testing::AssertionSuccess();
  }
  // The set-up and its preview, open.
  ::testing::AssertionResult InitWithPreview() {
    auto opened = Init();
    if (!opened) return opened;
    form->PushPreview();
    preview = form->Preview();
    if (!preview) return ::testing::AssertionFailure() << "no preview";
    return ::testing::AssertionSuccess();
  }
  qxtest::PrinterScope printers;
  Host host;
  std::shared_ptr<FormSetup> form = std::make_shared<FormSetup>();
  std::shared_ptr<PreView> preview;
};

}  // namespace

TEST(FormSetup, WithoutAPrinterAMessageAndNothingElse) {
  qxtest::PrinterScope none(std::vector<std::string>{});
  qxtest::RecordedBoxes boxes;
  Host host(Report(3, 10));
  for (bool withDevice : {true, false}) {
    if (!withDevice) host.settings.PRNDEVICE.reset();
    auto form = std::make_shared<FormSetup>();
    ASSERT_TRUE(form->Init(&host));
    host.settings.ROWDOC = 0;
    form->PushPreview();
    form->PushPCH();
    EXPECT_EQ(host.settings.ROWDOC, 66) << "the print button never keeps a sheet length of 0";
    EXPECT_EQ(form->Preview(), nullptr);
    EXPECT_EQ(form->PTRHANDLE, rt::F_ERROR);
    form->PushPrint();  // a device that is not valid: the message; no device: nothing
    form->Destroy();
  }
  EXPECT_TRUE(host.written.empty());
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>(5, "Не установлен принтер!!")));
}

TEST(FormSetup, PreviewRebuildsThePageFileAndClosingCleansUp) {
  qxtest::PrinterScope printers;
  qxtest::StandardDialogs dialogs;
  Host host(Report(3, 10));
  auto form = std::make_shared<FormSetup>();
  ASSERT_TRUE(form->Init(&host));
  EXPECT_EQ(form->Caption(), "Настройка  формы");
  EXPECT_EQ(form->OMAINWINDOW, &host);

  form->PushPreview();
  auto preview = form->Preview();
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(host.written.size(), 1u);
  std::string pageFile = host.written[0];
  EXPECT_EQ(pageFile, form->PageFileName());
  EXPECT_EQ(pageFile.find("Q:\\RPT"), std::string::npos) << "never beside the document";
  EXPECT_EQ(preview->PTRHANDLE, form->PTRHANDLE);
  EXPECT_FALSE(form->lPreView());
  ASSERT_NE(host.settings.PRNFONT, nullptr) << "the preview gives the viewer a font";
  EXPECT_EQ(host.settings.PRNFONTNAME, "Courier New");
  EXPECT_EQ(host.settings.PRNFONT->PitchAndFamily() & 3, FIXED_PITCH);
  // The page of the pretend printer (203 x 288 mm) on a 96-dpi screen, 10 lines a sheet.
  ASSERT_NE(preview->oPageView(), nullptr);
  EXPECT_EQ(preview->oPageView()->nPageWidth, 767);
  EXPECT_EQ(preview->oPageView()->nPageHeight, 1089);
  EXPECT_EQ(preview->oPageView()->nLineStep, (1089 - 76) / 10);

  // A second request writes the page file again and re-points the open preview.
  rt::FHandle first = form->PTRHANDLE;
  form->PushPreview();
  EXPECT_EQ(form->Preview(), preview) << "brought forward, not rebuilt";
  EXPECT_EQ(host.written.size(), 2u);
  EXPECT_EQ(preview->PTRHANDLE, form->PTRHANDLE);
  EXPECT_NE(preview->PTRHANDLE, first);

  // A failed rewrite leaves no handle that the preview could still read through.
  host.failWrite = true;
  form->PushPreview();
  EXPECT_EQ(form->PTRHANDLE, rt::F_ERROR);
  EXPECT_EQ(preview->PTRHANDLE, rt::F_ERROR);
  host.failWrite = false;

  // The font button lists fixed-pitch fonts; a choice reaches the viewer.
  LOGFONTW lf{};
  lf.lfHeight = -16;
  wcscpy(lf.lfFaceName, L"Lucida Console");
  dialogs.fonts.push_back(lf);
  form->PushFont();
  ASSERT_EQ(dialogs.fontCalls.size(), 1u);
  EXPECT_TRUE(dialogs.fontCalls[0].fixedPitchOnly);
  EXPECT_EQ(host.settings.PRNFONTNAME, "Lucida Console");
  form->PushFont();  // cancelled
  EXPECT_EQ(host.settings.PRNFONTNAME, "Lucida Console");

  // The printer button: the orientation goes to the set-up and comes back.
  host.settings.PRNORIENTATION = 2;
  printers.setup = [](HWND, gui::PrintingDevice& d) {
    EXPECT_EQ(d.Orientation(), 2);
    d.SetOrientation(1);
    return false;
  };
  form->PushPrint();
  EXPECT_EQ(printers.setups, 1);
  EXPECT_EQ(host.settings.PRNORIENTATION, 1) << "taken back also when cancelled";

  // "Выйти": the typed margins reach the viewer, the preview goes, the page file too.
  SetText(form->Handle(), IDC_FORM_LEFT, "25");
  SetText(form->Handle(), IDC_FORM_COND, "80");
  Click(form->Handle(), IDC_FORM_EXIT);
  form->Show();
  EXPECT_FLOAT_EQ(host.settings.MELEFT, 25);
  EXPECT_EQ(host.settings.PRNFONTCOND, 80);
  EXPECT_EQ(form->Preview(), nullptr);
  EXPECT_FALSE(preview->IsValid());
  EXPECT_EQ(form->PTRHANDLE, rt::F_ERROR);
  EXPECT_FALSE(qxtest::Exists(pageFile));
  form->Destroy();
  qxtest::Pump();
}

// The preview on the screen: its toolbar, and at each zoom level a white page with dark text.
TEST(PreView, TheScreenShowsAPageWithTextAtEachZoomLevel) {
  OpenForm fx;
  ASSERT_TRUE(fx.InitWithPreview());
  qxtest::Pump();
  // The buttons come from the library's command table: in the table's order whatever the
  // order they are asked for in, with the table's own tips where none is given.
  const gui::ToolBar& tb = *fx.preview->GetToolBar();
  std::vector<int> commands;
  for (int i = 0; i < tb.ItemCount(); ++i) {
    TBBUTTON b{};
    tb.Send(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
    if (!(b.fsStyle & BTNS_SEP)) commands.push_back(b.idCommand);
  }
  EXPECT_EQ(commands, (std::vector<int>{kCmdTop, kCmdDown, kCmdUp, kCmdBottom, kCmdRefresh,
                                        kCmdPrint, kCmdZoomIn, kCmdZoomOut, kCmdGoto, kCmdExit}));
  auto tip = [&](int command) {
    HWND tips = reinterpret_cast<HWND>(tb.Send(TB_GETTOOLTIPS));
    wchar_t buf[256] = {};
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = tb.Handle();
    ti.uId = static_cast<UINT_PTR>(command);
    ti.lpszText = buf;
    if (tips) SendMessageW(tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&ti));
    return rt::FromWide(buf);
  };
  EXPECT_EQ(tip(kCmdTop), "Начало");
  EXPECT_EQ(tip(kCmdDown), "Следующая");
  EXPECT_EQ(tip(kCmdPrint), "Печатать лист");
  EXPECT_EQ(tip(kCmdGoto), "Перейти на страницу");

  HWND surface = fx.preview->oPageView()->Surface()->Handle();
  HWND frame = fx.preview->oPageView()->oFormFrameHandl();
  auto shot = [&](const char* name) {
    RedrawWindow(fx.preview->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    qxtest::Pump();
    auto pic = qxtest::Capture(frame, qxtest::CaptureFrom::WindowDC);
    if (const char* dir = getenv("QX_SHOTS"))
      qxtest::WriteFile(std::string(dir) + "\\preview_" + name + ".bmp", qxtest::BitmapFile(pic));
    return pic;
  };
  for (int state : {3, 2, 1}) {
    if (state == 2) fx.preview->MaxMin('-');
    if (state == 1) fx.preview->MaxMin('-');
    EXPECT_EQ(fx.preview->MAXMIN, state);
    auto pic = shot(std::to_string(state).c_str());
    // Paper at the page's top-left corner (40 logical units in), text below the top margin.
    int f = state == 3 ? 144 : state == 2 ? 100 : 60;
    int paper = 50 * f / 144;
    EXPECT_EQ(pic.At(paper, paper), 0xFFFFFFu) << "state " << state;
    // The first line's text just inside the margin frame's top-left corner.
    int x0 = (40 + 38) * f / 144, y0 = (40 + 38) * f / 144, dark = 0;
    for (int y = y0 + 1; y < y0 + 7; ++y)
      for (int x = x0 + 2; x < x0 + 40; ++x) dark += qxtest::IsDark(pic.At(x, y), 600) ? 1 : 0;
    EXPECT_GT(dark, 5) << "state " << state;
  }
  EXPECT_EQ(fx.preview->ISCALE, 40);
  EXPECT_FALSE(fx.preview->GetToolBar()->IsItemEnabled(kCmdZoomOut));
  EXPECT_TRUE(fx.preview->GetToolBar()->IsItemEnabled(kCmdZoomIn));
  fx.preview->MaxMin('-');
  EXPECT_EQ(fx.preview->MAXMIN, 1) << "no state below 1";
  fx.preview->MaxMin('+');
  fx.preview->MaxMin('+');
  EXPECT_EQ(fx.preview->MAXMIN, 3);
  EXPECT_FALSE(fx.preview->GetToolBar()->IsItemEnabled(kCmdZoomIn));

  {
    // While a print dialog is open the page view draws nothing.
    PageViewPause printing;
    RedrawWindow(surface, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    auto blank = qxtest::Capture(frame, qxtest::CaptureFrom::WindowDC);
    EXPECT_NE(blank.At(60, 60), 0xFFFFFFu) << "no paper drawn";
  }

  // "Строк:" takes three digits; a number typed there counts from its next focus on.
  EXPECT_EQ(fx.preview->OGETROWDOC->Picture(), "999");
  fx.preview->OGETROWDOC->SetTextValue("120");
  fx.preview->OGETROWDOC->SetFocus();
  qxtest::Pump();
  EXPECT_EQ(fx.host.settings.ROWDOC, 120);
  fx.preview->oPageView()->SetFocus();
  qxtest::Pump();
  fx.host.settings.ROWDOC = 10;

  // Navigation through the toolbar commands; Esc released in the page closes the preview.
  fx.preview->Send(WM_COMMAND, kCmdBottom, 0);
  EXPECT_EQ(fx.preview->LstCurrent(), 3);
  fx.preview->Send(WM_COMMAND, kCmdUp, 0);
  EXPECT_EQ(fx.preview->LstCurrent(), 2);
  fx.preview->Send(WM_COMMAND, kCmdTop, 0);
  EXPECT_EQ(fx.preview->LTOPFILE, 0);
  PostMessageW(surface, WM_KEYUP, VK_ESCAPE, 0xC0010001);
  qxtest::PumpUntil([&] { return !fx.preview->IsValid(); });
  EXPECT_FALSE(fx.preview->IsValid());
  EXPECT_TRUE(fx.form->lPreView()) << "the next request builds a new preview";
  EXPECT_TRUE(fx.host.settings.PREVIEWMINIMIZE);
  EXPECT_GT(fx.host.settings.PREVIEWHEIGHT, 0);
}

// A stored size opens the preview at that size, centred, no higher than the screen less 40;
// a stored size with a side missing or 0 is no size, and the preview opens as without one.
TEST(PreView, TheStoredSizeOnlyWhenBothSidesAreGiven) {
  qxtest::PrinterScope printers;
  Host host(Report(3, 10));
  auto opened = [&](bool stored, int width, int height) {
    host.settings.PREVIEWMINIMIZE = stored;
    host.settings.PREVIEWWIDTH = width;
    host.settings.PREVIEWHEIGHT = height;
    auto form = std::make_shared<FormSetup>();
    RECT r{};
    EXPECT_TRUE(form->Init(&host));
    form->PushPreview();
    if (form->Preview()) GetWindowRect(form->Preview()->Handle(), &r);
    form->Destroy();
    qxtest::Pump();
    return r;
  };
  const RECT plain = opened(false, 0, 0);
  ASSERT_GT(plain.right - plain.left, 100);
  ASSERT_GT(plain.bottom - plain.top, 100);
  struct Case {
    const char* what;
    int width, height;
  };
  for (const Case& t : std::vector<Case>{{"no width", 0, 500},
                                         {"no height", 600, 0},
                                         {"neither", 0, 0},
                                         {"below 0", -600, 500}}) {
    const RECT r = opened(true, t.width, t.height);
    EXPECT_EQ(r.right - r.left, plain.right - plain.left) << t.what;
    EXPECT_EQ(r.bottom - r.top, plain.bottom - plain.top) << t.what;
  }
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  RECT r = opened(true, 500, 400);
  EXPECT_EQ(r.right - r.left, 500);
  EXPECT_EQ(r.bottom - r.top, 400);
  EXPECT_EQ(r.left, (sw - 500 + 1) / 2);
  EXPECT_EQ(r.top, (sh - 400 + 1) / 2);
  r = opened(true, 500, sh + 100);
  EXPECT_EQ(r.bottom - r.top, sh - 40);
  EXPECT_EQ(r.top, 20);
}

// Keys released in the page and the wheel, over the page or over the preview, move the page
// by a page of its frame; the wheel's direction is the sign of its distance, however far.
TEST(PreView, ArrowKeysAndTheWheelScrollThePageByPages) {
  OpenForm fx;
  ASSERT_TRUE(fx.InitWithPreview());
  qxtest::Pump();
  PageView& page = *fx.preview->oPageView();
  const gui::Dimension frame = page.FrameSize();
  ASSERT_GT(page.SurfaceSize().height, 3 * frame.height);
  ASSERT_GT(page.SurfaceSize().width, 2 * frame.width);
  const HWND surface = page.Surface()->Handle();
  auto settlesAt = [&](LONG x, LONG y) {
    qxtest::PumpUntil([&] { return page.ScrollOffset().x == x && page.ScrollOffset().y == y; });
    qxtest::Pump();  // and goes no further
    return page.ScrollOffset().x == x && page.ScrollOffset().y == y;
  };
  auto release = [&](int vk) {
    PostMessageW(surface, WM_KEYUP, static_cast<WPARAM>(vk), 0xC0000001);
  };
  auto wheel = [&](HWND h, int delta) {
    PostMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
  };
  release(VK_DOWN);
  EXPECT_TRUE(settlesAt(0, frame.height)) << "Down";
  release(VK_RIGHT);
  EXPECT_TRUE(settlesAt(frame.width, frame.height)) << "Right";
  release(VK_LEFT);
  EXPECT_TRUE(settlesAt(0, frame.height)) << "Left";
  release(VK_UP);
  EXPECT_TRUE(settlesAt(0, 0)) << "Up";

  struct Turn {
    const char* what;
    int delta;
    LONG y;  // from one page down
  };
  const HWND previewSurface = fx.preview->Surface()->Handle();
  for (HWND target : {surface, previewSurface, fx.preview->Handle()}) {
    for (const Turn& t : std::vector<Turn>{{"a notch towards the user", -WHEEL_DELTA, 2},
                                           {"a notch away", WHEEL_DELTA, 0},
                                           {"seventy notches away", 70 * WHEEL_DELTA, 0},
                                           {"seventy notches towards", -70 * WHEEL_DELTA, 2}}) {
      page.SetScrollOffset({0, frame.height});
      wheel(target, t.delta);
      EXPECT_TRUE(settlesAt(0, t.y * frame.height))
          << t.what << (target == surface ? " over the page" : " over the preview") << " "
          << (target == previewSurface ? "surface" : "") << ": at "
          << page.ScrollOffset().y << " of a frame of " << frame.height;
    }
  }
}

// The page fills the whole of the preview's frame, at the size it opens with and at any other.
TEST(PreView, ThePageFillsTheFrameAtEverySize) {
  OpenForm fx;
  ASSERT_TRUE(fx.InitWithPreview());
  struct Size {
    int width, height;
  };
  for (const Size& size : std::vector<Size>{{0, 0}, {900, 700}, {300, 250}, {500, 400}}) {
    if (size.width)
      SetWindowPos(fx.preview->Handle(), nullptr, 0, 0, size.width, size.height,
                   SWP_NOMOVE | SWP_NOZORDER);
    qxtest::Pump();
    const HWND frame = fx.preview->FrameHandle();
    RECT client{}, page{};
    GetClientRect(frame, &client);
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    GetWindowRect(fx.preview->oPageView()->Handle(), &page);
    EXPECT_EQ(page.left, client.left) << size.width;
    EXPECT_EQ(page.top, client.top) << size.width;
    EXPECT_EQ(page.right, client.right) << size.width;
    EXPECT_EQ(page.bottom, client.bottom) << size.width;
    EXPECT_FALSE(GetWindowLongPtrW(frame, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL))
        << "nothing of the preview's own to scroll at " << size.width;
  }
}

// Whenever the preview paints, its own surface stands unscrolled and its frame in its place:
// only the page inside scrolls.
TEST(PreView, PaintingPutsTheSurfaceAndTheFrameBack) {
  OpenForm fx;
  ASSERT_TRUE(fx.InitWithPreview());
  qxtest::Pump();
  // A surface larger than the frame, scrolled.
  fx.preview->Surface()->SetSize({900, 700});
  fx.preview->SetScrollOffset({30, 20});
  ASSERT_EQ(fx.preview->ScrollOffset().x, 30);
  ASSERT_EQ(fx.preview->ScrollOffset().y, 20);
  const HWND frame = fx.preview->FrameHandle();
  SetWindowPos(frame, nullptr, 7, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_NE(fx.preview->Frame()->Origin().x, 0);
  RedrawWindow(fx.preview->Surface()->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  qxtest::Pump();
  EXPECT_EQ(fx.preview->ScrollOffset().x, 0);
  EXPECT_EQ(fx.preview->ScrollOffset().y, 0);
  EXPECT_EQ(fx.preview->Frame()->Origin().x, 0);
  EXPECT_EQ(fx.preview->Frame()->Origin().y, 0);
  RECT fr{}, client{};
  GetWindowRect(frame, &fr);
  MapWindowPoints(nullptr, fx.preview->Handle(), reinterpret_cast<POINT*>(&fr), 2);
  GetClientRect(fx.preview->Handle(), &client);
  EXPECT_EQ(fr.bottom, client.bottom) << "the frame's bottom on the client area's";
  EXPECT_EQ(fr.top, fx.preview->GetToolBar()->Height()) << "below the toolbar";
}

TEST(FGoto, ANumberSelectsASheetAndZeroOrNothingLeavesIt) {
  OpenForm fx;
  ASSERT_TRUE(fx.InitWithPreview());
  struct Case {
    const char* typed;
    int result;
    int32_t sheet;
  };
  for (const Case& t : std::vector<Case>{{"2", 1, 2}, {"0", 0, 2}, {"", 0, 2}, {"7", 1, 3}}) {
    auto go = std::make_shared<FGoto>();
    ASSERT_TRUE(go->Init(fx.preview.get(), fx.preview.get()));
    EXPECT_EQ(go->Caption(), "ПЕРЕХОД ");
    SetText(go->Handle(), IDC_GOTO_EDIT, t.typed);
    Click(go->Handle(), IDC_GOTO_GO);
    go->Show();
    EXPECT_EQ(go->Result(), t.result) << t.typed;
    EXPECT_EQ(fx.preview->LstCurrent(), t.sheet) << t.typed;
    go->Destroy();
  }
}

// --- The graphic-print dialog on a recording printer ---

// However the print dialog ends, the page view draws again: also when it never ran.
TEST(FGrafPrint, ADialogThatNeverRanLetsThePageViewDrawAgain) {
  OpenForm fx(3);
  ASSERT_TRUE(fx.Init());
  {
    auto dialog = std::make_shared<FGrafPrint>();
    ASSERT_TRUE(dialog->Init(fx.form.get()));
    EXPECT_FALSE(lPaintPageView);
    dialog->Destroy();
  }
  qxtest::Pump();
  EXPECT_TRUE(lPaintPageView);
}

TEST(FGrafPrint, ARangeFromTheSetupDialogAndTheCurrentSheetFromThePreview) {
  OpenForm fx(5);
  ASSERT_TRUE(fx.Init());
  {
    qxtest::DialogDriver d;
    d.Add("ПЕЧАТАТЬ", [](HWND h) {
      EXPECT_EQ(Text(h, IDC_GRAF_FROM), "1");
      EXPECT_EQ(Text(h, IDC_GRAF_TO), "5");
      SetText(h, IDC_GRAF_FROM, "2");
      SetText(h, IDC_GRAF_TO, "3");
      Click(h, IDC_GRAF_DOC);
    });
    fx.form->PushPCH();
    EXPECT_TRUE(d.Done());
  }
  EXPECT_EQ(Firsts(fx.printers.Surface()),
            (std::vector<std::string>{"Лист 2 строка 1", "Лист 3 строка 1"}));
  EXPECT_EQ(fx.form->LTOPFILE, 0) << "the owner's sheet is put back";
  EXPECT_TRUE(lPaintPageView);

  // From the preview on sheet 2 of 5: the edits show 2 and 5; "Тек. лист" prints sheet 2.
  fx.form->PushPreview();
  fx.preview = fx.form->Preview();
  ASSERT_NE(fx.preview, nullptr);
  fx.preview->LstGet(2);
  int64_t sheet2 = fx.preview->LTOPFILE;
  {
    qxtest::DialogDriver d;
    d.Add("ПЕЧАТАТЬ", [&](HWND h) {
      EXPECT_EQ(Text(h, IDC_GRAF_FROM), "2");
      EXPECT_EQ(Text(h, IDC_GRAF_TO), "5");
      EXPECT_FALSE(lPaintPageView);
      EXPECT_FALSE(IsWindowEnabled(fx.form->Handle())) << "the setup waits for the print dialog";
      gui::Event close(fx.form->Handle(), WM_CLOSE, 0, 0);
      EXPECT_FALSE(fx.form->QueryClose(close));
      Click(h, IDC_GRAF_CURLST);
    });
    fx.preview->Send(WM_COMMAND, kCmdPrint, 0);
    EXPECT_TRUE(d.Done());
  }
  ASSERT_EQ(fx.printers.Surface().Pages().size(), 3u);
  EXPECT_EQ(fx.printers.Surface().PageTexts(2).front(), "Лист 2 строка 1");
  EXPECT_EQ(fx.preview->LTOPFILE, sheet2);
  EXPECT_TRUE(IsWindowEnabled(fx.form->Handle()));
}

// A print surface that presses the break while its third page is sent.
class BreakingSurface : public gui::RecordingPrintSurface {
 public:
  bool EndPage() override {
    if (Pages().size() == 2) {
      HWND dialog = FindWindowW(nullptr, rt::ToWide("ПЕЧАТАТЬ").c_str());
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_GRAF_BREAK)));
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_GRAF_DOC)));
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_GRAF_EXIT)));
      Click(dialog, IDC_GRAF_BREAK);
    }
    return RecordingPrintSurface::EndPage();
  }
};

TEST(FGrafPrint, ABreakWhilePagesAreSentEndsTheDocumentAfterThatPage) {
  auto surface = std::make_shared<BreakingSurface>();
  gui::seams::Printers p;
  p.printers = {"Test Printer"};
  p.open = [surface](const gui::PrintingDevice&) { return surface; };
  auto printers = gui::seams::PrintersSeam().Install(p);
  {
    Host host(Report(10, 10));
    auto form = std::make_shared<FormSetup>();
    ASSERT_TRUE(form->Init(&host));
    qxtest::DialogDriver d;
    d.Add("ПЕЧАТАТЬ", [](HWND h) { Click(h, IDC_GRAF_DOC); });
    form->PushPCH();
    form->Destroy();
  }
  EXPECT_EQ(surface->Pages().size(), 3u);
  EXPECT_EQ(surface->Calls().back(), "EndDoc");
  qxtest::Pump();
}

// --- Child modes for printform_test.sh: the suite's PostScript printer ---

namespace {

int PrintWith(int orientation, const char* from, const char* to, bool pressBreak) {
  Host host(Report(5, 20));
  host.settings.ROWDOC = 20;
  host.settings.PRNORIENTATION = orientation;
  host.settings.PRNDEVICE->SetOrientation(orientation);
  host.settings.PRNFONT = std::make_shared<gui::Font>(10, "Courier New");
  auto form = std::make_shared<FormSetup>();
  if (!form->Init(&host)) return 2;
  qxtest::DialogDriver d;
  d.Add("ПЕЧАТАТЬ", [&](HWND h) {
    SetText(h, IDC_GRAF_FROM, from);
    SetText(h, IDC_GRAF_TO, to);
    if (pressBreak) Click(h, IDC_GRAF_BREAK);  // reaches the dialog once the job runs
    SendMessageW(GetDlgItem(h, IDC_GRAF_DOC), BM_CLICK, 0, 0);
  });
  form->PushPCH();
  form->Destroy();
  return d.Done() ? 0 : 3;
}

}  // namespace

QX_CHILD(ps_range) { return PrintWith(1, "2", "4", false); }
QX_CHILD(ps_landscape) { return PrintWith(2, "1", "1", false); }
QX_CHILD(ps_break) { return PrintWith(1, "1", "5", true); }

// A printer that is listed but cannot print: a message, nothing printed, the dialog ends.
TEST(FGrafPrint, AJobThatCannotPrintIsToldAndPrintsNothing) {
  gui::seams::Printers p;
  p.printers = {"Broken Printer"};
  p.open = [](const gui::PrintingDevice&) { return std::shared_ptr<gui::PrintSurface>(); };
  auto printers = gui::seams::PrintersSeam().Install(p);
  qxtest::RecordedBoxes boxes;
  {
    Host host(Report(2, 10));
    auto form = std::make_shared<FormSetup>();
    ASSERT_TRUE(form->Init(&host));
    qxtest::DialogDriver d;
    d.Add("ПЕЧАТАТЬ", [](HWND h) { Click(h, IDC_GRAF_DOC); });
    form->PushPCH();
    EXPECT_TRUE(d.Done());
    EXPECT_TRUE(lPaintPageView);
    form->Destroy();
  }
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Не установлен принтер!!"}));
  qxtest::Pump();
}


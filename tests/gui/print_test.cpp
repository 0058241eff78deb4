// Printing: jobs page by page on a recorded printer (breaks, failures, fonts for the printer's
// resolution, no printer), the suite's real PostScript printer, and raw bytes to LPT1:.
// print_test.sh reads the real printer's output back with ghostscript and poppler.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gui/gui.h"
#include "qx_printer.h"
#include "qx_test.h"

namespace {

using qxtest::PrinterScope;

// A job that prints `pages` pages of one line each, and calls `onPage` before each.
class LinesJob : public gui::Printer {
 public:
  // The name "Lachoice" is the document name that the recorder shows in its "StartDoc" call.
  LinesJob(std::shared_ptr<gui::PrintingDevice> d, int pages)
      : gui::Printer("Lachoice", std::move(d)), pages_(pages) {}
  // Page numbers start at 1, and the return value says whether another page follows. With pages_
  // at 3 it answers true, true, false, so the job prints three pages.
  bool PrinterExpose(gui::PrinterExposeEvent& e) override {
    if (onPage) onPage(e.PageNo());
    TextPrint("Лист " + std::to_string(e.PageNo()), {100, 200});
    return e.PageNo() < pages_;
  }
  // It is called before the page's text is printed. The tests use it to post a break or to start
  // the job again from inside a page.
  std::function<void(int)> onPage;

 private:
  int pages_;
};

std::shared_ptr<gui::PrintingDevice> DefaultDevice() {
  // A default-built device picks the default printer, which under PrinterScope is the recorded
  // one.
  return std::make_shared<gui::PrintingDevice>();
}

TEST(Printer, PrintsPagesUntilThePageSaysNoMore) {
  PrinterScope printers;
  LinesJob job(DefaultDevice(), 3);
  ASSERT_TRUE(job.IsValid());
  EXPECT_TRUE(job.Start());
  auto& s = printers.Surface();
  // Pages() is indexed from 0, so index 2 holds page 3.
  ASSERT_EQ(s.Pages().size(), 3u);
  EXPECT_EQ(s.PageTexts(2), std::vector<std::string>{"Лист 3"});
  EXPECT_EQ(s.Calls().front(), "StartDoc Lachoice");
  EXPECT_EQ(s.Calls().back(), "EndDoc");
  auto first = s.Pages()[0][0];  // addressed at the bottom of the line, in window coordinates
  EXPECT_EQ(first.textAlign & TA_BOTTOM, static_cast<UINT>(TA_BOTTOM));
  EXPECT_EQ(first.mapMode, MM_TEXT);
}

TEST(Printer, ABreakFinishesThePageAndEndsTheDocument) {
  PrinterScope printers;
  LinesJob job(DefaultDevice(), 10);
  // The break button's click arrives while page 3 is sent.
  HWND sink = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                              nullptr);
  ASSERT_TRUE(sink);
  // The window procedure is a lambda with no captures, turned into a plain function pointer by the
  // unary +. It therefore reaches the job through this static pointer.
  static gui::Printer* current = nullptr;
  current = &job;
  SetWindowLongPtrW(sink, GWLP_WNDPROC,
                    reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                      if (m == WM_APP) current->Abort();
                      return DefWindowProcW(h, m, w, l);
                    }));
  job.onPage = [&](int page) {
    // The message is posted, not sent, so that it is handled from the queue while page 3 is being
    // sent, as a button click would be.
    if (page == 3) PostMessageW(sink, WM_APP, 0, 0);
  };
  EXPECT_TRUE(job.Start());
  DestroyWindow(sink);
  auto& s = printers.Surface();
  EXPECT_EQ(s.Pages().size(), 3u);
  EXPECT_EQ(s.Calls().back(), "EndDoc");
  // A break still ends the document with "EndDoc", and Start reports success for the pages that
  // did print.
  EXPECT_TRUE(job.Aborted());
}

TEST(Printer, FailuresEndTheDocumentOrDropIt) {
  struct Case {
    const char* what;
    bool failStartDoc;
    int failStartPage;
    bool printed;
    size_t pages;
    const char* last;
  };
  // failStartPage names the page whose start fails, and 0 names none. When the spooler refuses the
  // document, "StartDoc" is the last call recorded; when the first page fails, the document is
  // aborted.
  const Case cases[] = {
      {"the spooler refuses the document", true, 0, false, 0, "StartDoc Lachoice"},
      {"the first page fails: nothing worth keeping", false, 1, false, 0, "AbortDoc"},
      {"the third page fails: two pages are kept", false, 3, true, 2, "EndDoc"},
  };
  for (const Case& c : cases) {
    // Each case gets its own scope, so the recorded pages and the failure flags do not carry over
    // to the next one.
    PrinterScope printers;
    printers.Surface().failStartDoc = c.failStartDoc;
    printers.Surface().failStartPage = c.failStartPage;
    LinesJob job(DefaultDevice(), 5);
    EXPECT_EQ(job.Start(), c.printed) << c.what;
    EXPECT_EQ(printers.Surface().Pages().size(), c.pages) << c.what;
    EXPECT_EQ(printers.Surface().Calls().back(), c.last) << c.what;
  }
}

TEST(Printer, AJobDoesNotStartTwice) {
  PrinterScope printers;
  LinesJob job(DefaultDevice(), 2);
  bool nested = true;
  // The nested Start runs inside a page of the running job and answers false; the outer job still
  // prints both of its pages.
  job.onPage = [&](int) { nested = job.Start(); };
  EXPECT_TRUE(job.Start());
  EXPECT_FALSE(nested);
  EXPECT_EQ(printers.Surface().Pages().size(), 2u);
}

TEST(Printer, FontsGetThePrintersHeightForTheirPoints) {
  PrinterScope printers;  // 300 dots per inch
  LinesJob job(DefaultDevice(), 1);
  job.SetFont(std::make_shared<gui::Font>(12, "Courier New"));
  ASSERT_TRUE(job.GetFont());
  // 12 points at 300 dots per inch is 12 * 300 / 72 = 50 dots. The height is negative, which in
  // the LOGFONT convention means a character height.
  EXPECT_EQ(job.GetFont()->Height(), -50) << "12 points at 300 dots per inch";
  EXPECT_EQ(job.GetFont()->PointSize(), 12);
  // A font of a height in device units keeps it.
  LOGFONTW lf = job.GetFont()->LogFont();
  // A positive height is taken as device units and kept as it is, without scaling by the printer's
  // resolution.
  lf.lfHeight = 40;
  lf.lfWidth = 20;
  job.SetFont(std::make_shared<gui::Font>(lf));
  EXPECT_EQ(job.GetFont()->Height(), 40);
  EXPECT_EQ(job.GetFont()->Width(), 20);
  EXPECT_TRUE(job.Start());
  auto page = printers.Surface().Pages().at(0);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].fontHeight, 40) << "the page prints in the printer's font";
  EXPECT_EQ(job.CanvasArea(), (gui::Dimension{2400, 3400}));
}

TEST(Printer, NoPrinterIsAnAnswer) {
  // An empty list means the scope has no printers at all. Every call that follows must still
  // return without a device: printing and setting a font are no-ops, and Handle() stays null.
  PrinterScope none(std::vector<std::string>{});
  auto device = DefaultDevice();
  EXPECT_FALSE(device->IsValid());
  EXPECT_EQ(device->Orientation(), 0);
  device->SetOrientation(2);
  EXPECT_FALSE(device->Setup(nullptr));
  LinesJob job(device, 1);
  EXPECT_FALSE(job.IsValid());
  EXPECT_FALSE(job.Start());
  job.TextPrint("x", {0, 0});
  job.SetFont(std::make_shared<gui::Font>(10, "Arial"));
  EXPECT_EQ(job.Handle(), nullptr);
  // A job without a device, or a device named for a printer that does not exist, is invalid as
  // well.
  LinesJob nothing(nullptr, 1);
  EXPECT_FALSE(nothing.IsValid());
  EXPECT_FALSE(gui::PrintingDevice("Elsewhere").IsValid());
}

TEST(PrintingDevice, OrientationAndPaperGoToTheSettings) {
  PrinterScope printers({"One", "Two"});
  gui::PrintingDevice d("Two");
  ASSERT_TRUE(d.IsValid());
  EXPECT_EQ(d.Name(), "Two");
  // Orientation 1 is upright; 2 is written into the DEVMODE as landscape.
  EXPECT_EQ(d.Orientation(), 1);
  d.SetOrientation(2);
  EXPECT_EQ(d.GetDevMode()->dmOrientation, DMORIENT_LANDSCAPE);
  // Only 1 and 2 are passed on; any other value leaves the orientation as it was.
  for (int bad : {0, 3, -1}) {
    d.SetOrientation(bad);
    EXPECT_EQ(d.Orientation(), 2) << bad << " is not passed on";
  }
  d.SetPaperSize(DMPAPER_A3);
  EXPECT_EQ(d.PaperSize(), DMPAPER_A3);
  // printers.setup answers Setup in place of a dialog, and setups counts how often it was asked.
  printers.setup = [](HWND, gui::PrintingDevice& dev) {
    dev.SetOrientation(1);
    return true;
  };
  EXPECT_TRUE(d.Setup(nullptr));
  EXPECT_EQ(d.Orientation(), 1);
  EXPECT_EQ(printers.setups, 1);
}

// The suite's own printer (tools/wine-env.sh): found as the default, with real settings.
TEST(RealPrinter, TheTestPrinterIsTheDefault) {
  gui::PrintingDevice d;
  ASSERT_TRUE(d.IsValid()) << "the test prefix has no printer";
  EXPECT_EQ(d.Name(), "QX PostScript");
  gui::PrintingDevice byName("QX PostScript");
  EXPECT_TRUE(byName.IsValid());
  EXPECT_FALSE(gui::PrintingDevice("No Such Printer").IsValid());
  EXPECT_GT(d.Papers().size(), 0u);

  // Orientation from the settings reaches the device context: the page turns.
  d.SetOrientation(1);
  // Each Printer gets its own device, built from d's settings at that moment, so the later
  // SetOrientation on d only reaches the second one.
  gui::Printer upright("x", std::make_shared<gui::PrintingDevice>(d));
  d.SetOrientation(2);
  gui::Printer turned("x", std::make_shared<gui::PrintingDevice>(d));
  ASSERT_TRUE(upright.IsValid());
  ASSERT_TRUE(turned.IsValid());
  gui::Dimension u = upright.CanvasArea(), t = turned.CanvasArea();
  EXPECT_GT(u.height, u.width);
  EXPECT_EQ(t.width, u.height);
  EXPECT_EQ(t.height, u.width);
  // A point size gives the printer's height.
  int dpi = upright.GetCanvas()->DeviceCaps(LOGPIXELSY);
  EXPECT_GT(dpi, 96);
  upright.SetFont(std::make_shared<gui::Font>(10, "Courier New"));
  EXPECT_EQ(upright.GetFont()->Height(), -MulDiv(10, dpi, 72));
}

// Two pages of Cyrillic text on the real printer; print_test.sh reads them back.
QX_CHILD(print_pages) {
  class TwoPages : public gui::Printer {
   public:
    using gui::Printer::Printer;
    bool PrinterExpose(gui::PrinterExposeEvent& e) override {
      // The lines go at 2/20 and 3/20 of the page's height, whatever the paper is.
      int step = CanvasArea().height / 20;
      if (e.PageNo() == 1) {
        TextPrint("Первая страница", {step, 2 * step});
        TextPrint("ИТОГО: 125 руб.", {step, 3 * step});
        // Answering true on page 1 asks for page 2; page 2 answers false and ends the job.
        return true;
      }
      TextPrint("Вторая страница", {step, 2 * step});
      TextPrint("Конец отчёта", {step, 3 * step});
      return false;
    }
  };
  TwoPages job("Lachoice", std::make_shared<gui::PrintingDevice>());
  // Each failing step returns its own exit code, so the caller can tell which one failed.
  if (!job.IsValid()) return 2;
  job.SetFont(std::make_shared<gui::Font>(14, "Courier New"));
  if (!job.Start()) return 3;
  return job.PagesPrinted() == 2 ? 0 : 4;
}

TEST(PrinterPort, BytesReachTheLpt1FileExactly) {
  std::string out = qxtest::FixtureDrive() + "\\printer\\lpt1.out";
  // Writing an empty file first creates the output or truncates it, so the comparison below sees
  // only this test's bytes.
  ASSERT_TRUE(qxtest::WriteFile(out, "")) << "LPT1: is not mapped in the test prefix";
  std::string bytes;
  // All 256 byte values, then escape codes, a form feed and Cyrillic text, have to arrive with no
  // translation.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += "\x1bP\x12\r\nИТОГО\x0c\n";
  gui::PrinterPort port;
  ASSERT_TRUE(port.Open("LPT1:")) << port.Error();
  EXPECT_TRUE(port.Write(bytes));
  EXPECT_TRUE(port.Close());
  EXPECT_EQ(qxtest::ReadFile(out), bytes);

  gui::PrinterPort missing;
  // A port that is not mapped fails to open and leaves a nonzero error; Write on a port that is
  // not open answers false.
  EXPECT_FALSE(missing.Open("LPT9:"));
  EXPECT_NE(missing.Error(), 0u);
  EXPECT_FALSE(missing.Write("x"));
}

}  // namespace

// The set-up dialog of a real printer goes through the standard dialog's seam: the user's
// answer reaches the device only when confirmed.
TEST(RealPrinter, SetupGoesThroughThePrintSetupSeam) {
  gui::PrintingDevice d;
  ASSERT_TRUE(d.IsValid());
  d.SetOrientation(1);
  gui::PrintSetupCall seen;
  bool confirm = true;
  // The seam is installed for as long as setup lives. The answer hands back the call's own DEVMODE
  // and DEVNAMES bytes with the orientation turned to landscape.
  auto setup = gui::seams::PrintSetupSeam().Install([&](const gui::PrintSetupCall& c) {
    seen = c;
    gui::PrintSetupAnswer a;
    a.confirmed = confirm;
    a.devMode = c.devMode;
    a.devNames = c.devNames;
    reinterpret_cast<DEVMODEW*>(a.devMode.data())->dmOrientation = DMORIENT_LANDSCAPE;
    return a;
  });
  EXPECT_TRUE(d.Setup(nullptr));
  EXPECT_EQ(d.Orientation(), 2);
  ASSERT_GE(seen.devNames.size(), sizeof(DEVNAMES));
  const auto* names = reinterpret_cast<const DEVNAMES*>(seen.devNames.data());
  // DEVNAMES offsets are counted in characters from the start of the block, so the pointer is
  // offset as wchar_t.
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(seen.devNames.data()) +
                         names->wDeviceOffset),
            L"QX PostScript");
  EXPECT_EQ(d.Name(), "QX PostScript");
  d.SetOrientation(1);
  confirm = false;
  // An unconfirmed answer makes Setup return false, and the landscape orientation in its DEVMODE
  // is not applied.
  EXPECT_FALSE(d.Setup(nullptr));
  EXPECT_EQ(d.Orientation(), 1) << "a cancelled dialog changes nothing";
}

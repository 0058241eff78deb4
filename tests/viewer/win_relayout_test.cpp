// The re-layout's dialog "Размер" and the text printing dialog, driven by their controls.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qx_test.h"
#include "qx_window.h"
#include "quarnex/ftextprint.h"
#include "quarnex/razmer.h"
#include "resources/relayout_ids.h"
#include "rt/codepage.h"
#include "rt/strings.h"
#include "viewer/docview/line_index.h"
#include "viewer/docview/view_model.h"

namespace {

// Looks up the child control with the given resource id inside the dialog's own window; GetDlgItem
// yields a null handle when no such control exists.
HWND Item(gui::Window& w, int id) { return GetDlgItem(w.Handle(), id); }
// Reads at most 255 wide characters plus the terminator and converts them to a narrow string,
// which is enough for the short fields these tests compare.
std::string Text(HWND h) {
  wchar_t buf[256] = {};
  GetWindowTextW(h, buf, 256);
  return rt::FromWide(buf);
}
// Converts to UTF-16 first, so Cyrillic text reaches the control as the dialog would receive it
// from the keyboard.
void SetText(HWND h, const std::string& s) { SetWindowTextW(h, rt::ToWide(s).c_str()); }

// Wires a ViewerLink to a document and view model owned by the same object, so the dialogs'
// commands act on a real file in the temporary directory.
struct Viewer {
  Viewer(const qxtest::TempDir& dir, const std::string& name) {
    link.cDocDir = dir.Path() + "\\";
    link.cDocFile = name;
    // link keeps raw pointers into this object, so a Viewer must not be copied or moved while the
    // link is in use.
    link.lines = &lines;
    link.view = &view;
    // The file is loaded before the view is indexed, because Indexed takes the line count and the
    // longest line from the loaded lines.
    lines.PodMas(name, link.cDocDir);
    view.Indexed(lines.LenFile(), lines.Longest());
  }
  qx::viewer::DocumentLines lines;
  qx::viewer::ViewModel view;
  ViewerLink link;
};

// Init copies ROWLIST and WIDTHLIST into the fields. Pressing "Далее" writes the fields back into
// the same link. Closing the window instead leaves the link as it was.
TEST(RazMerDialog, ShowsAndTakesTheSizes) {
  ViewerLink link;
  link.ROWLIST = 40;
  link.COLLIST = 0;
  link.WIDTHLIST = "1,81";
  auto d = std::make_shared<RazMer>();
  ASSERT_TRUE(d->Init(link));
  EXPECT_EQ(d->Caption(), "Размер");
  // The row count is compared after trimming, so padding around the number in the field does not
  // fail the check.
  EXPECT_EQ(rt::AllTrim(Text(Item(*d, IDC_RAZMER_SSTROC))), "40");
  EXPECT_EQ(Text(Item(*d, IDC_RAZMER_SWIDTH)), "1,81");
  EXPECT_EQ(Text(Item(*d, IDC_RAZMER_PUSHRAZMER)), "Далее");
  SetText(Item(*d, IDC_RAZMER_SSTROC), "60");
  SetText(Item(*d, IDC_RAZMER_SSTOLBCOV), "80");
  // The width list is emptied to check that an empty field is written back as an empty string.
  SetText(Item(*d, IDC_RAZMER_SWIDTH), "");
  {
    // The driver's action only posts the click, so the dialog's own loop inside Show handles it;
    // Done confirms the action actually ran.
    qxtest::DialogDriver driver;
    driver.Add(*d,
               [](HWND h) { PostMessageW(GetDlgItem(h, IDC_RAZMER_PUSHRAZMER), BM_CLICK, 0, 0); });
    d->Show(gui::ShowCentered);
    EXPECT_TRUE(driver.Done());
  }
  // Both ROWLIST and ROWDOC take the typed 60, and COLLIST takes 80 although it started at 0.
  EXPECT_EQ(d->Result(), 1);
  EXPECT_EQ(link.ROWLIST, 60);
  EXPECT_EQ(link.ROWDOC, 60);
  EXPECT_EQ(link.COLLIST, 80);
  EXPECT_EQ(link.WIDTHLIST, "");

  // A second dialog starts from the updated link; the typed 7 is dropped on close, so ROWLIST
  // stays 60.
  auto closed = std::make_shared<RazMer>();
  ASSERT_TRUE(closed->Init(link));
  SetText(Item(*closed, IDC_RAZMER_SSTROC), "7");
  {
    qxtest::DialogDriver driver;
    driver.Add(*closed, [](HWND h) { PostMessageW(h, WM_CLOSE, 0, 0); });
    closed->Show(gui::ShowCentered);
    EXPECT_TRUE(driver.Done());
  }
  EXPECT_EQ(closed->Result(), 0);
  EXPECT_EQ(link.ROWLIST, 60);
}

// The command opens the dialog; the user types the rows and presses "Далее".
TEST(RazMerDialog, CommandReLaysTheDocument) {
  qxtest::TempDir dir;
  // Eight CRLF lines: a title line, then two groups that each begin with a line "H".
  ASSERT_TRUE(qxtest::WriteFile(dir / "R.TXT", "Ведомость\r\nH\r\na\r\nb\r\nH\r\nc\r\nd\r\ne\r\n"));
  // Catches every message box shown while it lives, so the test can check that the command raised
  // none.
  qxtest::RecordedBoxes boxes;
  Viewer v(dir, "R.TXT");
  v.view.nBL = 2;
  v.view.kBL = 2;
  {
    qxtest::DialogDriver sizes;
    // The dialog is found by its caption, since the command creates it internally rather than
    // handing it to the test.
    sizes.Add("Размер", [](HWND d) {
      SetDlgItemTextW(d, IDC_RAZMER_SSTROC, L"4");
      PostMessageW(GetDlgItem(d, IDC_RAZMER_PUSHRAZMER), BM_CLICK, 0, 0);
    });
    RazMer::Command(v.link);
    EXPECT_TRUE(sizes.Done());
  }
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(v.link.ROWLIST, 4);
  // Re-laying out leaves the file byte for byte as written and its line count at 8; only the
  // view's state changes.
  EXPECT_EQ(qxtest::ReadFile(dir / "R.TXT"),
            "Ведомость\r\nH\r\na\r\nb\r\nH\r\nc\r\nd\r\ne\r\n");
  EXPECT_EQ(v.lines.LenFile(), 8);
  EXPECT_EQ(v.view.Nzap, 1);
}

// Path of the file the test reads back as what was printed to "LPT1:".
std::string Lpt1Out() { return qxtest::FixtureDrive() + "\\printer\\lpt1.out"; }

TEST(FTextPrintDialog, PrintsToLpt1AndKeepsTheSettings) {
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "R.TXT", "A\r\nB\r\n"));
  Viewer v(dir, "R.TXT");
  v.link.CUPRTEXTPRN = "Элит";
  v.link.CLPT = "LPT1:";
  // Emptied before the run, so the read-back holds only this run's bytes.
  ASSERT_TRUE(qxtest::WriteFile(Lpt1Out(), ""));
  auto d = std::make_shared<FTextPrint>();
  ASSERT_TRUE(d->Init(v.link));
  EXPECT_EQ(d->Caption(), "Текстовый  режим  печати");
  EXPECT_EQ(Text(Item(*d, IDC_FTP_LPT)), "LPT1:");
  EXPECT_EQ(d->oDCCOMBOBOXPRN->CurrentItem(), "Элит");
  SetText(Item(*d, IDC_FTP_WITBAND), "1");
  SetText(Item(*d, IDC_FTP_AMOBAND), "1");
  {
    qxtest::DialogDriver driver;
    driver.Add(*d, [](HWND h) {
      PostMessageW(GetDlgItem(h, IDC_FTP_PUSHTEXTPRN), BM_CLICK, 0, 0);
      // Seen while the print runs: it ends the dialog after the run.
      PostMessageW(h, WM_CLOSE, 0, 0);
    });
    d->Show(gui::ShowCentered);
    EXPECT_TRUE(driver.Done());
  }
  // Result is 0 because the dialog ended through WM_CLOSE, not a button. The expected output is a
  // three-byte prefix, then CR LF, then "A". The last line ends with a form feed and newline.
  EXPECT_EQ(d->Result(), 0);
  EXPECT_EQ(qxtest::ReadFile(Lpt1Out()), "\x12\x1b\x4d\r\nA\r\nB\f\n");
  EXPECT_EQ(v.link.WITBAND, 1);
  EXPECT_EQ(v.link.AMOBAND, 1);
  EXPECT_EQ(v.link.CLPT, "LPT1:");
}

// A break stops the run under way; the next run prints the whole document again.
TEST(FTextPrintDialog, BreakActsDuringTheRunOnly) {
  qxtest::TempDir dir;
  std::string doc;
  // The size check below covers all 3000 lines. A second run that resumed where the break stopped
  // would fail it.
  for (int i = 0; i < 3000; ++i) doc += "line " + std::to_string(i) + "\r\n";
  ASSERT_TRUE(qxtest::WriteFile(dir / "R.TXT", doc));
  Viewer v(dir, "R.TXT");
  v.link.CUPRTEXTPRN = "Авто";
  ASSERT_TRUE(qxtest::WriteFile(Lpt1Out(), ""));
  auto d = std::make_shared<FTextPrint>();
  ASSERT_TRUE(d->Init(v.link));
  // Posted rather than sent, so the click waits in the queue and is handled only once PushTextPrn
  // pumps messages during the run.
  PostMessageW(Item(*d, IDC_FTP_PUSHBREAKPRN), BM_CLICK, 0, 0);
  d->PushTextPrn();
  EXPECT_TRUE(d->BreakRequested());
  // The break takes effect before any document line is written; only the three-byte prefix reaches
  // the file.
  EXPECT_EQ(qxtest::ReadFile(Lpt1Out()), "\x1b\x50\x12");
  EXPECT_TRUE(IsWindowEnabled(Item(*d, IDC_FTP_PUSHTEXTPRN)));
  d->PushTextPrn();
  std::string all = qxtest::ReadFile(Lpt1Out());
  EXPECT_EQ(all.size(), 3 + doc.size());
  EXPECT_EQ(all.substr(all.size() - 11), "\r\nline 2999");
}

TEST(FTextPrintDialog, RefusesANameThatIsNoPort) {
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "R.TXT", "A\r\n"));
  Viewer v(dir, "R.TXT");
  // A plain file name is refused. The box has no caption, CLPT keeps its text, and the selected
  // "Сжатый" is not stored.
  v.link.CLPT = "X.TXT";
  qxtest::RecordedBoxes boxes;
  auto d = std::make_shared<FTextPrint>();
  ASSERT_TRUE(d->Init(v.link));
  d->oDCCOMBOBOXPRN->SelectItem("Сжатый");
  d->PushTextPrn();
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Не порт принтера: X.TXT"});
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_FALSE(boxes.calls[0].hasCaption);
  EXPECT_EQ(v.link.CLPT, "X.TXT");
  EXPECT_EQ(v.link.CUPRTEXTPRN, "");
  // The dialog was created by Init but never shown, so the test destroys its window itself.
  d->Destroy();
}

// What callers read of the two dialogs' controls: each hyperlabel's name, and as its caption
// the text the dialog shows (the texts' own spellings kept), or none.
TEST(RelayoutDialogs, HyperlabelsNameTheControlsAndCarryTheirTexts) {
  ViewerLink link;
  auto size = std::make_shared<RazMer>();
  ASSERT_TRUE(size->Init(link));
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "R.TXT", "A\r\n"));
  Viewer v(dir, "R.TXT");
  auto text = std::make_shared<FTextPrint>();
  ASSERT_TRUE(text->Init(v.link));
  // Pairs each control with its expected hyperlabel name and caption; an empty caption means the
  // control carries none.
  struct Row {
    gui::Window* control;
    const char* name;
    const char* caption;
  };
  for (const Row& r : {Row{size.get(), "RAZMER", "Размер"},
                       Row{size->oDCTSTROC.get(), "TSTROC", "Строк"},
                       Row{size->oDCFIXEDTEXT4.get(), "FIXEDTEXT4",
                           "Начало следующего листа через запятую"},
                       Row{size->oDCSSTROC.get(), "SSTROC", ""},
                       Row{size->oDCPUSHRAZMER.get(), "PUSHRAZMER", "Далее"},
                       Row{text.get(), "FTEXTPRINT", "Текстовый  режим  печати"},
                       Row{text->oDCFIXEDTEXT4.get(), "FIXEDTEXT4",
                           "Начало следуещего листа через запятую"},
                       Row{text->oDCTEXTUPRPRN.get(), "TEXTUPRPRN", "Настрока  принтера"},
                       Row{text->oDCLPT.get(), "LPT", ""},
                       Row{text->oDCPUSHTEXTEXIT.get(), "PUSHTEXTEXIT", "Выйти"}}) {
    EXPECT_EQ(r.control->GetHyperLabel().name, rt::Symbol(r.name)) << r.name;
    EXPECT_EQ(r.control->GetHyperLabel().caption, r.caption) << r.name;
  }
  size->Destroy();
  text->Destroy();
}

}  // namespace

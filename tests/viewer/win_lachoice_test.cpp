// The viewer window on a Cyrillic report: opening with its start values, the toolbar's
// commands, the ruler, the scroll bars, resizing, a saved size, the close sequence on every
// way out, and the save question only after a change.
#include "quarnex/lachoice.h"

#include <windows.h>
#include <commctrl.h>
#include <imm.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "resources/form_ids.h"
#include "resources/relayout_ids.h"
#include "resources/viewer_ids.h"
#include "qx_picture.h"
#include "qx_printer.h"
#include "qx_test.h"
#include "quarnex/viewerseams.h"
#include "qx_window.h"
#include "rt/codepage.h"
#include "rt/files.h"
#include "viewer/search/find_state.h"
#include "viewer/search/text_search.h"

namespace {

using std::make_shared;

std::string Report() {
  std::string s;
  for (int i = 1; i <= 201; ++i) {
    s += "Строка " + std::to_string(i) + " отчёта о движении средств по счёту";
    if (i % 50 == 0) s += "  Итого: " + std::to_string(i * 100) + " руб.";
    s += "\r\n";
  }
  return s;
}

// The save question's answer, and how often it was asked.
struct Questions {
  int answer = 0;
  int asked = 0;
  rt::Seam<qx::seams::SaveQuestionHook>::Scope installed{qx::seams::SaveQuestionSeam(),
                                                         [this](Lachoice&) {
                                                           ++asked;
                                                           return answer;
                                                         }};
};

class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    oldWorkDir = rt::SetWorkDir(work.Path() + "\\");
    ASSERT_TRUE(qxtest::WriteFile(docs / "ОТЧЕТ.TXT", Report()));
  }
  void TearDown() override {
    if (v && v->IsValid()) v->Destroy();
    qxtest::Pump();
    rt::SetWorkDir(oldWorkDir);
  }
  // The viewer on the report, shown without its own loop, so that the test drives it.
  void Open(const std::string& dir = "") {
    if (v && v->IsValid()) v->Destroy();  // a viewer ended without its own loop stays
    v = make_shared<Lachoice>();
    ASSERT_TRUE(v->Init(nullptr, "ОТЧЕТ.TXT", dir.empty() ? docs.Path() + "\\" : dir));
    v->Window::Show();
    qxtest::Pump();
  }
  Bachoice& view() { return *v->oDCBachoice(); }
  void Command(int id) {
    SendMessageW(v->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    qxtest::Pump();
  }
  void ClickButton(int id) {
    HWND tb = v->GetToolBar()->Handle();
    RECT r{};
    int i = static_cast<int>(SendMessageW(tb, TB_COMMANDTOINDEX, static_cast<WPARAM>(id), 0));
    SendMessageW(tb, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(tb, WM_MOUSEMOVE, 0, at);
    PostMessageW(tb, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(tb, WM_LBUTTONUP, 0, at);
    qxtest::Pump();
  }
  // As a bar reports: a released thumb stands where it was let go.
  void Scroll(UINT message, HWND bar, int code, int position) {
    if (code == SB_THUMBPOSITION) {
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_POS;
      si.nPos = position;
      SetScrollInfo(bar, SB_CTL, &si, FALSE);
    }
    SendMessageW(v->Handle(), message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(bar));
    qxtest::Pump();
  }

  qxtest::TempDir work, docs;
  std::string oldWorkDir;
  std::shared_ptr<Lachoice> v;
};

TEST_F(Viewer, OpensWithTheStartValuesAndItsToolbar) {
  Open();
  EXPECT_EQ(v->Caption(), "Просмотр документа");
  EXPECT_EQ(v->FullName(), docs.Path() + "\\ОТЧЕТ.TXT");
  EXPECT_TRUE(lPaintPageView);
  EXPECT_EQ(view().LenFile(), 201);
  EXPECT_GT(view().nMaxRow(), 5);
  EXPECT_EQ(v->MELEFT, 10.0f);
  EXPECT_EQ(v->METOP, 10.0f);
  EXPECT_EQ(v->ROWDOC, 66);
  EXPECT_EQ(v->PRNORIENTATION, 1);
  EXPECT_EQ(v->CLPT, "LPT1:");
  EXPECT_EQ(v->PRNFONTNAME, "Courier New");
  EXPECT_TRUE(v->CRAZMETKA.empty());
  ASSERT_TRUE(v->PRNFONT);
  EXPECT_EQ(v->GetToolBar()->ItemCount(), 11);
  EXPECT_EQ(v->GetToolBar()->TipText(IDM_TB_F13), "НАЙТИ");
  EXPECT_EQ(v->oDCVertScroll1()->Range(), std::make_pair(1, 100));
  EXPECT_EQ(v->oDCHorzScroll1()->Range().second, static_cast<int>(view().LenBufferSay()));
  EXPECT_EQ(v->oDCHorzScroll1()->UnitSize(), static_cast<int>(view().LenBufferSay()));
  EXPECT_EQ(v->oDCVertScroll1()->UnitSize(), 100);
  // The view has the keyboard focus.
  EXPECT_EQ(GetFocus(), view().Handle());
}

TEST_F(Viewer, ADocumentInTheWorkDirectory) {
  ASSERT_TRUE(qxtest::WriteFile(work / "ОТЧЕТ.TXT", "одна строка\r\n"));
  v = make_shared<Lachoice>();
  ASSERT_TRUE(v->Init(nullptr, "ОТЧЕТ.TXT", ""));
  EXPECT_EQ(v->FullName(), rt::WorkDir() + "ОТЧЕТ.TXT");
  EXPECT_EQ(view().LenFile(), 1);
}

TEST_F(Viewer, ToolbarCommandsMoveTheViewAndToggleTheRuler) {
  Open();
  ClickButton(IDM_TB_FDOWN);
  EXPECT_EQ(view().nRow(), 2);
  ClickButton(IDM_TB_FBOTTOM);
  EXPECT_EQ(view().Nzap(), 201);
  Command(IDM_TB_FUP);
  EXPECT_EQ(view().Nzap(), 200);
  ClickButton(IDM_TB_FTOP);
  EXPECT_EQ(view().Nzap(), 1);
  EXPECT_EQ(view().nRow(), 1);
  ClickButton(IDM_TB_F18);
  ASSERT_EQ(v->CRAZMETKA.size(), 400u);
  EXPECT_EQ(v->CRAZMETKA.substr(0, 20), "1.......10........20");
  Command(IDM_TB_F18);
  EXPECT_TRUE(v->CRAZMETKA.empty());
}

TEST_F(Viewer, TheScrollBarsMoveTheView) {
  Open();
  HWND vert = v->oDCVertScroll1()->Handle(), horz = v->oDCHorzScroll1()->Handle();
  Scroll(WM_VSCROLL, vert, SB_THUMBPOSITION, 50);
  EXPECT_EQ(view().Nzap(), 100);  // 0.5 x 201, truncated
  Scroll(WM_VSCROLL, vert, SB_THUMBPOSITION, 100);
  EXPECT_EQ(view().Nzap(), 201);
  Scroll(WM_VSCROLL, vert, SB_THUMBPOSITION, 1);
  EXPECT_EQ(view().Nzap(), 2);  // 2.01 lines
  Scroll(WM_VSCROLL, vert, SB_PAGEUP, 0);
  EXPECT_EQ(view().Nzap(), 1);
  Scroll(WM_VSCROLL, vert, SB_PAGEDOWN, 0);
  EXPECT_EQ(view().Nzap(), 22);  // 11 percent of 201
  Scroll(WM_VSCROLL, vert, SB_LINEDOWN, 0);
  EXPECT_EQ(view().nRow(), 2);
  // The view sets the thumb after every move: the current line's percentage.
  Scroll(WM_VSCROLL, vert, SB_THUMBPOSITION, 50);
  EXPECT_EQ(v->oDCVertScroll1()->ThumbPosition(), 100 * 100 / 201);
  Scroll(WM_HSCROLL, horz, SB_THUMBPOSITION, 40);
  EXPECT_EQ(view().CurPos(), 40);
  EXPECT_EQ(v->oDCHorzScroll1()->ThumbPosition(), 40);
  Scroll(WM_HSCROLL, horz, SB_LINELEFT, 0);
  EXPECT_EQ(view().CurPos(), 32);
  Scroll(WM_HSCROLL, horz, SB_THUMBPOSITION, 12);
  EXPECT_EQ(view().CurPos(), 9);
}

TEST_F(Viewer, AResizeRecomputesTheRows) {
  Open();
  const int64_t rows = view().nMaxRow();
  RECT r{};
  GetWindowRect(v->Handle(), &r);
  SetWindowPos(v->Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top + 200,
               SWP_NOMOVE | SWP_NOZORDER);
  qxtest::Pump();
  EXPECT_GT(view().nMaxRow(), rows + 5);
  RECT vr{};
  GetWindowRect(view().Handle(), &vr);
  EXPECT_GT(vr.bottom - vr.top, 300);
}

TEST_F(Viewer, TheFontCommandChangesTheDisplayFontAndKeepsTheCursorInTheRows) {
  Open();
  qxtest::StandardDialogs dialogs;
  view().MoveSay("DOWN", view().nMaxRow() - 1);
  const int64_t rows = view().nMaxRow();
  ASSERT_EQ(view().nRow(), rows);
  LOGFONTW big{};
  big.lfHeight = -2 * std::abs(view().Font()->Height());
  wcscpy(big.lfFaceName, L"Courier New");
  dialogs.fonts.push_back(big);
  Command(IDM_TB_F14);
  ASSERT_EQ(dialogs.fontCalls.size(), 1u);
  EXPECT_LT(view().nMaxRow(), rows);
  EXPECT_EQ(view().nRow(), view().nMaxRow());
  // Cancelled: nothing changes; and the display font is no saved setting.
  Command(IDM_TB_F14);
  EXPECT_EQ(view().Font()->Height(), big.lfHeight);
  Questions q{1};
  Command(IDM_TB_FEXIT);
  EXPECT_EQ(q.asked, 0);
}

TEST_F(Viewer, TheSearchFindsThroughTheView) {
  Open();
  qx::viewer::SearchView* s = v->SearchView();
  ASSERT_NE(s, nullptr);
  qx::viewer::FindState f;
  EXPECT_EQ(f.FindFirst(*s, "итого"), qx::viewer::SearchResult::Found);
  EXPECT_EQ(view().Nzap(), 50);
  EXPECT_EQ(f.FindNext(*s, "итого"), qx::viewer::SearchResult::Found);
  EXPECT_EQ(view().Nzap(), 100);
}

// One search from inside the search dialog's own loop: the text typed, the first found, the
// message read, the dialog left.
std::function<void(HWND)> SearchFor(const std::string& typed, std::string& message) {
  return [typed, &message](HWND d) {
    SetWindowTextW(GetDlgItem(d, IDC_FINDREC_VALUE), rt::ToWide(typed).c_str());
    SendMessageW(GetDlgItem(d, IDC_FINDREC_FIRST), BM_CLICK, 0, 0);
    wchar_t text[64] = {};
    GetDlgItemTextW(d, IDC_FINDREC_MSG, text, 64);
    message = rt::FromWide(text);
    SendMessageW(GetDlgItem(d, IDC_FINDREC_EXIT), BM_CLICK, 0, 0);
  };
}

TEST_F(Viewer, TheSearchDialogOpensFromTheToolbarAndFromF7) {
  Open();
  std::string message;
  {
    qxtest::DialogDriver search;
    search.Add("ПОИСК", SearchFor("итого", message));
    Command(IDM_TB_F13);
    EXPECT_TRUE(search.Done());
  }
  EXPECT_EQ(message, "НАЙДЕНО !");
  EXPECT_EQ(view().Nzap(), 50);
  // A new opening searches from the first line again.
  view().MoveSay("END");
  qxtest::DialogDriver search;
  search.Add("ПОИСК", SearchFor("итого", message));
  qxtest::PressKey(view().Handle(), VK_F7);
  qxtest::Pump();
  EXPECT_TRUE(search.Done());
  EXPECT_EQ(view().Nzap(), 50);
}

// The re-layout, text-print and print-form commands, each answered through its dialog's
// controls by a driver while the dialog runs.
std::string WindowText(HWND h) {
  std::wstring w(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
  w.resize(static_cast<size_t>(GetWindowTextW(h, w.data(), static_cast<int>(w.size()))));
  return rt::FromWide(w);
}
std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t e; (e = text.find("\r\n", at)) != std::string::npos; at = e + 2)
    lines.push_back(text.substr(at, e - at));
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

TEST_F(Viewer, TheReLayoutShowsTheReLaidDocumentFromItsFirstLine) {
  qxtest::RecordedBoxes boxes;
  Open();
  // The marked block is the header: line 1.
  view().nBL(1);
  view().kBL(1);
  view().MoveSay("END");
  ASSERT_EQ(view().Nzap(), 201);
  qxtest::DialogDriver dialogs;
  dialogs.Add("Размер", [](HWND d) {
    SetDlgItemTextW(d, IDC_RAZMER_SSTROC, L"20");
    PostMessageW(GetDlgItem(d, IDC_RAZMER_PUSHRAZMER), BM_CLICK, 0, 0);
  });
  ClickButton(IDM_TB_F16);
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
  EXPECT_EQ(v->ROWLIST, 20);
  EXPECT_EQ(v->TOPTITL, 1);
  EXPECT_EQ(v->BOTTITL, 1);
  const std::vector<std::string> lines = FileLines(qxtest::ReadFile(docs / "ОТЧЕТ.TXT"));
  ASSERT_GT(lines.size(), 201u) << "the header repeats on every sheet";
  EXPECT_EQ(view().Nzap(), 1);
  EXPECT_EQ(view().nRow(), 1);
  EXPECT_EQ(view().nBL(), 0);
  EXPECT_EQ(v->oDCVertScroll1()->ThumbPosition(), 1);
  // The index is the new document's: every line reads back through the view.
  ASSERT_EQ(view().LenFile(), static_cast<int64_t>(lines.size()));
  view().Nzap(0);
  for (size_t i = 0; i < lines.size(); ++i)
    ASSERT_EQ(view().ReadStr(static_cast<int64_t>(i) + 1), lines[i]) << "line " << i + 1;
}

TEST_F(Viewer, TheTextPrintCommandPrintsTheDocumentToThePort) {
  const std::string port = qxtest::FixtureDrive() + "\\printer\\lpt1.out";
  ASSERT_TRUE(qxtest::WriteFile(port, ""));
  Open();
  v->CUPRTEXTPRN = "Элит";
  qxtest::DialogDriver dialogs;
  dialogs.Add("Текстовый  режим  печати", [](HWND d) {
    SetDlgItemTextW(d, IDC_FTP_WITBAND, L"100");
    SetDlgItemTextW(d, IDC_FTP_AMOBAND, L"1");
    PostMessageW(GetDlgItem(d, IDC_FTP_PUSHTEXTPRN), BM_CLICK, 0, 0);
    PostMessageW(d, WM_CLOSE, 0, 0);
  });
  ClickButton(IDM_TB_F15);
  // One band as wide as the document: the lines in OEM text, padded to the band.
  const std::string out = qxtest::ReadFile(port);
  ASSERT_EQ(out.substr(0, 5), "\x12\x1b\x4d\r\n");
  ASSERT_EQ(out.substr(out.size() - 2), "\f\n");
  std::vector<std::string> printed = FileLines(out.substr(5, out.size() - 7));
  for (std::string& line : printed) line.erase(line.find_last_not_of(' ') + 1);
  std::vector<std::string> expected = FileLines(Report());
  for (std::string& line : expected) line = rt::ToOem(line);
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(v->WITBAND, 100);
  EXPECT_EQ(v->AMOBAND, 1);
  EXPECT_EQ(v->CUPRTEXTPRN, "Элит");
}

std::string Lpt1Out() { return qxtest::FixtureDrive() + "\\printer\\lpt1.out"; }

// The text printing takes the marked block only when both its ends are set, and leaves the
// view's top line where it was.
TEST_F(Viewer, TheTextPrintTakesTheMarkedBlock) {
  struct Case {
    int64_t nBL, kBL, first, last;
  };
  const std::vector<std::string> lines = FileLines(Report());
  for (const Case& c : {Case{10, 12, 10, 12}, Case{10, 0, 1, 201}, Case{0, 0, 1, 201},
                        Case{201, 201, 201, 201}}) {
    SCOPED_TRACE(std::to_string(c.nBL) + ".." + std::to_string(c.kBL));
    ASSERT_TRUE(qxtest::WriteFile(Lpt1Out(), ""));
    Open();
    view().MoveSay("RECORD", 50);
    view().nBL(c.nBL);
    view().kBL(c.kBL);
    qxtest::DialogDriver dialogs;
    dialogs.Add("Текстовый  режим  печати", [](HWND d) {
      PostMessageW(GetDlgItem(d, IDC_FTP_PUSHTEXTPRN), BM_CLICK, 0, 0);
      PostMessageW(d, WM_CLOSE, 0, 0);
    });
    Command(IDM_TB_F15);
    std::string want;
    for (int64_t n = c.first; n <= c.last; ++n)
      want += "\r\n" + rt::ToOem(lines[static_cast<size_t>(n - 1)]);
    EXPECT_EQ(qxtest::ReadFile(Lpt1Out()), want);
    EXPECT_EQ(view().Nzap(), 50);
  }
}

// A port that does not open prints nothing and keeps no mode; the bands typed for the run are
// kept all the same.
TEST_F(Viewer, APortThatDoesNotOpenKeepsTheBandsAndNotTheMode) {
  qxtest::RecordedBoxes boxes;
  Open();
  v->CLPT = "LPT7:";  // not mapped in the test prefix
  qxtest::DialogDriver dialogs;
  dialogs.Add("Текстовый  режим  печати", [](HWND d) {
    SendMessageW(GetDlgItem(d, IDC_FTP_COMBOBOXPRN), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(L"Сжатый"));
    SetDlgItemTextW(d, IDC_FTP_WITBAND, L"80");
    SetDlgItemTextW(d, IDC_FTP_AMOBAND, L"2");
    SetDlgItemTextW(d, IDC_FTP_LISTWIDTH, L"40,80");
    PostMessageW(GetDlgItem(d, IDC_FTP_PUSHTEXTPRN), BM_CLICK, 0, 0);
    PostMessageW(d, WM_CLOSE, 0, 0);
  });
  Command(IDM_TB_F15);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Ошибка открытия LPT7:"});
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_FALSE(boxes.calls[0].hasCaption);
  EXPECT_EQ(v->CUPRTEXTPRN, "");
  EXPECT_EQ(v->WITBAND, 80);
  EXPECT_EQ(v->AMOBAND, 2);
  EXPECT_EQ(v->LISTWIDTH, "40,80");
  EXPECT_EQ(v->CLPT, "LPT7:");
}

// A network printer's name is as long as it is: shown, typed, used and saved whole; a stored
// name too long to be a port is shown whole and refused whole.
TEST_F(Viewer, ALongPortNameIsNeverCut) {
  static const std::string stored = "\\\\принт-сервер-бухгалтерии\\лазерный-второй-этаж";
  static const std::string typed = "\\\\print-server-two\\" + std::string(40, 'p');
  static std::string shown;
  qxtest::RecordedBoxes boxes;
  Open();
  v->CLPT = stored;
  qxtest::DialogDriver dialogs;
  dialogs.Add("Текстовый  режим  печати", [](HWND d) {
    HWND port = GetDlgItem(d, IDC_FTP_LPT);
    shown = WindowText(port);
    SetWindowTextW(port, L"");
    qxtest::TypeText(port, typed);
    PostMessageW(GetDlgItem(d, IDC_FTP_PUSHTEXTPRN), BM_CLICK, 0, 0);
    PostMessageW(d, WM_CLOSE, 0, 0);
  });
  Command(IDM_TB_F15);
  EXPECT_EQ(shown, stored);
  // No such server in the test prefix: the whole name fails to open, and it is the viewer's
  // port now.
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Ошибка открытия " + typed});
  EXPECT_EQ(v->CLPT, typed);
  {
    Questions q{1};
    Command(IDM_TB_FEXIT);
    EXPECT_EQ(q.asked, 1);
  }
  EXPECT_NE(qxtest::ReadFile(work / "PRINT.INI").find("Port=" + typed + "\r\n"),
            std::string::npos);

  boxes.calls.clear();
  static const std::string tooLong = "\\\\server\\" + std::string(300, 'p');
  Open();
  v->CLPT = tooLong;
  qxtest::DialogDriver again;
  again.Add("Текстовый  режим  печати", [](HWND d) {
    shown = WindowText(GetDlgItem(d, IDC_FTP_LPT));
    PostMessageW(GetDlgItem(d, IDC_FTP_PUSHTEXTPRN), BM_CLICK, 0, 0);
    PostMessageW(d, WM_CLOSE, 0, 0);
  });
  Command(IDM_TB_F15);
  EXPECT_EQ(shown, tooLong);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Не порт принтера: " + tooLong});
  EXPECT_EQ(v->CLPT, tooLong);
}

// The printer mode is picked, never composed: the mode list and its edit field have no input
// method.
TEST_F(Viewer, TheModeListHasNoInputMethod) {
  static bool combo = true, field = true;
  Open();
  qxtest::DialogDriver dialogs;
  dialogs.Add("Текстовый  режим  печати", [](HWND d) {
    HWND list = GetDlgItem(d, IDC_FTP_COMBOBOXPRN);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(list, &info);
    HIMC c = ImmGetContext(list);
    combo = c != nullptr;
    if (c) ImmReleaseContext(list, c);
    HIMC f = info.hwndItem ? ImmGetContext(info.hwndItem) : nullptr;
    field = !info.hwndItem || f != nullptr;
    if (f) ImmReleaseContext(info.hwndItem, f);
    PostMessageW(d, WM_CLOSE, 0, 0);
  });
  Command(IDM_TB_F15);
  EXPECT_FALSE(combo);
  EXPECT_FALSE(field);
  // Another window of the same thread keeps its input method.
  HIMC own = ImmGetContext(view().Handle());
  EXPECT_NE(own, nullptr);
  if (own) ImmReleaseContext(view().Handle(), own);
}

TEST_F(Viewer, ThePrintFormCommandOpensTheSetupOverTheDocumentsPageFile) {
  qxtest::RecordedBoxes boxes;
  qxtest::PrinterScope printers;
  qxtest::TempDir temp;
  wchar_t oldTemp[MAX_PATH + 1] = {};
  GetEnvironmentVariableW(L"TMP", oldTemp, MAX_PATH);
  SetEnvironmentVariableW(L"TMP", rt::ToWide(temp.Path() + "\\").c_str());
  Open();
  static std::string pageFile;
  pageFile.clear();
  const std::string dir = temp.Path();
  qxtest::DialogDriver dialogs;
  dialogs.Add("Настройка  формы", [dir](HWND d) {
    SetDlgItemTextW(d, IDC_FORM_LEFT, L"15");
    SendMessageW(GetDlgItem(d, IDC_FORM_PREVIEW), BM_CLICK, 0, 0);
    pageFile = "none";
    WIN32_FIND_DATAW f{};
    HANDLE h = FindFirstFileW(rt::ToWide(dir + "\\qxp*").c_str(), &f);
    if (h != INVALID_HANDLE_VALUE) {
      pageFile = qxtest::ReadFile(dir + "\\" + rt::FromWide(f.cFileName));
      FindClose(h);
    }
    PostMessageW(d, WM_CLOSE, 0, 0);
  });
  ClickButton(IDM_TB_F17);
  SetEnvironmentVariableW(L"TMP", oldTemp[0] ? oldTemp : nullptr);
  EXPECT_EQ(pageFile, Report());
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
  EXPECT_FLOAT_EQ(v->MELEFT, 15);
  ASSERT_TRUE(v->PRNFONT);
}

// Every way out runs the close sequence once: a changed setting is asked about once (here
// answered "no"); nothing changed, nothing is asked; nothing is written, and the viewer's index
// is gone.
TEST_F(Viewer, EveryWayOutClosesOnceAndAsksNothingWithoutAChange) {
  for (const bool changed : {false, true}) {
    for (const char* way : {"exit button", "Esc", "close box"}) {
      Questions q{changed ? 0 : 1};
      v = make_shared<Lachoice>();
      ASSERT_TRUE(v->Init(nullptr, "ОТЧЕТ.TXT", docs.Path() + "\\"));
      if (changed) v->ROWLIST = 60;
      const std::wstring index = view().Lines().Index().Path();
      ASSERT_FALSE(index.empty());
      const std::string w = way;
      if (w == "exit button")
        PostMessageW(v->Handle(), WM_COMMAND, MAKEWPARAM(IDM_TB_FEXIT, 0), 0);
      if (w == "Esc") PostMessageW(view().Handle(), WM_KEYDOWN, VK_ESCAPE, 0x10001);
      if (w == "close box") PostMessageW(v->Handle(), WM_CLOSE, 0, 0);
      // Ends a case that did not end the viewer, so that the test cannot hang.
      PostMessageW(v->Handle(), WM_COMMAND, MAKEWPARAM(IDM_TB_FEXIT, 0), 0);
      v->Show(gui::ShowCentered);
      EXPECT_EQ(v->Result(), 0) << way;
      EXPECT_EQ(q.asked, changed ? 1 : 0) << way << (changed ? ", a setting changed" : "");
      EXPECT_EQ(GetFileAttributesW(index.c_str()), INVALID_FILE_ATTRIBUTES) << way;
      EXPECT_FALSE(qxtest::Exists(work / "PRINT.INI")) << way;
      // The document itself stays.
      EXPECT_EQ(qxtest::ReadFile(docs / "ОТЧЕТ.TXT"), Report());
    }
  }
}

TEST_F(Viewer, AChangedSettingAsksAndTheAnswerDecides) {
  {
    // The ruler is no saved setting.
    Questions q{1};
    Open();
    Command(IDM_TB_F18);
    Command(IDM_TB_FEXIT);
    EXPECT_EQ(q.asked, 0);
  }
  {
    Questions q{0};
    Open();
    v->ROWLIST = 60;
    Command(IDM_TB_FEXIT);
    EXPECT_EQ(q.asked, 1);
    EXPECT_FALSE(qxtest::Exists(work / "PRINT.INI"));
  }
  {
    Questions q{1};
    Open();
    v->ROWLIST = 60;
    v->MELEFT = 5;
    PostMessageW(v->Handle(), WM_CLOSE, 0, 0);
    qxtest::Pump();
    EXPECT_EQ(q.asked, 1);
    const std::string ini = qxtest::ReadFile(work / "PRINT.INI");
    EXPECT_NE(ini.find("[" + rt::ToOem("ОТЧЕТ.TXT") + "]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("RowList=60"), std::string::npos) << ini;
    EXPECT_NE(ini.find("MainMinimize=TRUE"), std::string::npos) << ini;
  }
  // Opened again, the viewer has the saved values and asks nothing when nothing changes.
  Questions q{1};
  Open();
  EXPECT_EQ(v->ROWLIST, 60);
  EXPECT_EQ(v->MELEFT, 5.0f);
  EXPECT_TRUE(v->MAINMINIMIZE);
  Command(IDM_TB_FEXIT);
  EXPECT_EQ(q.asked, 0);
}

// The real question, answered from inside its own loop.
TEST_F(Viewer, TheQuestionDialogsAnswerDecides) {
  for (int button : {IDC_SAVENASTR_EXIT, IDC_SAVENASTR_SAVE}) {  // "НЕТ", then "ДА"
    Open();
    v->ROWDOC = 60;
    qxtest::DialogDriver question;
    question.Add("Сохранить  настройки ?",
                 [button](HWND d) { SendMessageW(GetDlgItem(d, button), BM_CLICK, 0, 0); });
    Command(IDM_TB_FEXIT);
    EXPECT_TRUE(question.Done()) << button;
    EXPECT_EQ(question.Ran(), 1) << "asked once";
    EXPECT_EQ(qxtest::Exists(work / "PRINT.INI"), button == IDC_SAVENASTR_SAVE) << button;
  }
  EXPECT_NE(qxtest::ReadFile(work / "PRINT.INI").find("RowDoc=60"), std::string::npos);
}

// Holds a file open so that no one else may open it, as another program can.
class Locked {
 public:
  explicit Locked(const std::string& path)
      : h_(CreateFileW(rt::ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Locked() { Release(); }
  bool Held() const { return h_ != INVALID_HANDLE_VALUE; }
  void Release() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_;
};

// A settings file that cannot be read at opening or written at closing (here: held by another
// program) is said once each time; the viewer opens on its start values and closes all the
// same.
TEST_F(Viewer, ASettingsFileThatCannotBeReadOrWrittenIsSaid) {
  const std::string ini = work / "PRINT.INI";
  const std::string before = "[" + rt::ToOem("ОТЧЕТ.TXT") + "]\r\nRowDoc=60\r\n";
  ASSERT_TRUE(qxtest::WriteFile(ini, before));
  const std::string unread =
      "Не удалось прочитать настройки печати из " + ini + ": взяты начальные значения";
  const std::string unsaved = "Не удалось сохранить настройки печати в " + ini;
  {
    Locked lock(ini);
    ASSERT_TRUE(lock.Held());
    qxtest::RecordedBoxes boxes;
    Open();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{unread});
    EXPECT_EQ(v->ROWDOC, 66);
    ASSERT_TRUE(v->IsValid());
    Questions q{1};
    v->ROWLIST = 60;
    Command(IDM_TB_FEXIT);
    EXPECT_EQ(q.asked, 1);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{unread, unsaved}));
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[1].caption, "Внимание");
    EXPECT_EQ(boxes.calls[1].owner, v->Handle());
  }
  EXPECT_EQ(qxtest::ReadFile(ini), before);
}

// Settings that could not be read at opening are never overwritten by the start values: the
// save writes only what the user changed, into the section as it is then, and leaves the
// document's other keys, the window's size and the other sections as they were.
TEST_F(Viewer, AfterAFailedReadOnlyTheChangedSettingsAreSaved) {
  const std::string ini = work / "PRINT.INI";
  const std::string section = "[" + rt::ToOem("ОТЧЕТ.TXT") + "]\r\n";
  const std::string stored =
      "Orientation=2\r\nFontName=Arial\r\nTopTitl=1\r\nWidthList=1,80\r\nMergeLeft=25.0\r\n"
      "RowDoc=60\r\nPort=LPT3:\r\nMainMinimize=TRUE\r\nMainWidth=500\r\nMainHeight=400\r\n";
  const std::string other = "[OTHER.TXT]\r\nRowDoc=10\r\n";
  ASSERT_TRUE(qxtest::WriteFile(ini, section + stored + other));
  {
    Locked lock(ini);
    ASSERT_TRUE(lock.Held());
    qxtest::RecordedBoxes boxes;
    Open();
    EXPECT_EQ(boxes.Texts().size(), 1u);
  }
  EXPECT_EQ(v->PRNORIENTATION, 1);
  EXPECT_EQ(v->ROWDOC, 66);
  v->ROWDOC = 55;   // a key the section has
  v->ROWLIST = 50;  // one it has not
  Questions q{1};
  qxtest::RecordedBoxes boxes;
  Command(IDM_TB_FEXIT);
  EXPECT_EQ(q.asked, 1);
  EXPECT_TRUE(boxes.Texts().empty());
  const std::string want = section +
                           "Orientation=2\r\nFontName=Arial\r\nTopTitl=1\r\nWidthList=1,80\r\n"
                           "MergeLeft=25.0\r\nRowDoc=55\r\nPort=LPT3:\r\nMainMinimize=TRUE\r\n"
                           "MainWidth=500\r\nMainHeight=400\r\nRowList=50\r\n" +
                           other;
  EXPECT_EQ(qxtest::ReadFile(ini), want);
}

TEST_F(Viewer, ASavedSizeIsRestoredAndCentred) {
  const std::string section = rt::ToOem("ОТЧЕТ.TXT");
  ASSERT_TRUE(qxtest::WriteFile(work / "PRINT.INI", "[" + section +
                                                        "]\r\nMainMinimize=TRUE\r\nMainWidth=500"
                                                        "\r\nMainHeight=400\r\n"));
  Open();
  RECT r{};
  GetWindowRect(v->Handle(), &r);
  EXPECT_EQ(r.right - r.left, 500);
  EXPECT_EQ(r.bottom - r.top, 400);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 500) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 400) / 2);
}

// The viewer on the screen: rows outside the block white with dark text, the marked block
// cyan, the cursor row blue. The picture is written where QX_VIEWER_SCREENSHOT says (a Windows
// path of a .bmp file), for the eye.
TEST_F(Viewer, TheScreenShowsTheRowsTheBlockAndTheCursor) {
  Open();
  SetWindowPos(v->Handle(), HWND_TOP, 20, 20, 720, 420, 0);
  view().MoveSay("DOWN", 2);
  view().SetBlock();
  view().MoveSay("DOWN", 4);
  view().SetBlock();
  view().MoveSay("DOWN", 2);
  ASSERT_EQ(view().nBL(), 3);
  ASSERT_EQ(view().kBL(), 7);
  ASSERT_EQ(view().nRow(), 9);
  view().Refresh();
  qxtest::Pump();
  const HWND h = view().Handle();
  const qxtest::Picture p = qxtest::Capture(h, qxtest::CaptureFrom::Screen);
  if (const char* path = std::getenv("QX_VIEWER_SCREENSHOT"))
    qxtest::WriteFile(path, qxtest::BitmapFile(p));
  // Rows counted from the view's client area, inside its border.
  RECT w{};
  GetWindowRect(h, &w);
  POINT client{0, 0};
  ClientToScreen(h, &client);
  const int dx = client.x - w.left, dy = client.y - w.top;
  const int rowHeight = std::abs(view().Font()->Height());
  // Right of every line's text.
  auto colour = [&](int row) {
    return p.At(p.width - dx - 8, dy + (row - 1) * rowHeight + rowHeight / 2);
  };
  const uint32_t blue = 0x0000FF, cyan = 0x00FFFF, white = 0xFFFFFF;
  EXPECT_EQ(colour(1), white);
  EXPECT_EQ(colour(2), white);
  EXPECT_EQ(colour(3), cyan);
  EXPECT_EQ(colour(7), cyan);
  EXPECT_EQ(colour(8), white);
  EXPECT_EQ(colour(9), blue);
  EXPECT_EQ(colour(10), white);
  int dark = 0;
  for (int y = dy; y < dy + rowHeight; ++y)
    for (int x = dx; x < dx + 100; ++x) dark += qxtest::IsDark(p.At(x, y));
  EXPECT_GT(dark, 20) << "the first row's text";
}

// After the text printing's dialog the view is painted again: a ruler set meanwhile shows.
TEST_F(Viewer, TheTextPrintingsDialogIsFollowedByARepaint) {
  Open();
  // Large enough that the dialog, centred on the viewer, leaves the top rows uncovered.
  SetWindowPos(v->Handle(), HWND_TOP, 0, 0, 900, 700, 0);
  qxtest::Pump();
  const HWND h = view().Handle();
  const int rowHeight = std::abs(view().Font()->Height());
  // Pixels of the cursor row, right of its line's text, that are not its blue.
  auto marks = [&] {
    const qxtest::Picture p = qxtest::Capture(h, qxtest::CaptureFrom::Screen);
    RECT w{};
    GetWindowRect(h, &w);
    POINT client{0, 0};
    ClientToScreen(h, &client);
    int n = 0;
    for (int y = 0; y < rowHeight; ++y)
      for (int x = 450; x < 550; ++x)
        n += p.At(client.x - w.left + x, client.y - w.top + y) != 0x0000FFu;
    return n;
  };
  ASSERT_EQ(marks(), 0);
  v->CRAZMETKA = std::string(400, '+');
  qxtest::Pump();
  ASSERT_EQ(marks(), 0) << "nothing has painted the view yet";
  qxtest::DialogDriver dialogs;
  dialogs.Add("Текстовый  режим  печати", [](HWND d) { PostMessageW(d, WM_CLOSE, 0, 0); });
  Command(IDM_TB_F15);
  EXPECT_GT(marks(), 20);
}

// Without a printer the viewer keeps a device that is not valid, so that the print form's
// printer button says so, as its other buttons do.
TEST_F(Viewer, WithoutAPrinterThePrintFormsPrinterButtonSaysSo) {
  qxtest::PrinterScope none(std::vector<std::string>{});
  qxtest::RecordedBoxes boxes;
  Open();
  ASSERT_NE(v->PRNDEVICE, nullptr);
  EXPECT_FALSE(v->PRNDEVICE->IsValid());
  qxtest::DialogDriver dialogs;
  dialogs.Add("Настройка  формы", [](HWND d) {
    SendMessageW(GetDlgItem(d, IDC_FORM_PRINTER), BM_CLICK, 0, 0);
    PostMessageW(d, WM_CLOSE, 0, 0);
  });
  ClickButton(IDM_TB_F17);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Не установлен принтер!!"});
}

// A client that holds the viewer re-lays its document and writes its page file through it:
// the viewer's switches apply, and its view stays where it was.
TEST_F(Viewer, AClientHoldingTheViewerReLaysAndCopiesItsDocument) {
  Open();
  view().MoveSay("END");
  const int64_t nzap = view().Nzap();
  const std::vector<std::string> report = FileLines(Report());
  const std::string sheets = work / "ЛИСТЫ.TXT";
  ASSERT_TRUE(ReWriteS(*v, v->nHandl(), sheets, 1, 1, 20));
  std::vector<std::string> lines = FileLines(qxtest::ReadFile(sheets));
  ASSERT_GT(lines.size(), 21u);
  EXPECT_EQ(lines[0], report[0]);
  EXPECT_EQ(lines[1], report[1]);
  EXPECT_EQ(lines[20], report[0]) << "the header again on sheet 2";
  EXPECT_EQ(lines[21], report[20]);
  EXPECT_EQ(view().Nzap(), nzap);

  v->lInsLst(true);
  const std::string numbered = work / "НОМЕРА.TXT";
  ASSERT_TRUE(ReWriteS(*v, v->nHandl(), numbered, 1, 1, 20, 0, std::string()));
  lines = FileLines(qxtest::ReadFile(numbered));
  ASSERT_GT(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Лист 1"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], report[0]);

  const std::string page = work / "ОТЧЕТ.DOC";
  ASSERT_TRUE(ReWriteF(*v, v->nHandl(), page));
  EXPECT_EQ(qxtest::ReadFile(page), Report());
}

}  // namespace

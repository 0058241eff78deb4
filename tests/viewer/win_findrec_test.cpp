// The search dialog over a viewer's document and the save question: typed text, the two
// search buttons, the red result, and every way out.
#include "quarnex/findrec.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/gui.h"
#include "qx_test.h"
#include "qx_window.h"
#include "resources/viewer_ids.h"
#include "rt/codepage.h"
#include "rt/strings.h"
#include "viewer/docview/line_index.h"
#include "viewer/docview/view_model.h"
#include "viewer/search/find_state.h"
#include "viewer/search/text_search.h"

namespace {

using std::make_shared;

// A viewer as the search sees it: a document and the view's rules over it.
class Viewer : public gui::ShellWindow, public qx::viewer::SearchView {
 public:
  // The document read from the fixture's R.TXT; Find searches these lines.
  qx::viewer::DocumentLines doc;
  // The view state the search reads and moves; Nzap is the top line that the tests check after
  // each search.
  qx::viewer::ViewModel m;
  int repaints = 0;
  int64_t Nzap() const override { return m.Nzap; }
  void SetNzap(int64_t line) override { m.Nzap = line; }
  int64_t LenFile() const override { return m.LenFile; }
  // A hit reaches the view only through here: MoveSay with "RECORD" sets the top line to the found
  // line.
  void MoveToLine(int64_t line) override {
    m.MoveSay("RECORD", line);
    ++repaints;
  }
  int64_t Find(const std::string& text, int64_t from) override {
    return qx::viewer::FindLine(doc, text, from, false);
  }
};

// The end of the main window posts WM_QUIT: it would end the next test's modal loop before
// its own steps ran.
void DropQuit() {
  MSG m;
  // Removes every queued WM_QUIT, not just the first one, so none is left for a later modal loop.
  while (PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

struct Fixture {
  qxtest::TempDir dir;
  std::shared_ptr<Viewer> v = make_shared<Viewer>();
  std::shared_ptr<FindRec> f = make_shared<FindRec>();
  Fixture() {
    std::string text;
    for (int k = 1; k <= 50; ++k)
      text += "строка " + std::to_string(k) + (k == 10 || k == 40 ? " Итого: 5" : "") + "\r\n";
    qxtest::WriteFile(dir / "R.TXT", text);
    EXPECT_TRUE(v->doc.PodMas("R.TXT", dir.Path() + "\\"));
    v->m.Indexed(v->doc.LenFile(), v->doc.Longest());
    v->m.nMaxRow = 20;
    EXPECT_TRUE(v->Init());
    EXPECT_TRUE(f->Init(v.get()));
  }
  // The dialog is destroyed before its owner. Pump lets the destruction messages run before
  // DropQuit clears the resulting quit.
  ~Fixture() {
    if (f->IsValid()) f->Destroy();
    if (v->IsValid()) v->Destroy();
    qxtest::Pump();
    DropQuit();
  }
  HWND Item(int id) const { return GetDlgItem(f->Handle(), id); }
  // BM_CLICK runs the button's handler synchronously. The pump then runs anything posted, so the
  // checks that follow see the settled state.
  void Click(int id) {
    SendMessageW(Item(id), BM_CLICK, 0, 0);
    qxtest::Pump();
  }
  std::string Message() const { return f->oDCFINDMSG()->Caption(); }
};

TEST(FindRec, TypedTextIsUpperCasedAndFoundLineByLineWithoutWrapping) {
  Fixture x;
  EXPECT_EQ(x.f->Caption(), "ПОИСК");
  x.f->Window::Show();
  qxtest::Pump();
  x.f->oDCFINDVALUE()->SetFocus();
  qxtest::TypeText(x.Item(IDC_FINDREC_VALUE), "итого");
  EXPECT_EQ(rt::AllTrim(x.f->oDCFINDVALUE()->TextValue()), "ИТОГО");
  EXPECT_EQ(x.Message(), "");
  x.Click(IDC_FINDREC_NEXT);  // "ДАЛЕЕ" before a hit does nothing
  EXPECT_EQ(x.Message(), "");
  x.Click(IDC_FINDREC_FIRST);
  EXPECT_EQ(x.Message(), "НАЙДЕНО !");
  EXPECT_EQ(x.f->oDCFINDMSG()->TextColor().Value(), gui::Color(gui::ColorRed).Value());
  EXPECT_EQ(x.v->m.Nzap, 10);
  EXPECT_EQ(x.f->nFoundTop(), 10);
  x.Click(IDC_FINDREC_NEXT);
  EXPECT_EQ(x.v->m.Nzap, 40);
  x.Click(IDC_FINDREC_NEXT);
  EXPECT_EQ(x.Message(), "НЕ НАЙДЕНО !");
  EXPECT_EQ(x.v->m.Nzap, 40);
  x.Click(IDC_FINDREC_FIRST);  // no effect after a hit
  EXPECT_EQ(x.v->m.Nzap, 40);
  EXPECT_EQ(x.v->repaints, 2);
}

// Text made only of blanks leaves the message empty. A word that is absent reports "not found" and
// leaves the top line at 1 with no repaint.
TEST(FindRec, NotFoundAndBlanks) {
  Fixture x;
  x.f->Window::Show();
  x.f->oDCFINDVALUE()->SetTextValue("   ");
  x.Click(IDC_FINDREC_FIRST);
  EXPECT_EQ(x.Message(), "");
  x.f->oDCFINDVALUE()->SetTextValue("ЖИРАФ");
  x.Click(IDC_FINDREC_FIRST);
  EXPECT_EQ(x.Message(), "НЕ НАЙДЕНО !");
  EXPECT_EQ(x.v->m.Nzap, 1);
  EXPECT_EQ(x.v->repaints, 0);
}

// Each way out gets a fresh fixture. The second driver step sends IDCANCEL, so a way that failed
// to end the dialog still ends the loop instead of hanging. The checks then expect result 0 and no
// window handle.
TEST(FindRec, EveryWayOutEndsTheDialogWithZero) {
  for (const char* way : {"exit", "Esc", "close box"}) {
    Fixture x;
    const std::string w = way;
    qxtest::DialogDriver driver;
    driver.Add(*x.f, [&](HWND h) {
      if (w == "exit") PostMessageW(GetDlgItem(h, IDC_FINDREC_EXIT), BM_CLICK, 0, 0);
      if (w == "Esc")
        PostMessageW(GetDlgItem(h, IDC_FINDREC_VALUE), WM_KEYDOWN, VK_ESCAPE, 0x10001);
      if (w == "close box") PostMessageW(h, WM_CLOSE, 0, 0);
    });
    driver.Add(*x.f, [](HWND h) {
      PostMessageW(h, WM_COMMAND, IDCANCEL, 0);  // ends a case that did not
    });
    x.f->Show(gui::ShowCentered);
    EXPECT_EQ(x.f->Result(), 0) << way;
    EXPECT_EQ(x.f->Handle(), nullptr) << way;
  }
}

// A plain shell window is no SearchView, so Init refuses it as owner.
TEST(FindRec, NeedsAViewerAsOwner) {
  auto plain = make_shared<gui::ShellWindow>();
  ASSERT_TRUE(plain->Init());
  auto f = make_shared<FindRec>();
  EXPECT_FALSE(f->Init(plain.get()));
  plain->Destroy();
  qxtest::Pump();
  DropQuit();
}

TEST(SaveNastr, YesIsOneAndEverythingElseZero) {
  struct Case {
    const char* what;
    int result;
  } cases[] = {{"yes", 1}, {"no", 0}, {"Esc", 0}, {"close box", 0}};
  for (const Case& c : cases) {
    auto q = make_shared<SaveNastr>();
    // The question is created without an owner.
    ASSERT_TRUE(q->Init(nullptr));
    EXPECT_EQ(q->Caption(), "Сохранить  настройки ?");
    const std::string w = c.what;
    HWND yes = GetDlgItem(q->Handle(), IDC_SAVENASTR_SAVE),
         no = GetDlgItem(q->Handle(), IDC_SAVENASTR_EXIT);
    qxtest::DialogDriver driver;
    driver.Add(*q, [&](HWND h) {
      if (w == "yes") PostMessageW(yes, BM_CLICK, 0, 0);
      if (w == "no") PostMessageW(no, BM_CLICK, 0, 0);
      if (w == "Esc") PostMessageW(yes, WM_KEYDOWN, VK_ESCAPE, 0x10001);
      if (w == "close box") PostMessageW(h, WM_CLOSE, 0, 0);
    });
    // A different answer after it, so that a case that does not end the dialog shows.
    driver.Add(*q, [&](HWND) { PostMessageW(c.result == 1 ? no : yes, BM_CLICK, 0, 0); });
    q->Show(gui::ShowCentered);
    EXPECT_EQ(q->Result(), c.result) << c.what;
  }
}

}  // namespace

// Window layout kept in the settings file of the work directory: real windows and a list-view
// browse control under Xvfb, the file's text checked byte for byte.
#include "quarnex/window_layout.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "qx_test.h"
#include "quarnex/browse.h"
#include "rt/errors.h"
#include "rt/files.h"

namespace {

using std::make_shared;
using std::shared_ptr;
using std::string;

// Sets the work directory for the lifetime of the object. The constructor keeps the value that
// rt::SetWorkDir returns, and the destructor passes it back, so nested scopes unwind in reverse
// order.
class WorkDirScope {
 public:
  explicit WorkDirScope(const string& dir) : old_(rt::SetWorkDir(dir)) {}
  ~WorkDirScope() { rt::SetWorkDir(old_); }

 private:
  string old_;
};

// One column to add to a browse. The caption may hold line breaks, which decide both the column's
// key in the file and the caption row's height.
struct Column {
  string caption;
  int width;
};

// The formula the caption row follows: (character height + a fifth of it) per line.
int ExpectedCaptionHeight(HWND window, gui::Font& font, int lines) {
  // The font is selected into the window's device context only to read its metrics, and the
  // previous object is put back before the context is released.
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font.Handle());
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  // With integer division, a tmHeight of 16 gives 16 + 3 = 19 per line, so two lines give 38.
  return (tm.tmHeight + tm.tmHeight / 5) * lines;
}

// Outer frame in screen coordinates, compared below against the monitor work area.
RECT WindowRect(const gui::Window& w) {
  RECT r{};
  GetWindowRect(w.Handle(), &r);
  return r;
}

// Work area of the monitor nearest the window; the off-screen tests require a restored window to
// lie inside it.
RECT WorkArea(const gui::Window& w) {
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  GetMonitorInfoW(MonitorFromWindow(w.Handle(), MONITOR_DEFAULTTONEAREST), &mi);
  return mi.rcWork;
}

// Each test gets a fresh temporary directory as the work directory, an application object and a
// list of windows to destroy. Member order matters: work_ is built from dir_.Path(), and reverse
// destruction restores the old work directory before the temporary one goes.
class Layout : public ::testing::Test {
 protected:
  // Only windows still valid are destroyed, because several tests call Destroy themselves.
  void TearDown() override {
    for (auto& w : windows_)
      if (w->IsValid()) w->Destroy();
    // The end of a main window posts WM_QUIT; it must not reach the next test.
    MSG m;
    // Only WM_QUIT messages are removed; other pending messages stay in the queue.
    while (PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  // Calls given no file name use this name in the work directory, as the expected texts below
  // show.
  string Ini() const { return dir_ / "Orvik.ini"; }
  // The save functions write nothing when the file is absent, so tests that expect output first
  // create the file, often with empty text.
  void Settings(const string& text) { ASSERT_TRUE(qxtest::WriteFile(Ini(), text)); }
  // The whole file text, compared byte for byte, CRLF line ends included.
  string Settings() const { return qxtest::ReadFile(Ini()); }

  // Returns nullptr when Init fails. Otherwise the window is recorded in windows_ before it is
  // configured, so TearDown destroys it, and the size is set before the origin.
  shared_ptr<gui::ShellWindow> Window(const string& caption, gui::Point at = {40, 60},
                                      gui::Dimension size = {420, 310}) {
    auto w = make_shared<gui::ShellWindow>();
    if (!w->Init()) return nullptr;
    windows_.push_back(w);
    w->SetCaption(caption);
    w->SetSize(size);
    w->SetOrigin(at);
    return w;
  }

  // A list-view browse with id 101 at a fixed place in owner. Returns nullptr if Init fails or if
  // any AddColumn returns a negative index.
  shared_ptr<ListViewBrowse> Browse(gui::Window& owner, const std::vector<Column>& columns) {
    auto b = make_shared<ListViewBrowse>();
    if (!b->Init(&owner, 101, gui::Point{5, 5}, gui::Dimension{380, 200})) return nullptr;
    for (const auto& c : columns)
      if (b->AddColumn(c.caption, c.width) < 0) return nullptr;
    return b;
  }

  // Widths in the order ColumnOpenList gives them, which is the order in which the columns were
  // added.
  static std::vector<int> Widths(const BrowseControl& b) {
    std::vector<int> out;
    for (const auto& c : b.ColumnOpenList()) out.push_back(c->Width());
    return out;
  }

  // Declared before work_, so the path exists when work_ is constructed from it.
  qxtest::TempDir dir_;
  WorkDirScope work_{dir_.Path()};
  // The application object lives for the whole test, around every window that is made.
  gui::Application app_;
  // Shared owners, so TearDown can reach every window made through Window().
  std::vector<shared_ptr<gui::Window>> windows_;
};

// In the file, each CR and each LF of a caption becomes one underscore, so the second key is
// written as "Итого__сумма".
const std::vector<Column> kColumns = {{"Код", 60}, {"Итого\r\nсумма", 90}, {"Name", 120}};

// With no settings file, none of the four writing calls creates one, the restores change nothing,
// and the default font reads back as nullptr.
TEST_F(Layout, NothingHappensWithoutTheSettingsFile) {
  auto w = Window("Журнал");
  ASSERT_TRUE(w);
  auto b = Browse(*w, kColumns);
  ASSERT_TRUE(b);
  auto font = make_shared<gui::Font>(11, "Arial");
  w->SetFont(font);
  b->SetFont(font);

  SaveEnvironment(w.get(), b.get());
  SaveForm(w.get());
  SaveBrowseDefaultFont(font.get());
  ResetEnvironment(w.get());
  EXPECT_FALSE(qxtest::Exists(Ini()));

  // The window is moved away first, so an unchanged result proves the restore did nothing.
  w->SetSize({300, 200});
  w->SetOrigin({0, 0});
  RestoreEnvironment(w.get(), b.get());
  RestoreForm(w.get());
  EXPECT_EQ(w->Origin(), (gui::Point{0, 0}));
  EXPECT_EQ(w->Size(), (gui::Dimension{300, 200}));
  EXPECT_EQ(Widths(*b), (std::vector<int>{60, 90, 120}));
  EXPECT_EQ(RestoreBrowserDefaultFont(), nullptr);
}

TEST_F(Layout, SaveFormWritesPositionSizeAndFontInOrderAndRestoreFormPutsThemBack) {
  auto w = Window("Журнал", {37, 55}, {420, 310});
  ASSERT_TRUE(w);
  auto font = make_shared<gui::Font>(11, "Arial");
  font->SetBold(true);
  w->SetFont(font);
  // An empty file is created so that SaveForm has a file to write into.
  Settings("");
  SaveForm(w.get());
  // The section is the caption in upper case. Width, Height, X and Y come first, then the window
  // font under FormFont keys.
  EXPECT_EQ(Settings(),
            "[ЖУРНАЛ]\r\nWidth=420\r\nHeight=310\r\nX=37\r\nY=55\r\nFormFontSize=11\r\n"
            "FormFontBold=TRUE\r\nFormFontItalic=FALSE\r\nFormFontName=Arial\r\n");

  // The caption differs only in case, yet it finds the same section.
  auto again = Window("журнал", {200, 300}, {250, 150});
  ASSERT_TRUE(again);
  RestoreForm(again.get());
  EXPECT_EQ(again->Origin(), (gui::Point{37, 55}));
  EXPECT_EQ(again->Size(), (gui::Dimension{420, 310}));
  auto f = again->GetFont();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->FaceName(), "Arial");
  EXPECT_EQ(f->PointSize(), 11);
  EXPECT_TRUE(f->Bold());
  EXPECT_FALSE(f->Italic());
}

TEST_F(Layout, FileNamesAreTrimmedAndFoundWithoutRegardToCase) {
  auto w = Window("Окно", {37, 55}, {420, 310});
  ASSERT_TRUE(w);
  // Only the upper-case spelling exists; the save under the default name writes into it.
  ASSERT_TRUE(qxtest::WriteFile(dir_ / "ORVIK.INI", ""));
  ASSERT_TRUE(qxtest::WriteFile(dir_ / "Свои.ini", ""));
  SaveForm(w.get());
  // The spaces around the file name are dropped, and the explicit section name replaces the
  // caption and is upper-cased.
  SaveForm(w.get(), "  Свои.ini ", "Раздел");
  EXPECT_EQ(qxtest::ReadFile(dir_ / "ORVIK.INI"),
            "[ОКНО]\r\nWidth=420\r\nHeight=310\r\nX=37\r\nY=55\r\n");
  EXPECT_EQ(qxtest::ReadFile(dir_ / "Свои.ini"),
            "[РАЗДЕЛ]\r\nWidth=420\r\nHeight=310\r\nX=37\r\nY=55\r\n");
  auto again = Window("Другое", {1, 1}, {100, 100});
  // The lower-case section name still finds "[РАЗДЕЛ]".
  RestoreForm(again.get(), "Свои.ini", "раздел");
  EXPECT_EQ(again->Origin(), (gui::Point{37, 55}));
}

TEST_F(Layout, SaveEnvironmentWritesTheBrowseFontAndOneKeyPerColumnInDisplayOrder) {
  auto w = Window("Сводка", {37, 55}, {420, 310});
  ASSERT_TRUE(w);
  auto b = Browse(*w, kColumns);
  ASSERT_TRUE(b);
  auto font = make_shared<gui::Font>(9, "Tahoma");
  font->SetItalic(true);
  b->SetFont(font);
  Settings("");
  // An empty file name means the default file. There are no FormFont keys because this window has
  // no font of its own.
  SaveEnvironment(w.get(), b.get(), "", "Окно сводки");
  EXPECT_EQ(Settings(),
            "[ОКНО СВОДКИ]\r\nWidth=420\r\nHeight=310\r\nX=37\r\nY=55\r\nFontSize=9\r\n"
            "FontBold=FALSE\r\nFontItalic=TRUE\r\nFontName=Tahoma\r\nКод=60\r\n"
            "Итого__сумма=90\r\nName=120\r\n");

  // Columns dragged to another order are written in the order shown.
  int order[] = {2, 0, 1};
  // The display order becomes 2, 0, 1, and the column keys follow that order rather than the order
  // of adding.
  ASSERT_TRUE(b->Send(LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
  Settings("");
  SaveEnvironment(w.get(), b.get(), "", "X");
  EXPECT_EQ(Settings(),
            "[X]\r\nWidth=420\r\nHeight=310\r\nX=37\r\nY=55\r\nFontSize=9\r\n"
            "FontBold=FALSE\r\nFontItalic=TRUE\r\nFontName=Tahoma\r\nName=120\r\nКод=60\r\n"
            "Итого__сумма=90\r\n");
}

TEST_F(Layout, RestoreEnvironmentPutsBackPositionSizeFontWidthsAndCaptionHeight) {
  auto w = Window("Сводка", {37, 55}, {420, 310});
  ASSERT_TRUE(w);
  auto b = Browse(*w, kColumns);
  ASSERT_TRUE(b);
  auto font = make_shared<gui::Font>(14, "Tahoma");
  font->SetBold(true);
  b->SetFont(font);
  Settings("");
  SaveEnvironment(w.get(), b.get());

  // The upper-case caption finds the section that the first window wrote.
  auto w2 = Window("СВОДКА", {10, 10}, {200, 150});
  ASSERT_TRUE(w2);
  // Same captions but other widths, so the restored widths can be told apart.
  auto b2 = Browse(*w2, {{"Код", 50}, {"Итого\r\nсумма", 50}, {"Name", 50}});
  ASSERT_TRUE(b2);
  // The header's own height, kept to show that the restore changed it.
  int ownHeight = b2->CaptionHeight();
  RestoreEnvironment(w2.get(), b2.get());
  EXPECT_EQ(w2->Origin(), (gui::Point{37, 55}));
  EXPECT_EQ(w2->Size(), (gui::Dimension{420, 310}));
  EXPECT_EQ(Widths(*b2), (std::vector<int>{60, 90, 120}));
  auto f = b2->GetFont();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->FaceName(), "Tahoma");
  EXPECT_EQ(f->PointSize(), 14);
  EXPECT_TRUE(f->Bold());
  EXPECT_FALSE(f->Italic());
  // Two lines, because the key "Итого__сумма" has one run of underscores.
  int expected = ExpectedCaptionHeight(w2->Handle(), *f, 2);
  // Keeps the test from passing when the formula happens to equal the header's own height.
  EXPECT_NE(expected, ownHeight);
  EXPECT_EQ(b2->CaptionHeight(), expected);
}

TEST_F(Layout, CaptionLineBreaksAreTheMostRunsOfUnderscoresInAnyColumnKey) {
  struct Case {
    std::vector<string> captions;
    int lines;  // 0: the header keeps its own height
  };
  // A caption's runs of underscores plus one gives its line count, and the column with the most
  // runs wins. "a_b_c" has two runs, so 3 lines; "C____D" has one run, so 2; with no underscore
  // anywhere the header keeps its own height.
  const Case cases[] = {
      {{"Итого\r\nсумма", "Name"}, 2},
      {{"Код_товара", "a\nb\nc"}, 3},
      {{"A__B", "C\r\n\r\nD"}, 2},  // a run counts once, however long
      {{"Код", "Name"}, 0},
  };
  for (const auto& c : cases) {
    // A new window for each case, destroyed at the end of the loop. The caption is the same each
    // time, so the section [СТРОКИ] applies.
    auto w = Window("Строки", {30, 30}, {420, 310});
    ASSERT_TRUE(w);
    std::vector<Column> cols;
    for (const auto& cap : c.captions) cols.push_back({cap, 40});
    auto b = Browse(*w, cols);
    ASSERT_TRUE(b);
    // The section holds only a font size and a name, which is enough for the font, and with it the
    // caption height, to be restored.
    Settings("[СТРОКИ]\r\nFontSize=12\r\nFontName=Arial\r\n");
    RestoreEnvironment(w.get(), b.get());
    auto f = b->GetFont();
    ASSERT_TRUE(f);
    // For zero lines the formula gives 0, which the branch below replaces.
    int expected = ExpectedCaptionHeight(w->Handle(), *f, c.lines);
    if (c.lines == 0) {
      // The height a header has of its own with that font.
      auto plain = Browse(*w, cols);
      ASSERT_TRUE(plain);
      plain->SetFont(f);
      expected = plain->CaptionHeight();
    }
    // The first caption names the failing case.
    EXPECT_EQ(b->CaptionHeight(), expected) << c.captions[0];
    w->Destroy();
  }
}

// With x at 0, neither X nor Y is written: the stored 77 and 88 stay, although y is 150.
TEST_F(Layout, SavingAWindowAtZeroKeepsTheOldPosition) {
  auto w = Window("Окно", {0, 150}, {400, 300});
  ASSERT_TRUE(w);
  Settings("[ОКНО]\r\nX=77\r\nY=88\r\n");
  SaveEnvironment(w.get());
  // Keys already present keep their place, and new keys are added after them.
  EXPECT_EQ(Settings(), "[ОКНО]\r\nX=77\r\nY=88\r\nWidth=400\r\nHeight=300\r\n");
}

TEST_F(Layout, MissingSectionMovesToZeroUnderRestoreEnvironmentOnly) {
  auto w = Window("Нет раздела", {120, 140}, {400, 300});
  ASSERT_TRUE(w);
  auto b = Browse(*w, kColumns);
  ASSERT_TRUE(b);
  // Only another caption's section is present.
  Settings("[ДРУГОЙ]\r\nX=5\r\nY=5\r\n");
  // RestoreForm leaves position, size and font as they are.
  RestoreForm(w.get());
  EXPECT_EQ(w->Origin(), (gui::Point{120, 140}));
  EXPECT_EQ(w->Size(), (gui::Dimension{400, 300}));
  EXPECT_EQ(w->GetFont(), nullptr);
  // RestoreEnvironment moves the window to 0,0 but keeps its size, the browse font and the column
  // widths.
  RestoreEnvironment(w.get(), b.get());
  EXPECT_EQ(w->Origin(), (gui::Point{0, 0}));
  EXPECT_EQ(w->Size(), (gui::Dimension{400, 300}));
  EXPECT_EQ(b->GetFont(), nullptr);
  EXPECT_EQ(Widths(*b), (std::vector<int>{60, 90, 120}));
}

// The label's section is named after its caption, and its stored position is checked against the
// owner's 400 by 300 size.
TEST_F(Layout, APositionOutsideTheOwnerIsResetByRestoreEnvironmentButNotByRestoreForm) {
  auto owner = Window("Владелец", {50, 50}, {400, 300});
  ASSERT_TRUE(owner);
  struct Case {
    int x, y;
    gui::Point environment, form;
  };
  // RestoreEnvironment keeps x = 399 but resets x = 400 to 0,0, and the same holds for y at 299
  // and 300. RestoreForm applies every case as stored.
  const Case cases[] = {
      {500, 20, {0, 0}, {500, 20}},
      {399, 20, {399, 20}, {399, 20}},
      {400, 20, {0, 0}, {400, 20}},
      {30, 300, {0, 0}, {30, 300}},
      {30, 299, {30, 299}, {30, 299}},
  };
  // Each label gets a new child id, from 201 to 205.
  int id = 200;
  for (const auto& c : cases) {
    auto label = make_shared<gui::FixedText>();
    ASSERT_TRUE(label->Init(owner.get(), ++id, gui::Point{10, 10}, gui::Dimension{60, 20}));
    label->SetCaption("Метка");
    // Only X and Y are stored, so the size must stay 60 by 20.
    Settings("[МЕТКА]\r\nX=" + std::to_string(c.x) + "\r\nY=" + std::to_string(c.y) + "\r\n");
    RestoreEnvironment(label.get());
    EXPECT_EQ(label->Origin(), c.environment) << c.x << "," << c.y;
    EXPECT_EQ(label->Size(), (gui::Dimension{60, 20}));
    // The origin is reset first, so the result shows RestoreForm's effect alone.
    label->SetOrigin({10, 10});
    RestoreForm(label.get());
    EXPECT_EQ(label->Origin(), c.form) << c.x << "," << c.y;
    label->Destroy();
  }
}

TEST_F(Layout, StoredColumnWidthsAndColumnsTheFileDoesNotKnow) {
  struct Case {
    const char* name;
    string section;
    std::vector<int> widths;
    bool fontRestored;
  };
  const string font = "FontSize=10\r\nFontName=Arial\r\n";
  // A missing or unreadable key, or one below zero, gives 0, and "  140" still reads as 140. When
  // no stored width is above zero the columns keep their own widths. Widths are read only with a
  // font that has a name and a size above zero.
  const Case cases[] = {
      {"all three", font + "Код=70\r\nИтого__сумма=80\r\nName=95\r\n", {70, 80, 95}, true},
      {"a new third column", font + "Код=70\r\nИтого__сумма=80\r\n", {70, 80, 0}, true},
      {"damaged widths", font + "Код=abc\r\nИтого__сумма=-5\r\nName=  140\r\n", {0, 0, 140},
       true},
      {"a width of zero is kept as stored", font + "Код=0\r\nName=30\r\n", {0, 0, 30}, true},
      {"only zeros", font + "Код=0\r\n", {60, 90, 120}, true},
      {"no font: no widths", "Код=70\r\nИтого__сумма=80\r\nName=95\r\n", {60, 90, 120}, false},
      {"font without a name", "FontSize=10\r\nКод=70\r\n", {60, 90, 120}, false},
      {"font of size 0", "FontSize=0\r\nFontName=Arial\r\nКод=70\r\n", {60, 90, 120}, false},
  };
  for (const auto& c : cases) {
    auto w = Window("Сводка", {30, 40}, {420, 310});
    ASSERT_TRUE(w);
    auto b = Browse(*w, kColumns);
    ASSERT_TRUE(b);
    // In every case the position and size come back, whatever happens to the font and widths.
    Settings("[СВОДКА]\r\nX=11\r\nY=22\r\nWidth=430\r\nHeight=320\r\n" + c.section);
    RestoreEnvironment(w.get(), b.get());
    EXPECT_EQ(Widths(*b), c.widths) << c.name;
    EXPECT_EQ(b->GetFont() != nullptr, c.fontRestored) << c.name;
    EXPECT_EQ(w->Origin(), (gui::Point{11, 22})) << c.name;
    EXPECT_EQ(w->Size(), (gui::Dimension{430, 320})) << c.name;
    w->Destroy();
  }
}

TEST_F(Layout, DamagedPositionAndSizeValuesAreSkipped) {
  struct Case {
    const char* name;
    string section;
    gui::Point environment;  // where RestoreEnvironment puts the window
    gui::Point form;         // where RestoreForm leaves it
    gui::Dimension size;
  };
  // "12abc" reads as 12 and " 17 " as 17. An unreadable X puts the window at 0 under
  // RestoreEnvironment, while RestoreForm leaves the position alone. A size is applied here only
  // when both values are valid.
  const Case cases[] = {
      {"letters", "Width=abc\r\nHeight=300\r\nX=zz\r\nY=40\r\n", {0, 40}, {30, 40}, {420, 310}},
      {"leading number", "Width=350\r\nHeight=250\r\nX=12abc\r\nY= 17 \r\n", {12, 17}, {12, 17},
       {350, 250}},
      {"negative", "Width=-350\r\nHeight=250\r\nX=-5\r\nY=10\r\n", {-5, 10}, {30, 40},
       {420, 310}},
      {"empty values", "Width=\r\nHeight=\r\nX=\r\nY=\r\n", {0, 0}, {30, 40}, {420, 310}},
  };
  for (const auto& c : cases) {
    for (bool form : {false, true}) {
      auto w = Window("Порча", {30, 40}, {420, 310});
      ASSERT_TRUE(w);
      Settings("[ПОРЧА]\r\n" + c.section);
      if (form)
        RestoreForm(w.get());
      else
        RestoreEnvironment(w.get());
      // A window put partly off the screen comes back onto it: compare with what is left.
      RECT r = WindowRect(*w), work = WorkArea(*w);
      gui::Point want = form ? c.form : c.environment;
      if (want.x < 0) {
        EXPECT_EQ(r.left, work.left) << c.name;
        want.x = w->Origin().x;
      }
      EXPECT_EQ(w->Origin(), want) << c.name << (form ? " RestoreForm" : " RestoreEnvironment");
      EXPECT_EQ(w->Size(), c.size) << c.name;
      w->Destroy();
    }
  }
}

TEST_F(Layout, AWindowStoredBeyondASmallerScreenEndsUpOnIt) {
  // The primary screen's size, so the cases scale with whatever screen the test runs on.
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    const char* name;
    int x, y, width, height;
  };
  // Positions far beyond the screen, a partial overhang, a size three times the screen and values
  // near two billion all have to end inside the work area.
  const Case cases[] = {
      {"far right and up", screenW + 3000, screenH + 2000, 400, 300},
      {"partly off the right edge", screenW - 100, 200, 400, 300},
      {"larger than the screen", 40, 40, screenW * 3, screenH * 3},
      {"huge numbers", 2000000000, 2000000000, 400, 300},
  };
  for (const auto& c : cases) {
    for (bool form : {false, true}) {
      auto w = Window("Большой экран", {30, 40}, {420, 310});
      ASSERT_TRUE(w);
      Settings("[БОЛЬШОЙ ЭКРАН]\r\nWidth=" + std::to_string(c.width) +
               "\r\nHeight=" + std::to_string(c.height) + "\r\nX=" + std::to_string(c.x) +
               "\r\nY=" + std::to_string(c.y) + "\r\n");
      if (form)
        RestoreForm(w.get());
      else
        RestoreEnvironment(w.get());
      RECT r = WindowRect(*w), work = WorkArea(*w);
      string what = string(c.name) + (form ? " RestoreForm" : " RestoreEnvironment");
      // All four edges must lie inside the work area, and the width must stay positive.
      EXPECT_GE(r.left, work.left) << what;
      EXPECT_GE(r.top, work.top) << what;
      EXPECT_LE(r.right, work.right) << what;
      EXPECT_LE(r.bottom, work.bottom) << what;
      EXPECT_GT(r.right - r.left, 0) << what;
      // A width that fits on the screen is kept exactly.
      if (c.width < screenW) {
        EXPECT_EQ(r.right - r.left, c.width) << what;
      }
      w->Destroy();
    }
  }
}

TEST_F(Layout, AMaximizedWindowIsNeitherSavedNorMovedButGetsItsFont) {
  auto w = Window("Большое", {30, 40}, {420, 310});
  ASSERT_TRUE(w);
  auto b = Browse(*w, kColumns);
  ASSERT_TRUE(b);
  // While the window is maximized, neither save writes anything, so the file stays empty.
  ShowWindow(w->Handle(), SW_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(w->Handle()));
  Settings("");
  SaveEnvironment(w.get(), b.get());
  SaveForm(w.get());
  EXPECT_EQ(Settings(), "");

  // The frame before the restore; the stored position and size must not move it.
  RECT before = WindowRect(*w);
  Settings("[БОЛЬШОЕ]\r\nWidth=300\r\nHeight=200\r\nX=5\r\nY=6\r\nFontSize=10\r\n"
           "FontName=Arial\r\nКод=33\r\nFormFontSize=13\r\nFormFontName=Tahoma\r\n");
  RestoreEnvironment(w.get(), b.get());
  RestoreForm(w.get());
  RECT after = WindowRect(*w);
  EXPECT_TRUE(EqualRect(&before, &after));
  ASSERT_TRUE(b->GetFont());
  EXPECT_EQ(b->GetFont()->FaceName(), "Arial");
  // Код=33 is applied and the two columns with no key get 0, as in the width cases above.
  EXPECT_EQ(Widths(*b), (std::vector<int>{33, 0, 0}));
  ASSERT_TRUE(w->GetFont());
  EXPECT_EQ(w->GetFont()->FaceName(), "Tahoma");
  EXPECT_EQ(w->GetFont()->PointSize(), 13);

  // A minimized window is not saved either.
  ShowWindow(w->Handle(), SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(w->Handle()));
  Settings("");
  SaveEnvironment(w.get(), b.get());
  SaveForm(w.get());
  EXPECT_EQ(Settings(), "");
}

TEST_F(Layout, ResetEnvironmentDeletesOnlyTheWindowsSection) {
  auto w = Window("Журнал");
  ASSERT_TRUE(w);
  const string before = "[A]\r\nX=1\r\n[ЖУРНАЛ]\r\nX=2\r\nWidth=3\r\n[B]\r\nY=4\r\n";
  Settings(before);
  // With nullptr the file is left untouched.
  ResetEnvironment(nullptr);
  EXPECT_EQ(Settings(), before);
  // The section named after the caption is removed with its keys, and the other sections keep
  // their order.
  ResetEnvironment(w.get());
  EXPECT_EQ(Settings(), "[A]\r\nX=1\r\n[B]\r\nY=4\r\n");
  // The explicit section name "b" removes "[B]" regardless of case.
  ResetEnvironment(w.get(), "", "b");
  EXPECT_EQ(Settings(), "[A]\r\nX=1\r\n");
}

TEST_F(Layout, TheDefaultBrowseFontHasASectionOfItsOwn) {
  Settings("[ОКНО]\r\nX=1\r\n");
  gui::Font font(12, "Courier New");
  font.SetBold(true);
  // The nullptr call and the call with a font of size 0 write nothing. The first call's section is
  // appended after the existing one.
  SaveBrowseDefaultFont(&font);
  SaveBrowseDefaultFont(nullptr);
  // An all-zero LOGFONT except for the face name; lfHeight 0 gives point size 0.
  LOGFONTW zero{};
  wcscpy(zero.lfFaceName, L"Arial");
  gui::Font sizeless(zero);  // point size 0: not kept
  SaveBrowseDefaultFont(&sizeless);
  EXPECT_EQ(Settings(),
            "[ОКНО]\r\nX=1\r\n[BrowseDefaultFont]\r\nFontSize=12\r\nFontBold=TRUE\r\n"
            "FontItalic=FALSE\r\nFontName=Courier New\r\n");
  auto back = RestoreBrowserDefaultFont();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->FaceName(), "Courier New");
  EXPECT_EQ(back->PointSize(), 12);
  EXPECT_TRUE(back->Bold());
  EXPECT_FALSE(back->Italic());
}

TEST_F(Layout, TheDefaultBrowseFontIsReadAsStored) {
  struct Case {
    string section;
    bool font = false;  // a font is read
    bool bold = false, italic = false;
  };
  // Size 0 or -3, or a name of blanks only, gives no font. " Arial " is trimmed, " TRUE " counts
  // as set, "true" does not, and the section name is matched regardless of case.
  const Case cases[] = {
      {.section = ""},
      {.section = "[BrowseDefaultFont]\r\nFontSize=0\r\nFontName=Arial\r\n"},
      {.section = "[BrowseDefaultFont]\r\nFontSize=-3\r\nFontName=Arial\r\n"},
      {.section = "[BrowseDefaultFont]\r\nFontSize=10\r\nFontName=   \r\n"},
      {.section = "[BrowseDefaultFont]\r\nFontSize=10\r\nFontName= Arial \r\nFontBold=true\r\n"
                  "FontItalic= TRUE \r\n",
       .font = true, .italic = true},
      {.section = "[browsedefaultfont]\r\nFontSize=10\r\nFontName=Arial\r\nFontBold=TRUE\r\n",
       .font = true, .bold = true},
  };
  for (const auto& c : cases) {
    Settings("[X]\r\nA=1\r\n" + c.section);
    // The file name in lower case still reaches Orvik.ini.
    auto f = RestoreBrowserDefaultFont("orvik.ini");
    ASSERT_EQ(f != nullptr, c.font) << c.section;
    if (!f) continue;
    EXPECT_EQ(f->FaceName(), "Arial");
    EXPECT_EQ(f->PointSize(), 10);
    EXPECT_EQ(f->Bold(), c.bold) << c.section;
    EXPECT_EQ(f->Italic(), c.italic) << c.section;
  }
}

// A browse control whose columns cannot be listed.
class BrokenBrowse : public BrowseControl {
 public:
  // Both column accessors throw, standing for a failure inside the library, while the other
  // overrides do nothing.
  int ColumnOpenCount() const override { throw std::runtime_error("no columns"); }
  std::vector<std::shared_ptr<BrowseColumn>> ColumnOpenList() const override {
    throw std::runtime_error("no columns");
  }
  std::shared_ptr<gui::Font> GetFont() const override { return nullptr; }
  void SetFont(std::shared_ptr<gui::Font>) override {}
  void SetCaptionHeight(int) override {}
};

// A fault inside the library stops the work and reaches the error system as an error, once.
TEST_F(Layout, AFaultInsideIsReportedAsAnError) {
  // Each case pairs a name with a captureless lambda turned into a function pointer.
  struct Case {
    const char* name;
    void (*call)(gui::Window*, BrowseControl*);
  } cases[] = {
      {"SaveEnvironment", [](gui::Window* w, BrowseControl* b) { SaveEnvironment(w, b); }},
      {"RestoreEnvironment", [](gui::Window* w, BrowseControl* b) { RestoreEnvironment(w, b); }},
  };
  auto w = Window("Журнал");
  ASSERT_TRUE(w);
  BrokenBrowse broken;
  for (const auto& c : cases) {
    Settings("");
    std::vector<rt::Error> errors;
    // The handler collects reports only around the call, and the previous handler is put back
    // right after it.
    rt::ErrorHandler old =
        rt::SetErrorHandler([&](const rt::Error& e) { errors.push_back(e); });
    c.call(w.get(), &broken);
    rt::SetErrorHandler(old);
    // The exception does not leave the call: it reaches the handler exactly once, with what() as
    // the description.
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_EQ(errors[0].description, "no columns") << c.name;
  }
  // Under a guarded scope of the caller the error is the scope's.
  std::optional<rt::Error> trapped = rt::Guarded([&] { SaveEnvironment(w.get(), &broken); });
  ASSERT_TRUE(trapped);
  EXPECT_EQ(trapped->description, "no columns");
}

// A test without the fixture, so it makes its own owner window and drains WM_QUIT itself at the
// end.
TEST(ListViewBrowse, ColumnsFollowTheListView) {
  auto owner = make_shared<gui::ShellWindow>();
  ASSERT_TRUE(owner->Init());
  auto b = make_shared<ListViewBrowse>();
  ASSERT_TRUE(b->Init(owner.get(), 7, gui::Point{0, 0}, gui::Dimension{300, 100}));
  EXPECT_EQ(b->ColumnOpenCount(), 0);
  EXPECT_TRUE(b->ColumnOpenList().empty());
  // AddColumn returns the index of the new column.
  EXPECT_EQ(b->AddColumn("Один", 40), 0);
  EXPECT_EQ(b->AddColumn("Два\r\nстроки", 50), 1);
  EXPECT_EQ(b->ColumnOpenCount(), 2);
  auto cols = b->ColumnOpenList();
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[0]->Caption(), "Один");
  EXPECT_EQ(cols[1]->Caption(), "Два\r\nстроки");
  // The width goes straight to the list view, as the LVM_GETCOLUMNWIDTH reply shows.
  cols[1]->SetWidth(77);
  EXPECT_EQ(b->Send(LVM_GETCOLUMNWIDTH, 1), 77);
  cols[1]->SetWidth(-1);  // never an automatic width
  EXPECT_EQ(cols[1]->Width(), 0);
  // An explicit caption height is reported back unchanged.
  b->SetCaptionHeight(41);
  EXPECT_EQ(b->CaptionHeight(), 41);
  // The rows start below the taller caption row.
  RECT item{};
  // LVM_GETITEMRECT reads which part of the item to measure from the left field.
  item.left = LVIR_BOUNDS;
  LVITEMW li{};
  li.mask = LVIF_TEXT;
  wchar_t text[] = L"x";
  li.pszText = text;
  ASSERT_EQ(b->Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&li)), 0);
  ASSERT_TRUE(b->Send(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)));
  // The first row's top lies at or below the 41-pixel caption row.
  EXPECT_GE(item.top, 41);
  // Zero gives the header back a height of its own, which differs from 41.
  b->SetCaptionHeight(0);
  EXPECT_NE(b->CaptionHeight(), 41);
  owner->Destroy();
  // Columns of a control that is gone do nothing.
  EXPECT_EQ(cols[0]->Caption(), "");
  EXPECT_EQ(cols[0]->Width(), 0);
  cols[0]->SetWidth(10);
  MSG m;
  // Destroying the owner posted WM_QUIT, which is removed here so it does not reach a later test.
  while (PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

// Child modes for the cross-check with Python's configparser (win_layout_test.sh): the first
// writes a settings file in the folder given, the second restores from one that Python wrote.
QX_CHILD(layout_write) {
  // argv[2] is the folder for the settings file. The return codes are 2 for a missing argument, 3
  // when the window fails, 4 when the browse fails and 0 on success.
  if (argc < 3) return 2;
  WorkDirScope work(argv[2]);
  gui::Application app;
  auto w = make_shared<gui::ShellWindow>();
  if (!w->Init()) return 3;
  w->SetCaption("Сводка за месяц");
  w->SetSize({420, 310});
  w->SetOrigin({37, 55});
  auto font = make_shared<gui::Font>(11, "Arial");
  font->SetBold(true);
  w->SetFont(font);
  auto b = make_shared<ListViewBrowse>();
  if (!b->Init(w.get(), 101, gui::Point{5, 5}, gui::Dimension{380, 200})) return 4;
  for (const auto& c : kColumns) b->AddColumn(c.caption, c.width);
  auto browseFont = make_shared<gui::Font>(9, "Tahoma");
  b->SetFont(browseFont);
  // Three sections end up in the default file: the caption's section with the form data, "Окно"
  // with the browse font and widths, and the default browse font's own section.
  SaveForm(w.get());
  SaveEnvironment(w.get(), b.get(), "", "Окно");
  gui::Font defaultFont(12, "Courier New");
  defaultFont.SetItalic(true);
  SaveBrowseDefaultFont(&defaultFont);
  w->Destroy();
  return 0;
}

// The expected values are fixed here and must match the file that the Python side wrote.
QX_CHILD(layout_read) {
  if (argc < 3) return 2;
  WorkDirScope work(argv[2]);
  gui::Application app;
  auto w = make_shared<gui::ShellWindow>();
  if (!w->Init()) return 3;
  w->SetCaption("Окно");
  w->SetSize({200, 150});
  w->SetOrigin({10, 10});
  auto b = make_shared<ListViewBrowse>();
  if (!b->Init(w.get(), 101, gui::Point{5, 5}, gui::Dimension{380, 200})) return 4;
  // Every width starts at 50, so the restored widths can be seen.
  for (const auto& c : kColumns) b->AddColumn(c.caption, 50);
  RestoreEnvironment(w.get(), b.get());
  int failures = 0;
  // Each failed check is printed to stderr and counted, and the remaining checks still run.
  auto check = [&](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "layout_read: %s\n", what);
      ++failures;
    }
  };
  check(w->Origin() == gui::Point{60, 70}, "origin");
  check(w->Size() == gui::Dimension{500, 350}, "size");
  std::vector<int> widths;
  for (const auto& c : b->ColumnOpenList()) widths.push_back(c->Width());
  check(widths == std::vector<int>{75, 85, 0}, "column widths");
  auto f = b->GetFont();
  check(f && f->FaceName() == "Tahoma" && f->PointSize() == 10 && f->Bold() && !f->Italic(),
        "browse font");
  // Checked only when a font came back; two lines, because of the second caption.
  if (f) check(b->CaptionHeight() == ExpectedCaptionHeight(w->Handle(), *f, 2), "caption height");
  auto d = RestoreBrowserDefaultFont();
  check(d && d->FaceName() == "Courier New" && d->PointSize() == 12 && !d->Bold() && d->Italic(),
        "default browse font");
  w->Destroy();
  // Exit code 1 means at least one check failed.
  return failures == 0 ? 0 : 1;
}

}  // namespace

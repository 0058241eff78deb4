// Window layouts through the settings file: position, size, fonts, browse columns.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "qx_test.h"
#include "quarnex/inifile.h"
#include "quarnex/layout.h"
#include "rt/files.h"

namespace {

using std::make_shared;

class Frame : public gui::ShellWindow {
 public:
  std::shared_ptr<ListViewBrowse> browse = make_shared<ListViewBrowse>();
  bool Build(const std::string& caption, gui::Window* owner = nullptr) {
    if (!Init(owner)) return false;
    SetCaption(caption);
    SetSize({400, 300});
    SetOrigin({100, 200});
    return browse->Init(this, 100, gui::Point{0, 0}, gui::Dimension{380, 200});
  }
};

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = rt::SetWorkDir(dir_.Path());
    ASSERT_TRUE(qxtest::WriteFile(ini_, ""));
    ASSERT_TRUE(w->Build("Окно продаж"));
    w->Show();
  }
  void TearDown() override {
    w->Destroy();
    rt::SetWorkDir(old_);
  }
  std::string Text() { return qxtest::ReadFile(ini_); }
  qxtest::TempDir dir_;
  std::string ini_ = dir_ / "Orvik.ini";
  std::string old_;
  std::shared_ptr<Frame> w = make_shared<Frame>();
};

TEST(LayoutWithoutFile, NothingIsWrittenOrChanged) {
  qxtest::TempDir dir;
  std::string old = rt::SetWorkDir(dir.Path());
  auto w = make_shared<Frame>();
  ASSERT_TRUE(w->Build("Окно"));
  SaveForm(w.get());
  SaveEnvironment(w.get(), w->browse.get());
  gui::Font f(10, "Arial");
  SaveBrowseDefaultFont(&f);
  EXPECT_FALSE(qxtest::Exists(dir / "Orvik.ini"));
  RestoreEnvironment(w.get(), w->browse.get());
  RestoreForm(w.get());
  EXPECT_EQ(w->Origin(), (gui::Point{100, 200}));
  EXPECT_EQ(RestoreBrowserDefaultFont(), nullptr);
  w->Destroy();
  rt::SetWorkDir(old);
}

TEST_F(Layout, AFormComesBackWithPositionSizeAndFont) {
  auto font = make_shared<gui::Font>(10, "Arial");
  font->SetBold(true);
  w->SetFont(font);
  SaveForm(w.get());
  EXPECT_EQ(Text(),
            "[ОКНО ПРОДАЖ]\r\nWidth=400\r\nHeight=300\r\nX=100\r\nY=200\r\nFormFontSize=10\r\n"
            "FormFontBold=TRUE\r\nFormFontItalic=FALSE\r\nFormFontName=Arial\r\n");
  w->SetSize({500, 350});
  w->SetOrigin({30, 40});
  w->SetFont(make_shared<gui::Font>(8, "Tahoma"));
  RestoreForm(w.get());
  EXPECT_EQ(w->Origin(), (gui::Point{100, 200}));
  EXPECT_EQ(w->Size(), (gui::Dimension{400, 300}));
  ASSERT_TRUE(w->GetFont());
  EXPECT_EQ(w->GetFont()->FaceName(), "Arial");
  EXPECT_EQ(w->GetFont()->PointSize(), 10);
  EXPECT_TRUE(w->GetFont()->Bold());
  EXPECT_FALSE(w->GetFont()->Italic());
}

TEST_F(Layout, AnOriginOnAnEdgeKeepsTheStoredOne) {
  SaveForm(w.get(), std::nullopt, std::string("main"));
  w->SetOrigin({0, 50});
  w->SetSize({420, 310});
  SaveForm(w.get(), std::nullopt, std::string("main"));
  IniFile ini(ini_);
  EXPECT_EQ(ini.GetInt("MAIN", "X"), 100);
  EXPECT_EQ(ini.GetInt("MAIN", "Y"), 200);
  EXPECT_EQ(ini.GetInt("MAIN", "Width"), 420);
}

TEST_F(Layout, AMissingSectionMovesTheEnvironmentToTheCorner) {
  RestoreForm(w.get(), std::nullopt, std::string("nothing here"));
  EXPECT_EQ(w->Origin(), (gui::Point{100, 200})) << "a form without its section stays";
  RestoreEnvironment(w.get(), nullptr, std::nullopt, std::string("nothing here"));
  EXPECT_EQ(w->Origin(), (gui::Point{0, 0}));
  EXPECT_EQ(w->Size(), (gui::Dimension{400, 300}));
}

TEST_F(Layout, AnOriginBeyondTheOwnerGoesToTheCornerOnlyForTheEnvironment) {
  auto owned = make_shared<gui::ShellWindow>();
  ASSERT_TRUE(owned->Init(w.get()));
  owned->SetSize({100, 80});
  ASSERT_EQ(w->Size().width, 400);
  IniFile ini(ini_);
  ini.SetInt("OWNED", "X", 500);
  ini.SetInt("OWNED", "Y", 10);
  RestoreEnvironment(owned.get(), nullptr, std::nullopt, std::string("owned"));
  EXPECT_EQ(owned->Origin(), (gui::Point{0, 0}));
  RestoreForm(owned.get(), std::nullopt, std::string("owned"));
  EXPECT_EQ(owned->Origin(), (gui::Point{500, 10}));
  owned->Destroy();
}

TEST_F(Layout, BrowseColumnsFontAndCaptionHeight) {
  auto& b = *w->browse;
  ASSERT_TRUE(b.AddColumn("Номер", 60));
  ASSERT_TRUE(b.AddColumn("Итого\r\nсумма", 90));
  b.SetBrowseFont(make_shared<gui::Font>(9, "Arial"));
  SaveEnvironment(w.get(), &b);
  IniFile ini(ini_);
  EXPECT_EQ(ini.GetInt("ОКНО ПРОДАЖ", "Номер"), 60);
  EXPECT_EQ(ini.GetInt("ОКНО ПРОДАЖ", "Итого__сумма"), 90);
  EXPECT_EQ(ini.GetString("ОКНО ПРОДАЖ", "FontName"), "Arial");

  // A column added since: the section knows only the first two.
  ASSERT_TRUE(b.AddColumn("Третий", 70));
  b.SetColumnWidth(0, 10);
  b.SetColumnWidth(1, 20);
  b.SetBrowseFont(make_shared<gui::Font>(14, "Tahoma"));
  RestoreEnvironment(w.get(), &b);
  EXPECT_EQ(b.ColumnWidth(0), 60);
  EXPECT_EQ(b.ColumnWidth(1), 90);
  EXPECT_EQ(b.ColumnWidth(2), 70) << "a column the section does not know keeps its width";
  ASSERT_TRUE(b.BrowseFont());
  EXPECT_EQ(b.BrowseFont()->FaceName(), "Arial");
  EXPECT_EQ(b.BrowseFont()->PointSize(), 9);

  // Two-line captions: (height + height / 5) x 2 of the restored font.
  HDC dc = GetDC(w->Handle());
  HGDIOBJ old = SelectObject(dc, b.BrowseFont()->Handle());
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(w->Handle(), dc);
  EXPECT_EQ(b.CaptionHeight(), (tm.tmHeight + tm.tmHeight / 5) * 2);
}

TEST_F(Layout, WithoutAFontOnlyPositionAndSizeComeBack) {
  auto& b = *w->browse;
  ASSERT_TRUE(b.AddColumn("Номер", 60));
  IniFile ini(ini_);
  ini.SetInt("ОКНО ПРОДАЖ", "Номер", 150);
  ini.SetInt("ОКНО ПРОДАЖ", "X", 7);
  ini.SetInt("ОКНО ПРОДАЖ", "Y", 8);
  RestoreEnvironment(w.get(), &b);
  EXPECT_EQ(w->Origin(), (gui::Point{7, 8}));
  EXPECT_EQ(b.ColumnWidth(0), 60);
}

TEST_F(Layout, AMaximizedWindowIsNeitherSavedNorMovedButGetsItsFont) {
  IniFile ini(ini_);
  ini.SetInt("ОКНО ПРОДАЖ", "X", 7);
  ini.SetInt("ОКНО ПРОДАЖ", "Y", 8);
  ini.SetInt("ОКНО ПРОДАЖ", "FormFontSize", 11);
  ini.SetString("ОКНО ПРОДАЖ", "FormFontName", "Arial");
  std::string before = Text();
  ShowWindow(w->Handle(), SW_MAXIMIZE);
  RECT r{};
  GetWindowRect(w->Handle(), &r);
  SaveForm(w.get());
  SaveEnvironment(w.get());
  EXPECT_EQ(Text(), before);
  RestoreForm(w.get());
  RECT after{};
  GetWindowRect(w->Handle(), &after);
  EXPECT_EQ(after.left, r.left);
  EXPECT_EQ(after.top, r.top);
  ASSERT_TRUE(w->GetFont());
  EXPECT_EQ(w->GetFont()->PointSize(), 11);
}

TEST_F(Layout, DamagedValuesAreSkipped) {
  ASSERT_TRUE(qxtest::WriteFile(ini_,
                                "[ОКНО ПРОДАЖ]\r\nWidth=abc\r\nHeight=250\r\nX=12abc\r\nY=30\r\n"
                                "FormFontSize=-3\r\nFormFontName=Arial\r\n"));
  RestoreForm(w.get());
  EXPECT_EQ(w->Size(), (gui::Dimension{400, 300})) << "no size without a width";
  EXPECT_EQ(w->Origin(), (gui::Point{12, 30}));
  EXPECT_EQ(w->GetFont(), nullptr) << "no font of a negative size";
}

TEST_F(Layout, APositionBeyondTheScreenStaysReachable) {
  IniFile ini(ini_);
  ini.SetInt("ОКНО ПРОДАЖ", "X", 5000);
  ini.SetInt("ОКНО ПРОДАЖ", "Y", 4000);
  for (bool form : {true, false}) {
    w->SetOrigin({100, 200});
    form ? RestoreForm(w.get()) : RestoreEnvironment(w.get());
    RECT r{}, work{};
    GetWindowRect(w->Handle(), &r);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_GE(r.left, work.left);
    EXPECT_GE(r.top, work.top);
    EXPECT_LE(r.right, work.right);
    EXPECT_LE(r.bottom, work.bottom);
  }
}

TEST_F(Layout, DefaultBrowseFontAndReset) {
  gui::Font f(12, "Courier New");
  f.SetItalic(true);
  SaveBrowseDefaultFont(&f, std::string(" orvik.INI "));
  EXPECT_EQ(Text(),
            "[BrowseDefaultFont]\r\nFontSize=12\r\nFontBold=FALSE\r\nFontItalic=TRUE\r\n"
            "FontName=Courier New\r\n");
  auto back = RestoreBrowserDefaultFont();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->FaceName(), "Courier New");
  EXPECT_EQ(back->PointSize(), 12);
  EXPECT_TRUE(back->Italic());
  EXPECT_FALSE(back->Bold());

  SaveForm(w.get());
  ResetEnvironment(w.get());
  EXPECT_EQ(Text().find("ОКНО ПРОДАЖ"), std::string::npos);
  EXPECT_NE(Text().find("BrowseDefaultFont"), std::string::npos);
}

// For the cross-check with Python's configparser (layout_test.sh).
QX_CHILD(layout_write) {
  if (argc < 3) return 2;
  rt::SetWorkDir(argv[2]);
  auto w = make_shared<Frame>();
  if (!w->Build("Окно продаж")) return 3;
  w->browse->AddColumn("Номер", 60);
  w->browse->AddColumn("Итого\r\nсумма", 90);
  w->browse->SetBrowseFont(make_shared<gui::Font>(9, "Arial"));
  w->SetFont(make_shared<gui::Font>(10, "Tahoma"));
  SaveEnvironment(w.get(), w->browse.get());
  SaveForm(w.get());
  gui::Font f(12, "Courier New");
  SaveBrowseDefaultFont(&f);
  w->Destroy();
  return 0;
}

QX_CHILD(layout_read) {
  if (argc < 3) return 2;
  rt::SetWorkDir(argv[2]);
  auto w = make_shared<Frame>();
  if (!w->Build("Склад")) return 3;
  w->browse->AddColumn("Код", 10);
  RestoreEnvironment(w.get(), w->browse.get());
  if (w->Size().width != 420 || w->Size().height != 330) return 4;
  if (w->Origin().x != 15 || w->Origin().y != 25) return 5;
  if (w->browse->ColumnWidth(0) != 77) return 6;
  auto f = RestoreBrowserDefaultFont();
  if (!f || f->FaceName() != "Arial" || f->PointSize() != 11 || !f->Bold()) return 7;
  return 0;
}

}  // namespace

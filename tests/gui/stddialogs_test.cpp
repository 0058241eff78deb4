// The standard dialogs answered through their seam.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/gui.h"
#include "qx_window.h"
#include "rt/codepage.h"

namespace {

TEST(StandardDialogs, OpenAndSaveAsHandTheirSettingsOnAndAnswerTheChosenName) {
  qxtest::StandardDialogs answers;
  // The answers are used in order: the first dialog shown gets the name, and the nullopt makes the
  // second one a cancel.
  answers.files = {std::string("Q:\\Отчёты\\лист.txt"), std::nullopt};
  gui::OpenDialog open(nullptr, "лист.txt");
  open.SetFilter("*.txt", "Тексты");
  open.SetFilter("*.*", "Все файлы");
  open.SetInitialDirectory("Q:\\Отчёты");
  open.SetCaption("Открыть отчёт");
  EXPECT_TRUE(open.Show());
  EXPECT_EQ(open.FileName(), "Q:\\Отчёты\\лист.txt");
  // fileCalls records the settings that each dialog handed on.
  ASSERT_EQ(answers.fileCalls.size(), 1u);
  const auto& c = answers.fileCalls[0];
  EXPECT_FALSE(c.save);
  EXPECT_EQ(c.fileName, "лист.txt");
  EXPECT_EQ(c.initialDirectory, "Q:\\Отчёты");
  EXPECT_EQ(c.caption, "Открыть отчёт");
  ASSERT_EQ(c.filters.size(), 2u);
  EXPECT_EQ(c.filters[1].first, "*.*");
  EXPECT_EQ(c.filters[1].second, "Все файлы");

  gui::SaveAsDialog save(nullptr, "копия.txt");
  EXPECT_FALSE(save.Show());  // cancelled
  // A cancelled dialog leaves FileName empty.
  EXPECT_EQ(save.FileName(), "");
  EXPECT_TRUE(answers.fileCalls.back().save);
}

TEST(StandardDialogs, FolderFontAndPrintSetup) {
  qxtest::StandardDialogs answers;
  answers.folders = {std::string("Q:\\Архив")};
  gui::StandardFolderDialog folder(nullptr, "Папка", "Q:\\");
  EXPECT_TRUE(folder.Show());
  EXPECT_EQ(folder.FolderName(), "Q:\\Архив");
  EXPECT_EQ(answers.folderCalls[0].flags, 1u);
  EXPECT_EQ(answers.folderCalls[0].startFolder, "Q:\\");
  // The single folder answer is used up, so this Show is answered as a cancel and clears the name.
  EXPECT_FALSE(folder.Show());
  EXPECT_EQ(folder.FolderName(), "");

  auto preset = std::make_shared<gui::Font>(10, "Courier New");
  LOGFONTW chosen = preset->LogFont();
  lstrcpyW(chosen.lfFaceName, L"Lucida Console");
  answers.fonts = {chosen};
  gui::StandardFontDialog fonts(nullptr, preset);
  fonts.EnableFixedPitch();
  // Show returns 1 for a chosen font and 0 for a cancel. The call carries the preset's face, and
  // the answer's face replaces it.
  EXPECT_EQ(fonts.Show(), 1);
  EXPECT_TRUE(answers.fontCalls[0].fixedPitchOnly);
  EXPECT_EQ(rt::FromWide(answers.fontCalls[0].font.lfFaceName), "Courier New");
  EXPECT_EQ(fonts.GetFont()->FaceName(), "Lucida Console");
  EXPECT_EQ(fonts.Show(), 0);  // cancelled: the font stays the chosen one
  EXPECT_EQ(fonts.GetFont()->FaceName(), "Lucida Console");

  gui::PrintSetupCall call;
  call.devMode = {1, 2, 3};
  gui::PrintSetupAnswer a;
  a.confirmed = true;
  a.devMode = {4, 5};
  answers.setups = {a};
  // A confirmed answer returns its own DEVMODE bytes. Once setups is used up, the next call comes
  // back unconfirmed with the bytes it was given.
  EXPECT_EQ(gui::ShowPrintSetup(call).devMode, (std::vector<BYTE>{4, 5}));
  // Cancelled: the set-up comes back as it went.
  gui::PrintSetupAnswer back = gui::ShowPrintSetup(call);
  EXPECT_FALSE(back.confirmed);
  EXPECT_EQ(back.devMode, call.devMode);
  EXPECT_EQ(answers.setupCalls.size(), 2u);
}

}  // namespace

// The pickers' rules without windows: where a pop-up goes beside its edit, the day keys of a
// date text, and what the file and folder dialogs are asked for.
#include <gtest/gtest.h>

#include <string>

#include "controls/pickers/pickers.h"
#include "rt/settings.h"

namespace {

using qx::pickers::PopupPlace;

TEST(PopupPlace, BesideTheEditAndOnTheDesktop) {
  const RECT desktop{0, 0, 1024, 768};
  struct Case {
    const char* what;
    RECT edit;
    int width, height, editHeight;
    POINT at;
  } cases[] = {
      // Room below: 2 pixels below the edit's own height from its top, 2 right of its left.
      {"room below", {100, 100, 200, 120}, 150, 200, 20, {102, 122}},
      {"just fits below", {100, 546, 200, 566}, 150, 200, 20, {102, 568}},
      {"at the bottom: above", {100, 700, 200, 720}, 150, 200, 20, {102, 498}},
      {"one pixel too low: above", {100, 547, 200, 567}, 150, 200, 20, {102, 345}},
      // So tall an edit that there is room neither above nor below: against the bottom.
      {"neither above nor below", {100, 150, 200, 600}, 150, 200, 450, {102, 116}},
      {"near the right edge", {900, 100, 1000, 120}, 150, 200, 20, {848, 122}},
      {"right edge and bottom", {900, 700, 1000, 720}, 150, 200, 20, {848, 498}},
      {"just fits on the right", {800, 100, 876, 120}, 150, 200, 20, {802, 122}},
      {"one pixel too far right", {800, 100, 877, 120}, 150, 200, 20, {725, 122}},
  };
  for (const Case& c : cases) {
    POINT p = PopupPlace(c.edit, desktop, c.width, c.height, c.editHeight);
    EXPECT_EQ(p.x, c.at.x) << c.what;
    EXPECT_EQ(p.y, c.at.y) << c.what;
  }
  // The right-aligned pop-up ends 2 pixels inside the edit's right end; the one placed against
  // the bottom has its top h + eh + 2 above the desktop's bottom.
  POINT p = PopupPlace({900, 150, 1000, 600}, desktop, 150, 200, 450);
  EXPECT_EQ(p.x + 150, 1000 - 2);
  EXPECT_EQ(768 - p.y, 200 + 450 + 2);
}

class DateKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::ResetSettings();
    rt::SetDateCountry(4);  // DD.MM.YY
    rt::SetEpoch(1950);
  }
  void TearDown() override { rt::ResetSettings(); }
};

TEST_F(DateKeys, MoveADayAcrossMonthAndYearEnds) {
  struct Case {
    const char* text;
    int days;
    const char* moved;  // null: nothing changes
  } cases[] = {
      {"31.12.24", 1, "01.01.25"},
      {"01.01.25", -1, "31.12.24"},
      {"28.02.24", 1, "29.02.24"},
      {"29.02.24", 1, "01.03.24"},
      {"01.03.23", -1, "28.02.23"},
      {"  .  .  ", 1, nullptr},
      {"  .  .  ", -1, nullptr},
      {"31.02.24", 1, nullptr},
      {"", 1, nullptr},
  };
  for (const Case& c : cases) {
    auto moved = qx::pickers::MoveDate(c.text, c.days);
    if (c.moved) {
      ASSERT_TRUE(moved) << c.text;
      EXPECT_EQ(*moved, c.moved) << c.text;
    } else {
      EXPECT_FALSE(moved) << c.text;
    }
  }
  rt::SetCentury(true);
  EXPECT_EQ(*qx::pickers::MoveDate("31.12.1999", 1), "01.01.2000");
}

TEST(FileRequest, WhatTheDialogIsOpenedWith) {
  using Filters = std::vector<std::pair<std::string, std::string>>;
  // The edit's text is proposed; the start folder only for an empty edit.
  auto r = qx::pickers::MakeFileRequest(1, "C:\\DATA\\A.TXT", rt::Value(), rt::Value(),
                                        "C:\\START", "");
  EXPECT_FALSE(r.save);
  EXPECT_EQ(r.fileName, "C:\\DATA\\A.TXT");
  EXPECT_EQ(r.initialDirectory, "");
  EXPECT_EQ(r.filters, (Filters{{"*.*", "All Files"}}));
  EXPECT_EQ(r.caption, "");

  r = qx::pickers::MakeFileRequest(1, "   ", rt::Value("*.dbf"), rt::Value("Таблицы"),
                                   "C:\\START", "Выбор");
  EXPECT_EQ(r.initialDirectory, "C:\\START");
  EXPECT_EQ(r.filters, (Filters{{"*.dbf", "Таблицы"}}));
  EXPECT_EQ(r.caption, "Выбор");

  // A filter without a description; another dialog mode saves.
  r = qx::pickers::MakeFileRequest(2, "", rt::Value("*.txt"), rt::Value(), "", "");
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.filters, (Filters{{"*.txt", ""}}));

  // Arrays give one filter per pattern.
  rt::Value patterns = rt::Value::NewArray();
  patterns.AsArray()->push_back(rt::Value("*.txt"));
  patterns.AsArray()->push_back(rt::Value("*.*"));
  rt::Value names = rt::Value::NewArray();
  names.AsArray()->push_back(rt::Value("Тексты"));
  r = qx::pickers::MakeFileRequest(1, "", patterns, names, "", "");
  EXPECT_EQ(r.filters, (Filters{{"*.txt", "Тексты"}, {"*.*", ""}}));
}

TEST(FolderStart, TheTextOrTheCurrentDrivesRoot) {
  EXPECT_EQ(qx::pickers::FolderStart("", 'D'), "D:\\");
  EXPECT_EQ(qx::pickers::FolderStart("  ", 'C'), "C:\\");
  EXPECT_EQ(qx::pickers::FolderStart("C:\\WORK  ", 'C'), "C:\\WORK  ");
}

}  // namespace

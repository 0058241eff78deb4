// The command-line switches, the run-time settings and the window registry of the start.
#include "rt/settings.h"  // before <windows.h>, whose GetDateFormat macro would rename it

#include <windows.h>

#include "start.h"
#include "qx_test.h"
#include "rt/seams.h"

#undef GetDateFormat  // the run time's, not the Windows macro

namespace {

// /P and /D are found as case-sensitive substrings anywhere in the line, so "x/P" and "/Pack"
// count while "/p" and "/d" do not.
TEST(Start, SwitchesAreCaseSensitiveSubstrings) {
  const struct {
    std::string line;
    bool path, debug;
  } cases[] = {
      {"", false, false},
      {"\"C:\\Program\\MIRVALT.exe\"", false, false},
      {"MIRVALT.exe /D", false, true},
      {"MIRVALT.exe /d", false, false},
      {"MIRVALT.exe /p /d", false, false},
      {"MIRVALT.exe x/P", true, false},
      {"MIRVALT.exe /P/D", true, true},
      {"\"C:\\Data\\MIRVALT.exe\" /Pack", true, false},  // anywhere in the line
  };
  for (const auto& c : cases) {
    mirvalt::Switches s = mirvalt::ParseSwitches(c.line);
    // Streaming the line names the failing case in the report.
    EXPECT_EQ(s.path, c.path) << c.line;
    EXPECT_EQ(s.debug, c.debug) << c.line;
  }
}

TEST(Start, FixesTheRunTimeSettings) {
  // Every setting is first pushed away from what FixSettings must produce, so each expectation
  // proves an override; the reset at the end keeps these values out of other tests.
  rt::ResetSettings();
  rt::SetExact(false);
  rt::SetDeleted(true);
  rt::SetDecimalSep(',');
  rt::SetSoftSeek(true);
  rt::SetCentury(true);
  mirvalt::FixSettings();
  EXPECT_EQ(rt::GetDateCountry(), 4);
  EXPECT_EQ(rt::GetDateFormat(), "DD.MM.YY");
  EXPECT_FALSE(rt::GetCentury());
  EXPECT_EQ(rt::GetEpoch(), 1930);
  EXPECT_FALSE(rt::GetDeleted());
  EXPECT_EQ(rt::GetDecimalSep(), '.');
  EXPECT_FALSE(rt::GetSoftSeek());
  EXPECT_TRUE(rt::GetExact());
  rt::ResetSettings();
}

TEST(Start, ErrorBoxHasNoOwnerAndTheErrorCaptionUnlessGivenOne) {
  std::vector<rt::seams::MessageBoxCall> calls;
  // The seam records each box and answers IDOK, so nothing is shown.
  auto box = rt::seams::MessageBoxSeam().Install([&](const rt::seams::MessageBoxCall& c) {
    calls.push_back(c);
    return IDOK;
  });
  MIRVALT registry;
  // RPMSG returns the registry, so the two calls chain: the first without a caption, the second
  // with one.
  registry.RPMSG("Не выбрали синхронизируемую папку!").RPMSG("Текст", std::string("Внимание"));
  // ASSERT stops the test before calls[1] is read if fewer boxes came.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].owner, nullptr);
  EXPECT_TRUE(calls[0].hasCaption);
  EXPECT_EQ(calls[0].caption, "Ошибка");
  EXPECT_EQ(calls[0].text, "Не выбрали синхронизируемую папку!");
  EXPECT_EQ(calls[1].caption, "Внимание");
  EXPECT_EQ(calls[1].text, "Текст");
}

}  // namespace

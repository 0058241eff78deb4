// Which folder entries are this machine's temporary files of a kind, and which only look alike.
#include "rt/temp_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "qx_test.h"
#include "rt/codepage.h"

namespace {

using rt::TempKind;

std::wstring Upper(std::wstring s) {
  CharUpperBuffW(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

TEST(TempFiles, TheNameSaysKindMachineProcessAndNumber) {
  const std::wstring copy = rt::TempFileName(TempKind::Copy, 0x1a2b, 0x3c);
  const std::wstring relayout = rt::TempFileName(TempKind::Relayout, 0x1a2b, 0x3c);
  EXPECT_EQ(copy.substr(0, 3), L"~mv");
  EXPECT_EQ(copy.substr(11), L"-1a2b-3c.tmp");
  EXPECT_EQ(copy.find_first_not_of(L"0123456789abcdef", 3), 11u) << rt::FromWide(copy);
  EXPECT_EQ(relayout, L"~rz" + copy.substr(3));
  EXPECT_EQ(rt::TempFileName(TempKind::Settings, 0x1a2b, 0x3c), L"~pi" + copy.substr(3));
  EXPECT_EQ(rt::TempFileName(TempKind::Copy, 0xffffffff, 0),
            copy.substr(0, 11) + L"-ffffffff-0.tmp");
}

TEST(TempFiles, OnlyTheOwnHiddenFileOfExactlyThatNameIsTaken) {
  const std::wstring own = rt::TempFileName(TempKind::Copy, 0x1a2b, 0x3c);
  const std::wstring machine = own.substr(3, 8);
  constexpr uint32_t kHidden = FILE_ATTRIBUTE_HIDDEN;
  struct Row {
    const char* what;
    std::wstring name;
    uint32_t attributes;
    bool own;
  } rows[] = {
      {"as the copy makes it", own, kHidden, true},
      {"with its source's bits", own, kHidden | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE,
       true},
      {"visible", own, FILE_ATTRIBUTE_ARCHIVE, false},
      {"visible, no bits at all", own, 0, false},
      {"a folder", own, kHidden | FILE_ATTRIBUTE_DIRECTORY, false},
      {"in upper case", Upper(own), kHidden, false},
      {"the extension in upper case", own.substr(0, own.size() - 3) + L"TMP", kHidden, false},
      {"of another machine", rt::ToWide(qxtest::OnOtherMachine(rt::FromWide(own))), kHidden,
       false},
      {"of the other kind", rt::TempFileName(TempKind::Relayout, 0x1a2b, 0x3c), kHidden, false},
      {"a process with a leading zero", L"~mv" + machine + L"-01a2b-3c.tmp", kHidden, false},
      {"a number with a leading zero", L"~mv" + machine + L"-1a2b-03c.tmp", kHidden, false},
      {"process 0", L"~mv" + machine + L"-0-3c.tmp", kHidden, false},
      {"nine digits", L"~mv" + machine + L"-1a2b-123456789.tmp", kHidden, false},
      {"no number", L"~mv" + machine + L"-1a2b.tmp", kHidden, false},
      {"an empty number", L"~mv" + machine + L"-1a2b-.tmp", kHidden, false},
      {"a third number", L"~mv" + machine + L"-1a2b-3c-1.tmp", kHidden, false},
      {"not hex", L"~mv" + machine + L"-1g2b-3c.tmp", kHidden, false},
      {"a longer extension", own + L".bak", kHidden, false},
      {"a letter before it", L"x" + own, kHidden, false},
      {"without the machine (the earlier form)", L"~mv1a2b-3c.tmp", kHidden, false},
      {"a user's, lower case", L"~mv1-1.tmp", kHidden, false},
      {"a user's, upper case", L"~MVabc-def.TMP", kHidden, false},
      {"too short", L"~mv.tmp", kHidden, false},
      {"empty", L"", kHidden, false},
  };
  for (const Row& r : rows) {
    uint32_t process = 0;
    EXPECT_EQ(rt::IsOwnTempFile(TempKind::Copy, r.name, r.attributes, &process), r.own)
        << r.what << ": " << rt::FromWide(r.name);
    EXPECT_EQ(process, r.own ? 0x1a2bu : 0u) << r.what;
  }
  EXPECT_TRUE(rt::IsOwnTempFile(TempKind::Relayout, rt::TempFileName(TempKind::Relayout, 5, 1),
                                kHidden));
  EXPECT_FALSE(rt::IsOwnTempFile(TempKind::Relayout, own, kHidden));
  const std::wstring settings = rt::TempFileName(TempKind::Settings, 5, 1);
  EXPECT_TRUE(rt::IsOwnTempFile(TempKind::Settings, settings, kHidden));
  EXPECT_FALSE(rt::IsOwnTempFile(TempKind::Relayout, settings, kHidden));
}

}  // namespace

// Which folder entries are this machine's temporary files of a kind, and which only look alike.
#include "rt/temp_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "qx_test.h"
#include "rt/codepage.h"
#include "rt/seams.h"

namespace {

using rt::TempKind;

// Takes the string by value and upper-cases the copy in place over its whole length, so that any
// letters the user32 call maps are changed too.
std::wstring Upper(std::wstring s) {
  CharUpperBuffW(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

TEST(TempFiles, TheNameSaysKindMachineProcessAndNumber) {
  // The same process 0x1a2b and number 0x3c for each kind, so that any difference between the
  // names comes from the kind alone.
  const std::wstring copy = rt::TempFileName(TempKind::Copy, 0x1a2b, 0x3c);
  const std::wstring relayout = rt::TempFileName(TempKind::Relayout, 0x1a2b, 0x3c);
  EXPECT_EQ(copy.substr(0, 3), L"~mv");
  EXPECT_EQ(copy.substr(11), L"-1a2b-3c.tmp");
  // Searching from index 3 and first failing at 11 shows that positions 3 to 10 are exactly eight
  // lower-case hex digits, the machine part.
  EXPECT_EQ(copy.find_first_not_of(L"0123456789abcdef", 3), 11u) << rt::FromWide(copy);
  // The kinds differ only in their three-character mark; the machine, process and number parts are
  // the same.
  EXPECT_EQ(relayout, L"~rz" + copy.substr(3));
  EXPECT_EQ(rt::TempFileName(TempKind::Settings, 0x1a2b, 0x3c), L"~pi" + copy.substr(3));
  // Hex has no leading zeros and zero is written as "0", so process 0xffffffff and number 0 give
  // "-ffffffff-0.tmp".
  EXPECT_EQ(rt::TempFileName(TempKind::Copy, 0xffffffff, 0),
            copy.substr(0, 11) + L"-ffffffff-0.tmp");
}

// Each row names a folder entry, its attributes and whether the Copy kind takes it as its own. The
// rows show that the name must match exactly, case included. It must be hidden and not a folder,
// and other attribute bits are ignored.
TEST(TempFiles, OnlyTheOwnHiddenFileOfExactlyThatNameIsTaken) {
  const std::wstring own = rt::TempFileName(TempKind::Copy, 0x1a2b, 0x3c);
  // The machine part is taken from the own name, so the made-up rows below differ from it only
  // where each row says.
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
  // Rejected names must leave the process out-value at 0. Only an accepted name writes the process
  // it carries, here 0x1a2b.
  for (const Row& r : rows) {
    uint32_t process = 0;
    EXPECT_EQ(rt::IsOwnTempFile(TempKind::Copy, r.name, r.attributes, &process), r.own)
        << r.what << ": " << rt::FromWide(r.name);
    EXPECT_EQ(process, r.own ? 0x1a2bu : 0u) << r.what;
  }
  // Without the process pointer the check still runs. Each kind accepts its own names and refuses
  // names of the other kinds.
  EXPECT_TRUE(rt::IsOwnTempFile(TempKind::Relayout, rt::TempFileName(TempKind::Relayout, 5, 1),
                                kHidden));
  EXPECT_FALSE(rt::IsOwnTempFile(TempKind::Relayout, own, kHidden));
  const std::wstring settings = rt::TempFileName(TempKind::Settings, 5, 1);
  EXPECT_TRUE(rt::IsOwnTempFile(TempKind::Settings, settings, kHidden));
  EXPECT_FALSE(rt::IsOwnTempFile(TempKind::Relayout, settings, kHidden));
}

// Every kind: its file is made hidden and new, found by its kind's pattern, and taken as its
// own by that kind alone.
TEST(TempFiles, EachKindMakesFindsAndKnowsItsOwnFilesOnly) {
  // Every kind, in the order its mark is expected in at the end.
  const TempKind kinds[] = {TempKind::Copy, TempKind::Relayout, TempKind::Settings,
                            TempKind::Index, TempKind::Spill};
  qxtest::TempDir dir;
  const std::wstring folder = rt::ToWide(dir.Path());
  std::vector<std::wstring> marks;
  for (TempKind kind : kinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    rt::ScopedHandle file;
    std::wstring path;
    // 0 means success; the file handle and its full path come back through the pointers.
    ASSERT_EQ(rt::CreateTempFile(kind, folder, GENERIC_WRITE, 0, &file, &path), 0u);
    EXPECT_TRUE(file.Valid());
    // The path must begin with the folder and a backslash, so that the bare name is whatever
    // follows.
    ASSERT_EQ(path.rfind(folder + L"\\", 0), 0u) << rt::FromWide(path);
    const std::wstring name = path.substr(folder.size() + 1);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    uint32_t process = 0;
    EXPECT_TRUE(rt::IsOwnTempFile(kind, name, attributes, &process)) << rt::FromWide(name);
    // The process part of a made file is the id of the process that made it.
    EXPECT_EQ(process, GetCurrentProcessId());
    for (TempKind other : kinds) {
      if (other != kind) {
        EXPECT_FALSE(rt::IsOwnTempFile(other, name, attributes));
      }
    }
    marks.push_back(name.substr(0, 3));

    // By now the folder also holds two files of each earlier kind. The pattern must match only
    // this kind's single file, which FindNextFileW failing confirms.
    WIN32_FIND_DATAW d;
    const rt::ScopedFind find(
        FindFirstFileW((folder + L"\\" + rt::TempFilePattern(kind)).c_str(), &d));
    ASSERT_TRUE(find.Valid());
    EXPECT_EQ(d.cFileName, name);
    EXPECT_FALSE(FindNextFileW(find.Get(), &d));

    // A second file of the kind is another one.
    rt::ScopedHandle second;
    std::wstring secondPath;
    // The first handle is still open, so the second create must choose another name. The folder is
    // given here with a trailing backslash, which is accepted as well.
    ASSERT_EQ(rt::CreateTempFile(kind, folder + L"\\", GENERIC_WRITE, 0, &second, &secondPath),
              0u);
    EXPECT_NE(secondPath, path);
    EXPECT_EQ(secondPath.rfind(folder + L"\\", 0), 0u) << rt::FromWide(secondPath);
  }
  EXPECT_EQ(marks, (std::vector<std::wstring>{L"~mv", L"~rz", L"~pi", L"~ix", L"~sp"}));
}

// A name that is taken gives way to another; any other failure is told at once, and a folder
// whose every name is taken is told as such.
TEST(TempFiles, ATakenNameGivesWayAndOtherFailuresAreTold) {
  qxtest::TempDir dir;
  const std::wstring folder = rt::ToWide(dir.Path());
  struct Row {
    const char* what;
    // Faults are answered in order; once they run out, creates pass through with 0.
    std::vector<unsigned long> faults;  // the answers to the first creates, then none
    unsigned long result;
    int creates;
  } rows[] = {
      {"free at once", {}, 0, 1},
      {"two names taken", {ERROR_FILE_EXISTS, ERROR_ALREADY_EXISTS}, 0, 3},
      {"the folder refuses", {ERROR_ACCESS_DENIED}, ERROR_ACCESS_DENIED, 1},
      {"refused after a taken name", {ERROR_FILE_EXISTS, ERROR_DISK_FULL}, ERROR_DISK_FULL, 2},
      {"every name taken", std::vector<unsigned long>(1000, ERROR_FILE_EXISTS), ERROR_FILE_EXISTS,
       100},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<std::string> tried;
    // The returned scope object keeps the hook installed until the end of this iteration. Only
    // Create calls are recorded and faulted.
    auto faults = rt::seams::FileFaultSeam().Install(
        [&](const rt::seams::FileOpCall& c) -> unsigned long {
          if (c.op != rt::seams::FileOp::Create) return 0;
          tried.push_back(c.path);
          // For example, the row {EXISTS, DISK_FULL} fails the first try as taken and the second
          // as refused. The refusal ends the search after 2 creates.
          return tried.size() <= r.faults.size() ? r.faults[tried.size() - 1] : 0;
        });
    rt::ScopedHandle file;
    std::wstring path;
    // Both ERROR_FILE_EXISTS and ERROR_ALREADY_EXISTS count as a taken name. In the last row 1000
    // faults are queued, but the search gives up after 100 tries and reports ERROR_FILE_EXISTS.
    EXPECT_EQ(rt::CreateTempFile(TempKind::Copy, folder, GENERIC_WRITE, 0, &file, &path),
              r.result);
    EXPECT_EQ(static_cast<int>(tried.size()), r.creates);
    EXPECT_EQ(file.Valid(), r.result == 0);
    if (r.result == 0) {
      // The returned path is the last one tried, and every earlier try used a different name.
      EXPECT_EQ(rt::FromWide(path), tried.back());
      for (size_t i = 0; i + 1 < tried.size(); ++i) EXPECT_NE(tried[i], tried.back());
    }
  }
}

}  // namespace

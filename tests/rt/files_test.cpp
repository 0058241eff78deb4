// The run time's file functions on real temporary folders, with injected faults.
#include "rt/files.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qx_test.h"
#include "rt/codepage.h"
#include "rt/seams.h"

namespace {

using qxtest::TempDir;


// Reads lines until FReadLine stops, then requires FError 0, so the stop must be the file's end
// and not a failure. maxLength splits longer lines into pieces of that many bytes, as the Lines
// test shows.
std::vector<std::string> ReadLines(const std::string& path, size_t maxLength = 0) {
  std::vector<std::string> lines;
  rt::FHandle h = rt::FOpen(path);
  EXPECT_NE(h, rt::F_ERROR) << path;
  std::string line;
  while (rt::FReadLine(h, line, maxLength)) lines.push_back(line);
  EXPECT_EQ(rt::FError(), 0u);
  rt::FClose(h);
  return lines;
}

// Sorted bytewise so the file system's listing order does not matter. Uppercase names come first,
// "README" before "a.txt", and UTF-8 Cyrillic names last.
std::vector<std::string> Names(const std::vector<rt::FileEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

// Converts a local wall-clock time to UTC FILETIME ticks packed into 64 bits. The tests can then
// expect the same local date and time text back whatever the machine's time zone.
uint64_t LocalFileTime(int y, int m, int d, int hh, int mm, int ss) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(hh);
  st.wMinute = static_cast<WORD>(mm);
  st.wSecond = static_cast<WORD>(ss);
  FILETIME local, utc;
  SystemTimeToFileTime(&st, &local);
  LocalFileTimeToFileTime(&local, &utc);
  return (uint64_t(utc.dwHighDateTime) << 32) | utc.dwLowDateTime;
}

TEST(WildMatch, NamesWithAndWithoutDots) {
  struct Case {
    const char *pattern, *name;
    bool match;
  } cases[] = {
      {"*", "a.txt", true},
      {"*", "README", true},
      {"*.*", "README", true},
      {"*.*", "a.b.c", true},
      {"*.", "README", true},
      {"*.", "a.txt", false},
      {"*.", ".", true},
      {"*.", "..", true},
      {"*.", "Папка", true},
      {"x*.", "x.y", false},
      {"*.txt", "A.TXT", true},
      {"*.txt", "a.txt.bak", false},
      {"*.TXT", "notes.txt", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "abbc", false},
      {"?", "", false},
      {"abc.*", "abc", true},
      {"abc.*", "abcd", false},
      {"a*", "ba", false},
      {"*a*b", "xaxb", true},
      {"отчёт*", "ОТЧЁТ1.TXT", true},
      {"*.дОк", "файл.ДОК", true},
      {"ё?", "Ёж", true},
      {"report.txt", "REPORT.TXT", true},
      {"report.txt", "report.tx", false},
  };
  // Matching ignores case, Cyrillic and ё/Ё included. "*." matches only names without a dot, "."
  // and ".." among them. "abc.*" also matches a bare "abc", and "?" needs exactly one character.
  for (const auto& c : cases)
    EXPECT_EQ(rt::WildMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

class Folder : public ::testing::Test {
 protected:
  // Builds plain files, one hidden and one system file, and three folders. "hid" gets its hidden
  // attribute through the Win32 call directly, keeping its directory bit.
  void SetUp() override {
    ASSERT_TRUE(qxtest::WriteFile(dir / "a.txt", "12345"));
    ASSERT_TRUE(qxtest::WriteFile(dir / "README", ""));
    ASSERT_TRUE(qxtest::WriteFile(dir / "b.dat", "x"));
    ASSERT_TRUE(qxtest::WriteFile(dir / "h.txt", "h"));
    ASSERT_TRUE(qxtest::WriteFile(dir / "s.sys", "s"));
    ASSERT_EQ(rt::DirMake(dir / "sub"), 0u);
    ASSERT_EQ(rt::DirMake(dir / "Папка"), 0u);
    ASSERT_EQ(rt::DirMake(dir / "hid"), 0u);
    ASSERT_TRUE(rt::SetFAttr(dir / "h.txt", rt::FC_HIDDEN | rt::FC_ARCHIVE));
    ASSERT_TRUE(rt::SetFAttr(dir / "s.sys", rt::FC_SYSTEM | rt::FC_ARCHIVE));
    ASSERT_TRUE(SetFileAttributesW(rt::ToWide(dir / "hid").c_str(),
                                   FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
  }
  TempDir dir;
};

TEST_F(Folder, DirectoryListsByAttributesAndPattern) {
  using V = std::vector<std::string>;
  struct Case {
    const char* pattern;
    uint32_t attributes;
    V names;
  } cases[] = {
      {"*", 0, {"README", "a.txt", "b.dat"}},
      {"*.*", 0, {"README", "a.txt", "b.dat"}},
      {"*", 16, {".", "..", "README", "a.txt", "b.dat", "sub", "Папка"}},
      {"*", 16 | 2, {".", "..", "README", "a.txt", "b.dat", "h.txt", "hid", "sub", "Папка"}},
      {"*", 4, {"README", "a.txt", "b.dat", "s.sys"}},
      {"*.", 16, {".", "..", "README", "sub", "Папка"}},
      {"*.", 0, {"README"}},
      {"*.TXT", 0, {"a.txt"}},
      {"?.txt", 2, {"a.txt", "h.txt"}},
      {"п*", 16, {"Папка"}},
      {"*.zzz", 16, {}},
  };
  // The attribute argument uses the Win32 bits: 0 lists plain files only, 16 adds folders
  // including "." and "..", 2 adds hidden entries and 4 adds system ones. "hid" appears only with
  // both 16 and 2. A listing that finds nothing, as for "*.zzz", still leaves FError at 0.
  for (const auto& c : cases) {
    EXPECT_EQ(Names(rt::Directory(dir / c.pattern, c.attributes)), c.names)
        << c.pattern << " " << c.attributes;
    EXPECT_EQ(rt::FError(), 0u);
  }
}

TEST_F(Folder, EntriesCarrySizeDateTimeAndAttributeText) {
  // The listing must report that write time as a local date and "hh:mm:ss" text, and also carry
  // the raw UTC value.
  ASSERT_TRUE(rt::SetFileWriteTime(dir / "a.txt", LocalFileTime(2024, 3, 5, 7, 8, 9)));
  ASSERT_TRUE(rt::SetFAttr(dir / "b.dat", rt::FC_READONLY | rt::FC_ARCHIVE));
  auto entries = rt::Directory(dir / "*", 16 | 2 | 4);
  auto find = [&](const std::string& name) {
    for (const auto& e : entries)
      if (e.name == name) return e;
    ADD_FAILURE() << name << " not listed";
    return rt::FileEntry{};
  };
  rt::FileEntry a = find("a.txt");
  EXPECT_EQ(a.size, 5u);
  EXPECT_EQ(a.date.jd, 2460375);  // 5 March 2024
  EXPECT_EQ(a.time, "07:08:09");
  EXPECT_EQ(a.writeTime, LocalFileTime(2024, 3, 5, 7, 8, 9));
  // Attribute text uses D for folder, H hidden, S system, R read-only and A archive.
  EXPECT_EQ(find("sub").attributes, "D");
  EXPECT_EQ(find("hid").attributes, "DH");
  EXPECT_EQ(find("h.txt").attributes, "HA");
  EXPECT_EQ(find("s.sys").attributes, "SA");
  EXPECT_EQ(find("b.dat").attributes, "RA");
  EXPECT_EQ(find("b.dat").attributeBits & (rt::FC_READONLY | rt::FC_ARCHIVE),
            rt::FC_READONLY | rt::FC_ARCHIVE);
  // Clearing the read-only flag lets the temporary folder remove the file afterwards.
  rt::SetFAttr(dir / "b.dat", 0);

  rt::FileEntry info;
  ASSERT_TRUE(rt::FileInfo(dir / "a.txt", info));
  EXPECT_EQ(info.name, "a.txt");
  EXPECT_EQ(info.size, 5u);
  EXPECT_EQ(info.date.jd, 2460375);
  EXPECT_EQ(info.time, "07:08:09");
  ASSERT_TRUE(rt::FileInfo(dir / "Папка", info));
  EXPECT_EQ(info.attributes, "D");
  // A missing path fails with FError 2, the Win32 file-not-found code.
  EXPECT_FALSE(rt::FileInfo(dir / "missing", info));
  EXPECT_EQ(rt::FError(), 2u);
}

TEST_F(Folder, MissingFolderListsNothingWithAnError) {
  // A missing folder gives an empty list, and FError is 3, the Win32 path-not-found code, so
  // callers can tell it from a folder with no matches.
  EXPECT_TRUE(rt::Directory(dir / "nowhere\\*", 16).empty());
  EXPECT_EQ(rt::FError(), 3u);
}

TEST_F(Folder, FileTellsFilesFromFoldersAndTakesWildcards) {
  struct Case {
    const char* name;
    bool found;
  } cases[] = {
      {"a.txt", true}, {"A.TXT", true},  {"missing.txt", false}, {"sub", false},  {"*.txt", true},
      {"?.dat", true}, {"*.zzz", false}, {"h.txt", true},        {"Пап*", false},
  };
  // File reports only files, hidden ones included. Wildcards match, but a folder such as "sub" or
  // one matched by "Пап*" does not count.
  for (const auto& c : cases) EXPECT_EQ(rt::File(dir / c.name), c.found) << c.name;
}

TEST(Files, ReadWriteSeekRoundTrip) {
  TempDir dir;
  std::string path = dir / "rw.bin";
  rt::FHandle h = rt::FCreate(path);
  ASSERT_NE(h, rt::F_ERROR);
  EXPECT_EQ(rt::FWrite(h, "hello world"), 11u);
  EXPECT_EQ(rt::FSeek(h, 0), 0);
  EXPECT_EQ(rt::FReadStr(h, 5), "hello");
  EXPECT_EQ(rt::FTell(h), 5);
  EXPECT_FALSE(rt::FEof(h));
  // Seeking 5 back from the end of the 11-byte file lands on 6.
  EXPECT_EQ(rt::FSeek(h, -5, rt::FS_END), 6);
  EXPECT_EQ(rt::FReadStr(h, 100), "world");
  EXPECT_EQ(rt::FError(), 0u);
  EXPECT_TRUE(rt::FEof(h));
  char c;
  // A read at the end returns 0 bytes and leaves FError 0.
  EXPECT_EQ(rt::FRead(h, &c, 1), 0u);
  EXPECT_EQ(rt::FError(), 0u) << "the end of a file is not an error";
  // Seeking before the start returns -1 with error 131 (ERROR_NEGATIVE_SEEK). The position stays
  // at 11, so the next relative seek by -2 gives 9.
  EXPECT_EQ(rt::FSeek(h, -100, rt::FS_RELATIVE), -1);
  EXPECT_EQ(rt::FError(), 131u);
  EXPECT_EQ(rt::FSeek(h, -2, rt::FS_RELATIVE), 9);
  // Shrinking to 4 bytes also pulls the position from 9 back to 4.
  EXPECT_TRUE(rt::FSetSize(h, 4));
  EXPECT_EQ(rt::FTell(h), 4);
  EXPECT_TRUE(rt::FCommit(h));
  EXPECT_TRUE(rt::FClose(h));
  EXPECT_EQ(qxtest::ReadFile(path), "hell");
}

TEST(Files, ClosedHandleFailsAndItsNumberIsNotReused) {
  TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "f", "abc"));
  rt::FHandle h = rt::FOpen(dir / "f");
  ASSERT_NE(h, rt::F_ERROR);
  ASSERT_TRUE(rt::FClose(h));
  std::vector<rt::FHandle> later;
  // None of twenty later opens gets the closed number back, so a stale handle cannot reach another
  // file. It fails with 6, the Win32 invalid-handle code.
  for (int i = 0; i < 20; ++i) later.push_back(rt::FOpen(dir / "f"));
  EXPECT_EQ(std::count(later.begin(), later.end(), h), 0);
  char buf[4];
  EXPECT_EQ(rt::FRead(h, buf, 3), 0u);
  EXPECT_EQ(rt::FError(), 6u);
  EXPECT_FALSE(rt::FClose(h));
  EXPECT_EQ(rt::FError(), 6u);
  EXPECT_EQ(rt::FSeek(h, 0), -1);
  EXPECT_EQ(rt::FWrite(h, "x"), 0u);
  for (rt::FHandle l : later) rt::FClose(l);
}

TEST(Files, OpenAndCreateFailures) {
  TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "ro.txt", "keep"));
  ASSERT_TRUE(rt::SetFAttr(dir / "ro.txt", rt::FC_READONLY));
  ASSERT_EQ(rt::DirMake(dir / "folder"), 0u);
  struct Case {
    const char* what;
    std::string path;
    int mode;  // -1: FCreate
    unsigned long error;
  } cases[] = {
      {"missing file", dir / "missing.txt", rt::FO_READ, ERROR_FILE_NOT_FOUND},
      {"missing folder", dir / "nowhere\\x.txt", rt::FO_READ, ERROR_PATH_NOT_FOUND},
      {"create in a missing folder", dir / "nowhere\\x.txt", -1, ERROR_PATH_NOT_FOUND},
      {"folder opened as a file", dir / "folder", rt::FO_READ, ERROR_ACCESS_DENIED},
      {"folder created as a file", dir / "folder", -1, ERROR_ACCESS_DENIED},
      {"read-only for writing", dir / "ro.txt", rt::FO_WRITE, ERROR_ACCESS_DENIED},
      {"read-only for both", dir / "ro.txt", rt::FO_READWRITE, ERROR_ACCESS_DENIED},
      {"read-only created anew", dir / "ro.txt", -1, ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    // Each failure must return F_ERROR and set FError to the Win32 code the case names.
    rt::FHandle h = c.mode < 0 ? rt::FCreate(c.path) : rt::FOpen(c.path, c.mode);
    EXPECT_EQ(h, rt::F_ERROR) << c.what;
    EXPECT_EQ(rt::FError(), c.error) << c.what;
  }
  // The failed opens and creates must not have truncated or rewritten the read-only file, and
  // erasing it must fail too.
  EXPECT_EQ(qxtest::ReadFile(dir / "ro.txt"), "keep");
  EXPECT_FALSE(rt::FErase(dir / "ro.txt"));
  EXPECT_EQ(rt::FError(), unsigned(ERROR_ACCESS_DENIED));
  rt::FHandle h = rt::FOpen(dir / "ro.txt", rt::FO_READ);
  EXPECT_NE(h, rt::F_ERROR) << "a read-only file opens for reading";
  rt::FClose(h);
  // Clearing read-only lets the temporary folder be removed.
  rt::SetFAttr(dir / "ro.txt", 0);
}

TEST(Files, SharingModesOfTwoHandles) {
  TempDir dir;
  std::string path = dir / "shared.txt";
  ASSERT_TRUE(qxtest::WriteFile(path, "data"));
  using namespace rt;
  struct Case {
    int first, second;
    bool opens;
  } cases[] = {
      {FO_READWRITE | FO_EXCLUSIVE, FO_READ | FO_DENYNONE, false},
      {FO_READ | FO_EXCLUSIVE, FO_READ | FO_DENYNONE, false},
      {FO_READ | FO_DENYWRITE, FO_READ | FO_DENYNONE, true},
      {FO_READ | FO_DENYWRITE, FO_WRITE | FO_DENYNONE, false},
      {FO_READ | FO_DENYREAD, FO_READ | FO_DENYNONE, false},
      {FO_READ | FO_DENYREAD, FO_WRITE | FO_DENYNONE, true},
      {FO_READ | FO_DENYNONE, FO_READWRITE | FO_DENYNONE, true},
      {FO_READWRITE | FO_DENYNONE, FO_READ | FO_DENYWRITE, false},
      {FO_READ, FO_READWRITE, true},
  };
  for (const auto& c : cases) {
    FHandle a = FOpen(path, c.first);
    ASSERT_NE(a, F_ERROR) << c.first;
    FHandle b = FOpen(path, c.second);
    // The second open succeeds only when the first handle's sharing admits the second's access and
    // vice versa. A reader and writer that both deny nothing coexist, but a second handle that
    // denies writing fails while the first holds write access. With no sharing flag both opens
    // succeed.
    EXPECT_EQ(b != F_ERROR, c.opens) << c.first << " then " << c.second;
    if (b == F_ERROR)
      EXPECT_EQ(FError(), unsigned(ERROR_SHARING_VIOLATION));
    else
      FClose(b);
    FClose(a);
  }
  // A file created and held open cannot be taken exclusively by another handle.
  FHandle held = FCreate(dir / "new.txt");
  // The handle FCreate holds keeps an exclusive open from succeeding.
  EXPECT_EQ(FOpen(dir / "new.txt", FO_READ | FO_EXCLUSIVE), F_ERROR);
  FClose(held);
}

TEST(Lines, LineEndsAndLengths) {
  using V = std::vector<std::string>;
  std::string longLine(200000, 'x');
  std::string edge(65535, 'e');  // CR LF across the first read's end
  struct Case {
    const char* what;
    std::string bytes;
    V lines;
  } cases[] = {
      {"CR LF, no final break", "a\r\nb", {"a", "b"}},
      {"CR LF with final break", "a\r\nb\r\n", {"a", "b"}},
      {"LF only", "a\nb\n", {"a", "b"}},
      {"mixed", "a\nb\r\nc", {"a", "b", "c"}},
      {"empty file", "", {}},
      {"one empty line", "\r\n", {""}},
      {"empty lines inside", "a\r\n\r\n\r\nb", {"a", "", "", "b"}},
      {"a lone CR stays", "a\rb\n", {"a\rb"}},
      {"long line", longLine + "\r\nx", {longLine, "x"}},
      {"line end across a read", edge + "\r\ny", {edge, "y"}},
      {"Cyrillic", "Привет\r\nмир", {"Привет", "мир"}},
  };
  TempDir dir;
  // CR LF and a bare LF both end a line, and a final break adds no empty line. A lone CR stays
  // inside the line, and an empty file gives no lines at all.
  for (const auto& c : cases) {
    ASSERT_TRUE(qxtest::WriteFile(dir / "lines.txt", c.bytes));
    EXPECT_EQ(ReadLines(dir / "lines.txt"), c.lines) << c.what;
  }
  ASSERT_TRUE(qxtest::WriteFile(dir / "lines.txt", "abcdefg\r\nxy\r\nabc\r\nabcd\nabcd"));
  // With maxLength 3, "abcdefg" splits into "abc", "def", "g". A line of exactly three bytes gives
  // one piece, with no empty piece after it, and "abcd" gives "abc", "d".
  EXPECT_EQ(ReadLines(dir / "lines.txt", 3),
            (V{"abc", "def", "g", "xy", "abc", "abc", "d", "abc", "d"}));
}

TEST(Lines, LineReadsMixWithBlockReadsWritesAndSeeks) {
  TempDir dir;
  std::string path = dir / "mix.txt";
  ASSERT_TRUE(qxtest::WriteFile(path, "one\r\ntwo\r\nthree\r\n"));
  rt::FHandle h = rt::FOpen(path, rt::FO_READWRITE);
  ASSERT_NE(h, rt::F_ERROR);
  EXPECT_EQ(rt::FGetS(h), "one");
  // Reading the line consumed its CR LF, so the position is 5, not 3.
  EXPECT_EQ(rt::FTell(h), 5);
  EXPECT_EQ(rt::FReadStr(h, 3), "two");
  // FReadStr took the raw bytes "two" and stopped at its CR LF, so the line read returns "" and
  // moves to 10. The write then lands over "three" there.
  EXPECT_EQ(rt::FGetS(h), "");
  EXPECT_EQ(rt::FWrite(h, "THREE"), 5u);
  EXPECT_EQ(rt::FSeek(h, 0), 0);
  EXPECT_EQ(rt::FGetS(h), "one");
  // After a line read, the position reported is right after that line's break, 5.
  EXPECT_EQ(rt::FSeek(h, 0, rt::FS_RELATIVE), 5);
  EXPECT_EQ(rt::FSeek(h, 0, rt::FS_END), 17);
  // FPutS writes the text plus CR LF and counts both, giving 6 bytes.
  EXPECT_EQ(rt::FPutS(h, "four"), 6u);
  EXPECT_TRUE(rt::FEof(h));
  rt::FClose(h);
  EXPECT_EQ(qxtest::ReadFile(path), "one\r\ntwo\r\nTHREE\r\nfour\r\n");
}

TEST(Faults, ReadFailingHalfWayIsNotAnEndOfFile) {
  TempDir dir;
  std::string path = dir / "big.txt";
  std::string content;
  for (int i = 0; i < 20000; ++i) content += "line " + std::to_string(i) + "\r\n";
  ASSERT_TRUE(qxtest::WriteFile(path, content));
  // The fault seam fails every read of this file at offset 100000 or beyond with ERROR_READ_FAULT.
  // The file is about 229000 bytes, so the fault falls inside it.
  auto fault = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& c) -> unsigned long {
    return c.op == rt::seams::FileOp::Read && c.path == path && c.offset >= 100000
               ? ERROR_READ_FAULT
               : 0;
  });
  rt::FHandle h = rt::FOpen(path);
  ASSERT_NE(h, rt::F_ERROR);
  std::string got;
  char buf[1000];
  for (;;) {
    size_t n = rt::FRead(h, buf, sizeof buf);
    got.append(buf, n);
    if (n < sizeof buf) break;
  }
  EXPECT_EQ(rt::FError(), unsigned(ERROR_READ_FAULT));
  // 100 full reads of 1000 bytes succeed, and the read at 100000 returns 0. FEof stays false
  // because the stop was a failure, not the file's end.
  EXPECT_EQ(got.size(), 100000u);
  EXPECT_FALSE(rt::FEof(h));

  ASSERT_EQ(rt::FSeek(h, 0), 0);
  std::string line;
  int lines = 0;
  while (rt::FReadLine(h, line)) ++lines;
  // Line reads stop at the same fault and report it. The lines read are more than none but fewer
  // than all 20000.
  EXPECT_EQ(rt::FError(), unsigned(ERROR_READ_FAULT));
  EXPECT_GT(lines, 0);
  EXPECT_LT(lines, 20000);
  rt::FClose(h);
}

TEST(Faults, FailedOperationsLeaveTheFilesAlone) {
  TempDir dir;
  std::string a = dir / "a.txt", b = dir / "b.txt";
  ASSERT_TRUE(qxtest::WriteFile(a, "old"));
  using Op = rt::seams::FileOp;
  struct Case {
    Op op;
    unsigned long error;
    std::function<bool()> call;
  } cases[] = {
      {Op::Create, ERROR_ACCESS_DENIED, [&] { return rt::FCreate(a) != rt::F_ERROR; }},
      {Op::Open, ERROR_SHARING_VIOLATION, [&] { return rt::FOpen(a) != rt::F_ERROR; }},
      {Op::Delete, ERROR_ACCESS_DENIED, [&] { return rt::FErase(a); }},
      {Op::Rename, ERROR_ACCESS_DENIED, [&] { return rt::FRename(a, b); }},
      {Op::Replace, ERROR_ACCESS_DENIED, [&] { return rt::FReplace(a, b); }},
      {Op::MakeDir, ERROR_DISK_FULL, [&] { return rt::DirMake(dir / "new") == 0; }},
      {Op::SetAttributes, ERROR_ACCESS_DENIED, [&] { return rt::SetFAttr(a, 1); }},
      {Op::SetTime, ERROR_ACCESS_DENIED, [&] { return rt::SetFileWriteTime(a, 1); }},
      {Op::List, ERROR_NOT_READY, [&] { return !rt::Directory(dir / "*").empty(); }},
      {Op::List, ERROR_NOT_READY, [&] { return rt::File(a); }},
  };
  // Each case installs a fault on its own operation, only for that iteration. The call must fail
  // with exactly the injected code. File counts as a listing, so the List fault makes it answer
  // false.
  for (const auto& c : cases) {
    auto fault = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& call) -> unsigned long {
      return call.op == c.op ? c.error : 0;
    });
    EXPECT_FALSE(c.call()) << int(c.op);
    EXPECT_EQ(rt::FError(), c.error) << int(c.op);
  }
  // After all the failed calls, a still holds "old", b and "new" were never made, and no read-only
  // flag was set.
  EXPECT_EQ(qxtest::ReadFile(a), "old");
  EXPECT_FALSE(qxtest::Exists(b));
  EXPECT_FALSE(qxtest::Exists(dir / "new"));
  rt::FileEntry e;
  ASSERT_TRUE(rt::FileInfo(a, e));
  EXPECT_EQ(e.attributes.find('R'), std::string::npos);
}

TEST(Faults, WriteFailingAndDiskFull) {
  TempDir dir;
  std::string path = dir / "w.txt";
  ASSERT_TRUE(qxtest::WriteFile(path, "start"));
  rt::FHandle h = rt::FOpen(path, rt::FO_READWRITE);
  ASSERT_NE(h, rt::F_ERROR);
  rt::FSeek(h, 0, rt::FS_END);
  {
    auto fault = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& c) -> unsigned long {
      return c.op == rt::seams::FileOp::Write ? ERROR_DISK_FULL : 0;
    });
    // Both writes return 0 under the fault. Once the guard ends, a write succeeds and resets
    // FError to 0, and the file shows that no failed bytes landed.
    EXPECT_EQ(rt::FWrite(h, "more"), 0u);
    EXPECT_EQ(rt::FError(), unsigned(ERROR_DISK_FULL));
    EXPECT_EQ(rt::FPutS(h, "line"), 0u);
    EXPECT_EQ(rt::FError(), unsigned(ERROR_DISK_FULL));
  }
  EXPECT_EQ(rt::FWrite(h, "!"), 1u);
  EXPECT_EQ(rt::FError(), 0u);
  rt::FClose(h);
  EXPECT_EQ(qxtest::ReadFile(path), "start!");
  EXPECT_EQ(rt::DosErrString(ERROR_FILE_NOT_FOUND).empty(), false);
}

TEST(Paths, RenameReplaceEraseAndMakeFolders) {
  TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "a", "A"));
  ASSERT_TRUE(qxtest::WriteFile(dir / "b", "B"));
  // Renaming onto an existing file fails with ERROR_ALREADY_EXISTS and leaves the target as it
  // was.
  EXPECT_FALSE(rt::FRename(dir / "a", dir / "b"));
  EXPECT_EQ(rt::FError(), unsigned(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(qxtest::ReadFile(dir / "b"), "B");
  EXPECT_TRUE(rt::FRename(dir / "a", dir / "Итог.txt"));
  EXPECT_EQ(qxtest::ReadFile(dir / "Итог.txt"), "A");

  // FReplace overwrites an existing target and removes the source.
  EXPECT_TRUE(rt::FReplace(dir / "Итог.txt", dir / "b"));
  EXPECT_EQ(qxtest::ReadFile(dir / "b"), "A");
  EXPECT_FALSE(qxtest::Exists(dir / "Итог.txt"));
  ASSERT_TRUE(qxtest::WriteFile(dir / "c", "C"));
  ASSERT_TRUE(rt::SetFAttr(dir / "b", rt::FC_READONLY));
  // A read-only target stops the replace, and both files keep their contents.
  EXPECT_FALSE(rt::FReplace(dir / "c", dir / "b"));
  EXPECT_EQ(rt::FError(), unsigned(ERROR_ACCESS_DENIED));
  EXPECT_EQ(qxtest::ReadFile(dir / "b"), "A");
  EXPECT_EQ(qxtest::ReadFile(dir / "c"), "C");
  rt::SetFAttr(dir / "b", 0);

  EXPECT_TRUE(rt::FErase(dir / "b"));
  EXPECT_FALSE(qxtest::Exists(dir / "b"));
  // Erasing a file that is already gone fails with 2.
  EXPECT_FALSE(rt::FErase(dir / "b"));
  EXPECT_EQ(rt::FError(), 2u);

  EXPECT_EQ(rt::DirMake(dir / "Новая папка"), 0u);
  // DirMake returns 0 or the Win32 error: ERROR_ALREADY_EXISTS for a repeat, and
  // ERROR_PATH_NOT_FOUND when the parent is missing, since no intermediate folders are made.
  EXPECT_EQ(rt::DirMake(dir / "Новая папка"), unsigned(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(rt::DirMake(dir / "x\\y"), unsigned(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(rt::Directory(dir / "Новая папка\\*", 16).size(), 2u);  // "." and ".."
}

TEST(Paths, WriteTimeByHandleAndByPath) {
  TempDir dir;
  std::string path = dir / "t.txt";
  // The attribute passed to FCreate is set on the new file.
  rt::FHandle h = rt::FCreate(path, rt::FC_HIDDEN);
  ASSERT_NE(h, rt::F_ERROR);
  rt::FWrite(h, "x");
  uint64_t t1 = LocalFileTime(1999, 12, 31, 23, 59, 58);
  EXPECT_TRUE(rt::FSetTime(h, t1));
  rt::FClose(h);
  rt::FileEntry e;
  ASSERT_TRUE(rt::FileInfo(path, e));
  EXPECT_EQ(e.writeTime, t1);
  // Julian day 2451544 is 31 December 1999, one before the 2451545 of 1 January 2000.
  EXPECT_EQ(e.date.jd, 2451544);
  EXPECT_EQ(e.time, "23:59:58");
  EXPECT_NE(e.attributeBits & rt::FC_HIDDEN, 0u);

  uint64_t t2 = LocalFileTime(2000, 1, 1, 0, 0, 0);
  ASSERT_TRUE(rt::SetFileWriteTime(path, t2));
  ASSERT_TRUE(rt::FileInfo(path, e));
  EXPECT_EQ(e.date.jd, 2451545);
  EXPECT_EQ(e.time, "00:00:00");
}

TEST(Paths, DiskChangeKeepsTheCurrentFolder) {
  wchar_t before[MAX_PATH], after[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, before);
  DWORD drives = GetLogicalDrives();
  char unused = 0;
  // Looks for a drive letter from Y down to E that is absent from the GetLogicalDrives mask, where
  // bit 0 is A.
  for (char l = 'Y'; l > 'D'; --l)
    if (!(drives & (1u << (l - 'A')))) {
      unused = l;
      break;
    }
  ASSERT_NE(unused, 0);
  struct Case {
    std::string drive;
    bool exists;
  } cases[] = {
      {"C", true},
      {"c:", true},
      {"C:\\", true},
      {std::string(1, unused), false},
      {std::string(1, unused) + ":", false},
      {"", false},
      {"1", false},
  };
  // "C", "c:" and "C:\\" all name drive C. An unused letter, empty text or "1" give false, and the
  // current folder must stay as it was.
  for (const auto& c : cases) EXPECT_EQ(rt::DiskChange(c.drive), c.exists) << c.drive;
  GetCurrentDirectoryW(MAX_PATH, after);
  EXPECT_STREQ(before, after);
}

TEST(Paths, CyrillicNamesThroughEveryCall) {
  TempDir dir;
  std::string path = dir / "Отчёт за май.txt";
  rt::FHandle h = rt::FCreate(path);
  ASSERT_NE(h, rt::F_ERROR);
  rt::FPutS(h, "Итого: 5");
  rt::FClose(h);
  EXPECT_TRUE(rt::File(path));
  EXPECT_TRUE(rt::File(dir / "отчёт*"));
  EXPECT_EQ(Names(rt::Directory(dir / "*.TXT")), std::vector<std::string>{"Отчёт за май.txt"});
  EXPECT_EQ(ReadLines(path), std::vector<std::string>{"Итого: 5"});
  // The bytes on the disk are the same name in UTF-16.
  EXPECT_NE(GetFileAttributesW((rt::ToWide(dir.Path()) + L"\\Отчёт за май.txt").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

// A listed name is used as a path again: a character that 1251 lacks is listed as '?', never
// as a look-alike that names another entry beside it, or nothing.
TEST(Paths, NamesThat1251CannotWriteAreListedWithoutLookAlikes) {
  TempDir dir;
  const std::wstring w = rt::ToWide(dir.Path());
  // Folders are made through the wide API so that names 1251 cannot spell exist on disk.
  for (const wchar_t* name : {L"Caf\u00e9", L"Cafe", L"\u00dcber \u2116 1", L"\u00fcber.txt"})
    ASSERT_TRUE(CreateDirectoryW((w + L"\\" + name).c_str(), nullptr));
  // é and Ü become '?', so "Café" never shows as "Cafe", the other folder's name. № exists in 1251
  // and stays.
  EXPECT_EQ(Names(rt::Directory(dir / "*.", 16)),
            (std::vector<std::string>{".", "..", "?ber № 1", "Caf?", "Cafe"}));
  EXPECT_EQ(Names(rt::Directory(dir / "*.txt", 16)), std::vector<std::string>{"?ber.txt"});
  // Ж and the dash exist in 1251 and are kept; é and the CJK character become '?'.
  EXPECT_EQ(rt::FromWideExact(L"Caf\u00e9 \u0416 \u2013 \u4e2d"), "Caf? Ж – ?");
}

TEST(WorkDir, DefaultIsTheProgramFolderAndCanBeSet) {
  std::string self = qxtest::SelfPath();
  // The default work folder is the test executable's folder with its trailing backslash.
  EXPECT_EQ(rt::WorkDir(), self.substr(0, self.find_last_of('\\') + 1));
  // SetWorkDir adds the trailing backslash and returns the previous value. Setting empty text
  // brings back the default.
  std::string old = rt::SetWorkDir("C:\\work");
  EXPECT_EQ(rt::WorkDir(), "C:\\work\\");
  rt::SetWorkDir("");
  EXPECT_EQ(rt::WorkDir(), old);
}

}  // namespace

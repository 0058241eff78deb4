// Apendf, CheckFilePath and the error log on real files, with message boxes and file
// faults caught through the test seams.
#include "quarnex/files.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qx_test.h"
#include "rt/seams.h"

namespace {

using Op = rt::seams::FileOp;


using Boxes = qxtest::RecordedBoxes;

// Sets the work directory and restores, on destruction, the one that rt::SetWorkDir returned, so
// no test leaks its work directory into the next.
class WorkDirScope {
 public:
  explicit WorkDirScope(const std::string& dir) : old_(rt::SetWorkDir(dir)) {}
  ~WorkDirScope() { rt::SetWorkDir(old_); }

 private:
  std::string old_;
};

// Records every progress call as text in call order, so a test can compare the exact sequence.
// Handle gives a fixed non-null value, so a message box's owner can be checked against it.
class FakeWindow : public ProgressHost {
 public:
  explicit FakeWindow(bool bar) : bar_(bar) {}
  void* Handle() const override { return reinterpret_cast<void*>(0x1234); }
  bool HasProgressBar() const override { return bar_; }
  void ProgressPosition(int p) override { events.push_back("pos " + std::to_string(p)); }
  void ProgressRange(int lo, int hi) override {
    events.push_back("range " + std::to_string(lo) + "-" + std::to_string(hi));
  }
  void DOPROGRESS() override { events.push_back("progress"); }
  std::vector<std::string> events;

 private:
  bool bar_;
};

// Fills n bytes with a repeating a..z pattern starting at first. For example, Bytes(28) is
// "abc...zab", so appended copies are checked byte for byte.
std::string Bytes(size_t n, char first = 'a') {
  std::string s(n, ' ');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(first + i % 26);
  return s;
}

// Splits on CRLF only. A final CRLF yields no empty last entry, and text after the last break
// becomes its own entry, so "a\r\nb" gives {"a", "b"}.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2)
    out.push_back(bytes.substr(start, at - start));
  if (start < bytes.size()) out.push_back(bytes.substr(start));
  return out;
}

// Each line has spaces on both sides, so the trimming tests can show that lines kept by a trim
// lose their outer spaces.
std::string NumberedLog(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "  line " + std::to_string(i) + " \r\n";
  return s;
}

// ---- Apendf

TEST(Apendf, AppendsInBlocksAndReportsProgress) {
  // A 2500-byte source is read in 1024-byte blocks: 1024, 1024, then 2500 - 2048 = 452. It is
  // appended after the target's existing "old". The window gets the exact event sequence shown,
  // and success shows no message box.
  qxtest::TempDir dir;
  std::string src = dir / "src.bin", dst = dir / "dst.bin";
  ASSERT_TRUE(qxtest::WriteFile(src, Bytes(2500)));
  ASSERT_TRUE(qxtest::WriteFile(dst, "old"));
  std::vector<uint64_t> blocks;
  auto watch = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& c) -> unsigned long {
    if (c.op == Op::Read && c.path == src) blocks.push_back(c.size);
    return 0;
  });
  Boxes boxes;
  FakeWindow window(true);
  EXPECT_TRUE(Apendf(&window, src.c_str(), dst.c_str()));
  EXPECT_EQ(blocks, (std::vector<uint64_t>{1024, 1024, 452}));
  EXPECT_EQ(window.events,
            (std::vector<std::string>{"pos 1", "range 1-100", "progress", "progress"}));
  EXPECT_EQ(qxtest::ReadFile(dst), "old" + Bytes(2500));
  EXPECT_TRUE(boxes.calls.empty());
  // The source was closed: it can be opened exclusively again.
  rt::FHandle h = rt::FOpen(src, rt::FO_READ | rt::FO_EXCLUSIVE);
  EXPECT_NE(h, rt::F_ERROR);
  rt::FClose(h);
}

// An empty source still succeeds and creates the missing target empty.
TEST(Apendf, EmptySourcesBlockSizesAndGivenHandles) {
  qxtest::TempDir dir;
  std::string src = dir / "src", dst = dir / "Цель.txt";
  Boxes boxes;
  ASSERT_TRUE(qxtest::WriteFile(src, ""));
  EXPECT_TRUE(Apendf(nullptr, src.c_str(), dst.c_str()));
  bool ok = false;
  EXPECT_EQ(qxtest::ReadFile(dst, &ok), "");
  EXPECT_TRUE(ok) << "a missing target is created";

  ASSERT_TRUE(qxtest::WriteFile(src, Bytes(3000)));
  std::vector<uint64_t> blocks;
  {
    auto watch = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& c) -> unsigned long {
      if (c.op == Op::Read && c.path == src) blocks.push_back(c.size);
      return 0;
    });
    FakeWindow noBar(false);
    // A block size of 0 or -5 falls back to 1024-byte blocks: 3000 bytes read as 1024, 1024 and
    // 952, once per call. A window without a progress bar gets no events at all.
    EXPECT_TRUE(Apendf(&noBar, src.c_str(), dst.c_str(), 0));
    EXPECT_TRUE(noBar.events.empty());
    EXPECT_TRUE(Apendf(nullptr, src.c_str(), dst.c_str(), -5));
  }
  EXPECT_EQ(blocks, (std::vector<uint64_t>{1024, 1024, 952, 1024, 1024, 952}));
  EXPECT_EQ(qxtest::ReadFile(dst), Bytes(3000) + Bytes(3000));

  // The handle was moved to offset 100, yet all 3000 bytes are appended. The name argument is not
  // a path, and the call still succeeds, so it is not opened.
  rt::FHandle given = rt::FOpen(src);
  ASSERT_NE(given, rt::F_ERROR);
  rt::FSeek(given, 100);
  EXPECT_TRUE(Apendf(nullptr, "the name of the messages", dst.c_str(), 4096, given));
  EXPECT_EQ(qxtest::ReadFile(dst), Bytes(3000) + Bytes(3000) + Bytes(3000));
  EXPECT_FALSE(rt::FClose(given)) << "the given handle is closed by Apendf";
  EXPECT_TRUE(boxes.calls.empty());
}

// Each case starts from a target holding "old" and runs with its fault installed only inside the
// inner braces. A failure must show exactly one text, owned by the window, with no caption and
// MB_OK. It must leave the target as it was and must not leave a newly created target behind.
TEST(Apendf, FailuresShowOneMessageAndLeaveTheTargetAsItWas) {
  qxtest::TempDir dir;
  std::string src = dir / "src.bin", dst = dir / "dst.bin", ro = dir / "ro.bin";
  std::string folder = dir / "folder", fresh = dir / "fresh.bin";
  ASSERT_TRUE(qxtest::WriteFile(src, Bytes(5000)));
  ASSERT_TRUE(qxtest::WriteFile(ro, "ro"));
  ASSERT_TRUE(rt::SetFAttr(ro, rt::FC_READONLY));
  ASSERT_EQ(rt::DirMake(folder), 0u);
  struct Case {
    const char* what;
    std::string source, target;
    std::function<unsigned long(const rt::seams::FileOpCall&)> fault;
    std::string message;
  } cases[] = {
      {"missing source", dir / "missing", dst, nullptr,
       "Ошибка открытия массива " + dir / "missing"},
      {"read-only target", src, ro, nullptr, "Ошибка открытия массива " + ro},
      {"folder as target", src, folder, nullptr, "Ошибка открытия массива " + folder},
      {"read failing half way", src, dst,
       [&](const rt::seams::FileOpCall& c) -> unsigned long {
         // The first two 1024-byte blocks read fine, and the third read, at offset 2048, fails.
         return c.op == Op::Read && c.offset >= 2048 ? ERROR_READ_FAULT : 0;
       },
       "Ошибка чтения " + src},
      {"disk full on the third block", src, dst,
       [&](const rt::seams::FileOpCall& c) -> unsigned long {
         // The target starts with 3 bytes, so the third block's write begins at offset 3 + 2048
         // and fails there, after two blocks were already written.
         return c.op == Op::Write && c.path == dst && c.offset >= 3 + 2048 ? ERROR_DISK_FULL : 0;
       },
       "Ошибка записи " + dst},
      {"disk full on a new target", src, fresh,
       [&](const rt::seams::FileOpCall& c) -> unsigned long {
         // The first write to the new target, at offset 0, succeeds, and the next one fails.
         return c.op == Op::Write && c.offset > 0 ? ERROR_DISK_FULL : 0;
       },
       "Ошибка записи " + fresh},
      {"target cannot be created", src, fresh,
       [&](const rt::seams::FileOpCall& c) -> unsigned long {
         return c.op == Op::Create ? ERROR_ACCESS_DENIED : 0;
       },
       "Ошибка открытия массива " + fresh},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(qxtest::WriteFile(dst, "old"));
    Boxes boxes;
    FakeWindow window(true);
    {
      auto fault = rt::seams::FileFaultSeam().Install(c.fault);
      EXPECT_FALSE(Apendf(&window, c.source.c_str(), c.target.c_str())) << c.what;
    }
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message}) << c.what;
    if (!boxes.calls.empty()) {
      EXPECT_EQ(boxes.calls[0].owner, window.Handle()) << c.what;
      EXPECT_FALSE(boxes.calls[0].hasCaption) << c.what;
      EXPECT_EQ(boxes.calls[0].flags, unsigned(MB_OK)) << c.what;
    }
    EXPECT_EQ(qxtest::ReadFile(dst), "old") << c.what;
    EXPECT_EQ(qxtest::ReadFile(ro), "ro") << c.what;
    EXPECT_FALSE(qxtest::Exists(fresh)) << c.what;
    // Both files were closed.
    rt::FHandle h = rt::FOpen(src, rt::FO_READ | rt::FO_EXCLUSIVE);
    EXPECT_NE(h, rt::F_ERROR) << c.what;
    rt::FClose(h);
  }
  // A source held exclusively by another handle cannot be opened.
  rt::FHandle held = rt::FOpen(src, rt::FO_READ | rt::FO_EXCLUSIVE);
  Boxes boxes;
  EXPECT_FALSE(Apendf(nullptr, src.c_str(), dst.c_str()));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Ошибка открытия массива " + src});
  rt::FClose(held);
  // Clears the read-only attribute set earlier in this test.
  rt::SetFAttr(ro, 0);
}

// ---- CheckFilePath

TEST(CheckFilePath, ReasonsAndMessages) {
  // Every path is checked twice. Passing true returns the same code and shows no box. The default
  // shows one box with caption "Ошибка!" and MB_OK | MB_ICONSTOP. The expected messages show the
  // path in upper case, Cyrillic letters included.
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "file.txt", "x"));
  DWORD drives = GetLogicalDrives();
  char x = 0;
  // Looks from Y down to E for a letter whose bit (letter - 'A') is clear in GetLogicalDrives. If
  // Y is free, x is 'Y'. The test fails if every letter from E to Y is in use.
  for (char l = 'Y'; l > 'D'; --l)
    if (!(drives & (1u << (l - 'A')))) {
      x = l;
      break;
    }
  ASSERT_NE(x, 0);
  const std::string X(1, x);
  // Upper-cased copy of the folder, matching how the messages show paths.
  std::string upperDir = dir.Path();
  for (char& c : upperDir) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::string path;
    int code;
    std::string message;
  } cases[] = {
      {dir.Path(), 0, ""},
      {dir.Path() + "\\", 0, ""},
      {dir / "file.txt", 0, ""},
      {dir / "missing.txt", 7, "Не найден файл:" + upperDir + "\\MISSING.TXT"},
      {dir / "отчёт.txt", 7, "Не найден файл:" + upperDir + "\\ОТЧЁТ.TXT"},
      {dir / "nofolder\\", 8, "Не верно задан путь:" + upperDir + "\\NOFOLDER\\"},
      {dir / "file.txt\\", 8, "Не верно задан путь:" + upperDir + "\\FILE.TXT\\"},
      {X + ":\\data", 4, "Не верно задано или не подключено устройство:" + X + ":"},
      {"c?x", 2, "Не правильно назначено устройство :C?"},
      {std::string(1, char(tolower(x))) + ":x", 3,
       "Не правильно назначен путь устройства :" + X + ":X..."},
  };
  wchar_t before[MAX_PATH], after[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, before);
  for (const auto& c : cases) {
    Boxes boxes;
    EXPECT_EQ(CheckFilePath(c.path.c_str(), true), c.code) << c.path;
    EXPECT_TRUE(boxes.calls.empty()) << c.path;
    EXPECT_EQ(CheckFilePath(c.path.c_str()), c.code) << c.path;
    if (c.code == 0) {
      EXPECT_TRUE(boxes.calls.empty()) << c.path;
    } else {
      ASSERT_EQ(boxes.calls.size(), 1u) << c.path;
      EXPECT_EQ(boxes.calls[0].text, c.message);
      EXPECT_EQ(boxes.calls[0].caption, "Ошибка!");
      EXPECT_TRUE(boxes.calls[0].hasCaption);
      EXPECT_EQ(boxes.calls[0].flags, unsigned(MB_OK | MB_ICONSTOP));
    }
  }
  GetCurrentDirectoryW(MAX_PATH, after);
  EXPECT_STREQ(before, after) << "the current folder is never changed";
}

std::string UpperAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

// Every drive type of the system, answered by the seam for the root of real paths.
TEST(CheckFilePath, EveryDriveType) {
  // The seam decides the drive type for every case, and asked records each root it is given. A
  // single query is expected, with the path's first three characters, such as "C:\". Missing paths
  // give different codes and texts by type: a fixed drive gives 7 or 8, a network drive 5 or 6,
  // and removable, CD and RAM drives 9.
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "file.txt", "x"));
  const std::string up = UpperAscii(dir.Path());
  // The first two characters, such as "C:", used in the device messages.
  const std::string drive = up.substr(0, 2);
  struct Case {
    unsigned type;
    std::string path;
    int code;
    std::string message;
  } cases[] = {
      {DRIVE_UNKNOWN, dir / "file.txt", 1, "Не определено устройство:" + drive},
      {DRIVE_NO_ROOT_DIR, dir / "file.txt", 4,
       "Не верно задано или не подключено устройство:" + drive},
      {DRIVE_REMOVABLE, dir / "file.txt", 0, ""},
      {DRIVE_REMOVABLE, dir / "missing.txt", 9, "Нет доступа по маршруту:" + up + "\\MISSING.TXT"},
      {DRIVE_FIXED, dir.Path(), 0, ""},
      {DRIVE_FIXED, dir / "missing.txt", 7, "Не найден файл:" + up + "\\MISSING.TXT"},
      {DRIVE_FIXED, dir / "nofolder\\", 8, "Не верно задан путь:" + up + "\\NOFOLDER\\"},
      {DRIVE_REMOTE, dir / "file.txt", 0, ""},
      {DRIVE_REMOTE, dir / "missing.txt", 5, "Не найден сетевой файл:" + up + "\\MISSING.TXT"},
      {DRIVE_REMOTE, dir / "nofolder\\", 6, "Не верно задан сетевой  путь:" + up + "\\NOFOLDER\\"},
      {DRIVE_CDROM, dir.Path() + "\\", 0, ""},
      {DRIVE_CDROM, dir / "missing.txt", 9, "Нет доступа по маршруту:" + up + "\\MISSING.TXT"},
      {DRIVE_RAMDISK, dir / "nofolder\\", 9, "Нет доступа по маршруту:" + up + "\\NOFOLDER\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " type " + std::to_string(c.type));
    std::vector<std::string> asked;
    auto drives = rt::seams::DriveTypeSeam().Install([&](const std::string& root) {
      asked.push_back(root);
      return c.type;
    });
    Boxes boxes;
    EXPECT_EQ(CheckFilePath(c.path.c_str()), c.code);
    EXPECT_EQ(boxes.Texts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(asked, std::vector<std::string>{c.path.substr(0, 3)});
  }
}

// A UNC path is on a network drive, whatever the system says of the folder behind it.
TEST(CheckFilePath, NetworkPathsAreOnANetworkDrive) {
  // Fails, rather than skips, when QX_FIXTURE_SHARE is not set.
  const char* env = std::getenv("QX_FIXTURE_SHARE");
  ASSERT_NE(env, nullptr) << "no fixture share";
  const std::string share = env;  // the fixture drive's folder as a UNC share
  const std::string upperShare = UpperAscii(share);
  struct Case {
    std::string path;
    int code;
    std::string message;
  } cases[] = {
      {share, 0, ""},
      {share + "\\", 0, ""},
      {share + "\\missing.txt", 5, "Не найден сетевой файл:" + upperShare + "\\MISSING.TXT"},
      {share + "\\nofolder\\", 6, "Не верно задан сетевой  путь:" + upperShare + "\\NOFOLDER\\"},
      {"\\\\qx-no-server\\no-share\\x", 5, "Не найден сетевой файл:\\\\QX-NO-SERVER\\NO-SHARE\\X"},
  };
  // Any drive-type query fails the test. UNC paths, even on a server that does not exist, are
  // judged as network paths without asking.
  auto drives = rt::seams::DriveTypeSeam().Install([](const std::string& root) -> unsigned {
    ADD_FAILURE() << "the system was asked about " << root;
    return DRIVE_FIXED;
  });
  for (const auto& c : cases) {
    Boxes boxes;
    EXPECT_EQ(CheckFilePath(c.path.c_str()), c.code) << c.path;
    EXPECT_EQ(boxes.Texts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.path;
  }
}

// With a null path, CheckFilePath checks the work directory set through rt::SetWorkDir. A folder
// that does not exist gives code 8.
TEST(CheckFilePath, DefaultsToTheWorkDirectory) {
  qxtest::TempDir dir;
  {
    WorkDirScope work(dir.Path());
    EXPECT_EQ(CheckFilePath(nullptr, true), 0);
  }
  {
    WorkDirScope work(dir / "gone");
    EXPECT_EQ(CheckFilePath(nullptr, true), 8);
  }
}

// ---- ErrorWrite

class ErrorLog : public ::testing::Test {
 protected:
  // The default log is ERRAPP.LOG in the work directory, and its temporary file is that name plus
  // ".tmp".
  std::string Log() const { return dir / "ERRAPP.LOG"; }
  std::string Tmp() const { return dir / "ERRAPP.LOG.tmp"; }
  qxtest::TempDir dir;
  // Declared after dir, so the work directory is set once the folder exists and is restored before
  // the folder is destroyed, since members are destroyed in reverse order.
  WorkDirScope work{dir.Path()};
  Boxes boxes;
};

// Empty, blank and null texts return true and write nothing, not even creating the log. Other
// texts are appended as given, spaces kept, each followed by CRLF. A second argument names another
// log in the work directory.
TEST_F(ErrorLog, AppendsLinesAndIgnoresEmptyOnes) {
  EXPECT_TRUE(ErrorWrite(""));
  EXPECT_TRUE(ErrorWrite("   "));
  EXPECT_TRUE(ErrorWrite(nullptr));
  EXPECT_FALSE(qxtest::Exists(Log()));
  EXPECT_TRUE(ErrorWrite("  Ошибка в модуле 7  "));
  EXPECT_TRUE(ErrorWrite("second"));
  EXPECT_EQ(qxtest::ReadFile(Log()), "  Ошибка в модуле 7  \r\nsecond\r\n");
  EXPECT_TRUE(ErrorWrite(""));
  EXPECT_EQ(qxtest::ReadFile(Log()), "  Ошибка в модуле 7  \r\nsecond\r\n");
  EXPECT_TRUE(ErrorWrite("own log", "my.log"));
  EXPECT_EQ(qxtest::ReadFile(dir / "my.log"), "own log\r\n");
  EXPECT_TRUE(boxes.calls.empty());
}

// When a log has more lines than the limit, the first limit/2 lines are dropped before appending.
// Here 4 lines with limit 3 drop 3/2 = 1 line. The kept lines lose their outer spaces, while the
// new line keeps its own.
TEST_F(ErrorLog, TrimsToTheNewerHalf) {
  ASSERT_TRUE(qxtest::WriteFile(Log(), "  l1  \r\n l2\r\nl3 \r\nl4\r\n"));
  EXPECT_TRUE(ErrorWrite(" new ", nullptr, 3));
  EXPECT_EQ(qxtest::ReadFile(Log()), "l2\r\nl3\r\nl4\r\n new \r\n");
  EXPECT_FALSE(qxtest::Exists(Tmp()));

  ASSERT_TRUE(qxtest::WriteFile(Log(), NumberedLog(2000)));
  EXPECT_TRUE(ErrorWrite("at the limit"));
  EXPECT_EQ(Lines(qxtest::ReadFile(Log())).size(), 2001u);

  EXPECT_TRUE(ErrorWrite("above the limit"));
  std::vector<std::string> lines = Lines(qxtest::ReadFile(Log()));
  ASSERT_EQ(lines.size(), 1002u);
  EXPECT_EQ(lines.front(), "line 1001");
  EXPECT_EQ(lines[999], "line 2000");
  EXPECT_EQ(lines[1000], "at the limit");
  EXPECT_EQ(lines.back(), "above the limit");
  EXPECT_FALSE(qxtest::Exists(Tmp()));
  EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(ErrorLog, EachLogTrimsThroughATemporaryFileOfItsOwn) {
  ASSERT_TRUE(qxtest::WriteFile(dir / "my.log", NumberedLog(5)));
  std::vector<std::string> opened;
  {
    auto watch = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& c) -> unsigned long {
      if (c.op == Op::Open) opened.push_back(c.path);
      return 0;
    });
    EXPECT_TRUE(ErrorWrite("x", "my.log", 4));
  }
  EXPECT_EQ(Lines(qxtest::ReadFile(dir / "my.log")),
            (std::vector<std::string>{"line 3", "line 4", "line 5", "x"}));
  EXPECT_NE(std::find(opened.begin(), opened.end(), dir / "my.log.tmp"), opened.end());
  EXPECT_FALSE(qxtest::Exists(dir / "my.log.tmp"));

  // What an unfinished trim of one log left is neither erased nor taken for another log.
  for (bool otherLogThere : {true, false}) {
    SCOPED_TRACE(otherLogThere ? "the default log exists" : "no default log yet");
    ASSERT_TRUE(rt::FErase(dir / "my.log"));
    ASSERT_TRUE(qxtest::WriteFile(dir / "my.log.tmp", "b1\r\nb2\r\n"));
    if (otherLogThere)
      ASSERT_TRUE(qxtest::WriteFile(Log(), "a1\r\n"));
    else
      rt::FErase(Log());
    // Writing to the default log neither erases my.log.tmp nor reads from it. The next write to
    // my.log then takes that temporary file as its content, appends b3 and removes it.
    EXPECT_TRUE(ErrorWrite("a2"));
    EXPECT_EQ(qxtest::ReadFile(Log()), otherLogThere ? "a1\r\na2\r\n" : "a2\r\n");
    EXPECT_EQ(qxtest::ReadFile(dir / "my.log.tmp"), "b1\r\nb2\r\n");
    EXPECT_TRUE(ErrorWrite("b3", "my.log"));
    EXPECT_EQ(qxtest::ReadFile(dir / "my.log"), "b1\r\nb2\r\nb3\r\n");
    EXPECT_FALSE(qxtest::Exists(dir / "my.log.tmp"));
  }
  EXPECT_TRUE(boxes.calls.empty());
}

// When the log exists, a leftover temporary file is discarded and the trim runs normally: 2001
// lines plus "new" leave 1002.
TEST_F(ErrorLog, StaleTemporaryFile) {
  ASSERT_TRUE(qxtest::WriteFile(Log(), NumberedLog(2001)));
  ASSERT_TRUE(qxtest::WriteFile(Tmp(), "stale\r\n"));
  EXPECT_TRUE(ErrorWrite("new"));
  std::vector<std::string> lines = Lines(qxtest::ReadFile(Log()));
  ASSERT_EQ(lines.size(), 1002u);
  EXPECT_EQ(lines.front(), "line 1001");
  EXPECT_EQ(lines.back(), "new");
  EXPECT_FALSE(qxtest::Exists(Tmp()));
  EXPECT_TRUE(boxes.calls.empty());

  // A temporary file without a log is the log of an unfinished trim: it is kept.
  ASSERT_TRUE(rt::FErase(Log()));
  ASSERT_TRUE(qxtest::WriteFile(Tmp(), "kept 1\r\nkept 2\r\n"));
  EXPECT_TRUE(ErrorWrite("after"));
  EXPECT_EQ(qxtest::ReadFile(Log()), "kept 1\r\nkept 2\r\nafter\r\n");
  EXPECT_FALSE(qxtest::Exists(Tmp()));
}

// The faults hit the rename, the opening of the temporary file, the creation of the log, and the
// copy from the temporary file into the log. In every case the log ends as the full untrimmed log
// plus the new line, and no temporary file is left.
TEST_F(ErrorLog, FailedTrimsLoseNoLine) {
  const std::string full = NumberedLog(2001);
  struct Case {
    const char* what;
    std::function<unsigned long(const rt::seams::FileOpCall&)> fault;
    const char* message;  // "" when none is shown
  } cases[] = {
      {"rename fails",
       [](const rt::seams::FileOpCall& c) -> unsigned long {
         return c.op == Op::Rename ? ERROR_ACCESS_DENIED : 0;
       },
       "Ошибка переименования ERRAPP.LOG"},
      {"temporary file cannot be opened",
       [this](const rt::seams::FileOpCall& c) -> unsigned long {
         return c.op == Op::Open && c.path == Tmp() ? ERROR_SHARING_VIOLATION : 0;
       },
       "Ошибка открытия ERRAPP.TMP"},
      {"new log cannot be created",
       [](const rt::seams::FileOpCall& c) -> unsigned long {
         return c.op == Op::Create ? ERROR_ACCESS_DENIED : 0;
       },
       "Ошибка открытия ERRAPP.LOG"},
      {"disk full while copying",
       // The hook is copied on every call: the flag lives outside it.
       [this,
        failed = std::make_shared<bool>(false)](const rt::seams::FileOpCall& c) -> unsigned long {
         // Only the first write past offset 5000 fails, so the later append of the new line
         // succeeds.
         if (c.op == Op::Write && c.path == Log() && c.offset > 5000 && !*failed) {
           *failed = true;
           return ERROR_DISK_FULL;
         }
         return 0;
       },
       ""},
      {"read failing while copying",
       [this](const rt::seams::FileOpCall& c) -> unsigned long {
         // The first read from the temporary file, at offset 0, succeeds, and later reads fail.
         return c.op == Op::Read && c.path == Tmp() && c.offset > 0 ? ERROR_READ_FAULT : 0;
       },
       ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(qxtest::WriteFile(Log(), full));
    // The fixture's recorder is shared by all cases, so it is emptied before each one.
    boxes.calls.clear();
    {
      auto fault = rt::seams::FileFaultSeam().Install(c.fault);
      EXPECT_TRUE(ErrorWrite("the new line")) << c.what;
    }
    std::vector<std::string> expected;
    if (*c.message) expected.push_back(c.message);
    EXPECT_EQ(boxes.Texts(), expected) << c.what;
    for (const auto& b : boxes.calls) {
      EXPECT_EQ(b.owner, nullptr);
      EXPECT_FALSE(b.hasCaption);
    }
    EXPECT_EQ(qxtest::ReadFile(Log()), full + "the new line\r\n") << c.what;
    EXPECT_FALSE(qxtest::Exists(Tmp())) << c.what;
  }
}

// The log is held exclusively by another handle. ErrorWrite still returns true, shows no box and
// leaves the log unchanged.
TEST_F(ErrorLog, LogThatCannotBeOpenedIsLeftAlone) {
  ASSERT_TRUE(qxtest::WriteFile(Log(), "one\r\n"));
  rt::FHandle held = rt::FOpen(Log(), rt::FO_READWRITE | rt::FO_EXCLUSIVE);
  ASSERT_NE(held, rt::F_ERROR);
  EXPECT_TRUE(ErrorWrite("lost while locked"));
  rt::FClose(held);
  EXPECT_EQ(qxtest::ReadFile(Log()), "one\r\n");
  EXPECT_TRUE(boxes.calls.empty());
}

}  // namespace

// What a run must never do, tried under the answers Windows gives: lose an edit made to the
// older copy while it is being replaced, leave a read-only older copy behind for good,
// synchronize (or keep) the temporary files of a copy killed half way, or take a user's file
// for one.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "qx_test.h"
#include "rt/codepage.h"
#include "rt/temp_files.h"
#include "sync_fs.h"
#include "sync_support.h"

using namespace synctest;
using mirvalt::FileOutcome;
using mirvalt::RunReport;
using rt::seams::FileOp;

namespace {

constexpr size_t kMiB = 1 << 20;
const size_t kBigSize = 2 * kMiB + 300;

bool IsTempPath(const std::string& path) {
  size_t slash = path.find_last_of('\\');
  return rt::IsOwnTempFile(rt::TempKind::Copy, rt::ToWide(path.substr(slash + 1)),
                           Attributes(path));
}

void SetWriteTime(HANDLE h, int64_t t) {
  FILETIME ft{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
  SetFileTime(h, nullptr, nullptr, &ft);
}

TEST(SyncSafety, TheWindowsAnswerRefusesAReplaceOntoAHeldOrReadOnlyFile) {
  qxtest::TempDir tmp;
  const std::string f = tmp / "f.txt";
  Put(f, "x", Stamp(2024, 1, 1));
  rt::seams::FileOpCall replace{FileOp::Replace, f};
  EXPECT_EQ(WindowsReplaceAnswer(replace), 0u);
  HANDLE h = CreateFileW(rt::ToWide(f).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(WindowsReplaceAnswer(replace), unsigned(ERROR_ACCESS_DENIED));
  CloseHandle(h);
  EXPECT_EQ(WindowsReplaceAnswer(replace), 0u);
  SetFileAttributesW(rt::ToWide(f).c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(WindowsReplaceAnswer(replace), unsigned(ERROR_ACCESS_DENIED));
  SetFileAttributesW(rt::ToWide(f).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Half way through the copy that is to replace the older target, someone changes the target.
TEST(SyncSafety, AnEditOfTheOlderCopyDuringTheCopyIsNeverLost) {
  const int64_t late = Stamp(2024, 6, 9);
  enum class Edit { Save, Touch };
  for (Edit edit : {Edit::Save, Edit::Touch}) {
    SCOPED_TRACE(edit == Edit::Save ? "saved by an editor" : "its time set (sharing cannot stop it)");
    qxtest::TempDir tmp;
    const std::string src = tmp / "src", dst = tmp / "dst", target = dst + "\\big.bin";
    Put(src + "\\big.bin", Bytes(kBigSize, 1), Stamp(2024, 6, 2));
    Put(target, Bytes(1000, 2), Stamp(2024, 6, 1));
    std::atomic<bool> tried{false};
    std::atomic<unsigned long> refusal{0};
    RunReport rep;
    {
      WindowsFileRules windows([&](const rt::seams::FileOpCall& c) -> unsigned long {
        if (c.op != FileOp::Write || c.offset < kMiB || !IsTempPath(c.path) || tried) return 0;
        tried = true;
        DWORD access = edit == Edit::Save ? GENERIC_WRITE : FILE_WRITE_ATTRIBUTES;
        HANDLE h = CreateFileW(rt::ToWide(target).c_str(), access,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
        if (h == INVALID_HANDLE_VALUE) {
          refusal = GetLastError();
          return 0;
        }
        if (edit == Edit::Save) {
          DWORD put = 0;
          ::WriteFile(h, "saved", 5, &put, nullptr);
          SetEndOfFile(h);
        }
        SetWriteTime(h, late);
        CloseHandle(h);
        return 0;
      });
      rep = Sync(src, dst);
      EXPECT_EQ(windows.refused, 0);
    }
    ASSERT_TRUE(tried);
    if (edit == Edit::Save) {
      // The editor is refused while the copy holds the file, and is told so.
      EXPECT_EQ(refusal, unsigned(ERROR_SHARING_VIOLATION));
      EXPECT_EQ(rep.replaced, 1);
      EXPECT_TRUE(qxtest::ReadFile(target) == Bytes(kBigSize, 1));
      Put(target, "saved", late);  // saved again after the run
    } else {
      EXPECT_EQ(refusal, 0u);
      EXPECT_EQ(rep.replaced + rep.failed, 0);
      EXPECT_TRUE(qxtest::ReadFile(target) == Bytes(1000, 2));
    }
    EXPECT_EQ(LastWrite(target), late);
    Tree dstBefore = Snapshot(dst);

    // The next run copies the newer target the other way, byte for byte.
    RunReport next = Sync(src, dst);
    EXPECT_EQ(next.replaced, 1);
    EXPECT_TRUE(Snapshot(dst) == dstBefore);
    EXPECT_TRUE(Snapshot(src)["big.bin"] == dstBefore["big.bin"]);
  }
}

// A read-only older copy, on either side, with the newer copy still read-only or no longer.
TEST(SyncSafety, ReadOnlyOlderCopiesAreBroughtUpToDate) {
  const int64_t older = Stamp(2024, 3, 1), newer = Stamp(2024, 3, 2);
  for (bool olderInTarget : {true, false}) {
    for (bool newerReadOnly : {true, false}) {
      SCOPED_TRACE(std::string(olderInTarget ? "older copy in the target" : "older copy in the source") +
                   (newerReadOnly ? ", newer copy read-only" : ", newer copy no longer read-only"));
      qxtest::TempDir tmp;
      const std::string src = tmp / "src", dst = tmp / "dst";
      const std::string newSide = olderInTarget ? src : dst, oldSide = olderInTarget ? dst : src;
      Put(newSide + "\\a.txt", "new text", newer,
          newerReadOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_ARCHIVE);
      Put(oldSide + "\\a.txt", "old", older, FILE_ATTRIBUTE_READONLY);
      const FileState want = Snapshot(newSide)["a.txt"];

      // A replace that fails leaves the older copy as it was, read-only bit included.
      {
        WindowsFileRules windows([](const rt::seams::FileOpCall& c) -> unsigned long {
          return c.op == FileOp::Replace ? ERROR_LOCK_VIOLATION : 0;
        });
        RunReport rep = Sync(src, dst);
        EXPECT_EQ(rep.failed, 1);
      }
      EXPECT_EQ(qxtest::ReadFile(oldSide + "\\a.txt"), "old");
      EXPECT_EQ(Attributes(oldSide + "\\a.txt") & FILE_ATTRIBUTE_READONLY,
                unsigned(FILE_ATTRIBUTE_READONLY));

      {
        WindowsFileRules windows;
        RunReport rep = Sync(src, dst);
        EXPECT_EQ(rep.replaced, 1);
        EXPECT_EQ(rep.failed, 0);
        EXPECT_EQ(windows.refused, 0);
      }
      EXPECT_EQ(Snapshot(oldSide)["a.txt"], want);
      EXPECT_EQ(Snapshot(newSide)["a.txt"], want);
      for (const std::string& side : {src, dst})
        SetFileAttributesW(rt::ToWide(side + "\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  }
}

// idle <event>: runs until the event is set.
QX_CHILD(idle) {
  if (argc < 3) return 2;
  HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, argv[2]);
  if (!go) return 3;
  WaitForSingleObject(go, 60000);
  return 0;
}

class Process {
 public:
  // A child that has already ended (its id is not given to another process while the handle
  // is open), or one that runs until the object goes.
  explicit Process(bool running) {
    std::string ev = "qxsyncidle" + std::to_string(GetCurrentProcessId()) + (running ? "r" : "d");
    go_ = CreateEventA(nullptr, TRUE, !running, ev.c_str());
    std::wstring cmd = rt::ToWide(qxtest::ChildCommandLine("idle", ev));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                       &pi_)) {
      CloseHandle(pi_.hThread);
      if (!running) WaitForSingleObject(pi_.hProcess, 30000);
    }
  }
  ~Process() {
    SetEvent(go_);
    if (pi_.hProcess) {
      WaitForSingleObject(pi_.hProcess, 30000);
      CloseHandle(pi_.hProcess);
    }
    CloseHandle(go_);
  }
  uint32_t id() const { return pi_.dwProcessId; }

 private:
  HANDLE go_;
  PROCESS_INFORMATION pi_{};
};

// copy_killed <source> <target> <event>: a run that stops for good once its first copy has
// begun, so that the test can kill it there.
QX_CHILD(copy_killed) {
  if (argc < 5) return 2;
  struct Stop : mirvalt::QuietProgress {
    HANDLE begun = nullptr;
    void Bar1Range(int64_t, int64_t) override {
      SetEvent(begun);
      Sleep(60000);
    }
  } stop;
  stop.begun = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[4]);
  if (!stop.begun) return 3;
  GSTRU state;
  mirvalt::RescanRoots(state, argv[2], argv[3]);
  mirvalt::RunSync(state, stop, mirvalt::RunOptions{1 << 20, 1});
  return 4;
}

// Kills a run of another process half way through its copy of the one file below source.
void KillACopyHalfWay(const std::string& source, const std::string& target) {
  const std::string ev = "qxsynckilled" + std::to_string(GetCurrentProcessId());
  HANDLE begun = CreateEventA(nullptr, TRUE, FALSE, ev.c_str());
  const unsigned long woke = qxtest::KillChildWhen(
      "copy_killed", "\"" + source + "\" \"" + target + "\" " + ev, begun);
  CloseHandle(begun);
  ASSERT_EQ(woke, WAIT_OBJECT_0) << "the copy never began";
}

// copy_stopped <source> <target> <event> <op>: a run that stops for good at the first file
// operation op (a number of FileOp) on a path that is not a temporary file, so that the test
// can kill it there.
QX_CHILD(copy_stopped) {
  if (argc < 6) return 2;
  HANDLE reached = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[4]);
  if (!reached) return 3;
  const auto op = static_cast<FileOp>(std::atoi(argv[5]));
  auto stop = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& c) -> unsigned long {
    if (c.op == op && !IsTempPath(c.path)) {
      SetEvent(reached);
      Sleep(60000);
    }
    return 0;
  });
  GSTRU state;
  mirvalt::RescanRoots(state, argv[2], argv[3]);
  mirvalt::QuietProgress quiet;
  mirvalt::RunSync(state, quiet, mirvalt::RunOptions{1 << 20, 1});
  return 4;
}

// Kills a run of another process at the first op on a path of the user's.
void KillARunAt(const std::string& source, const std::string& target, FileOp op) {
  const std::string ev = "qxsyncstopped" + std::to_string(GetCurrentProcessId());
  HANDLE reached = CreateEventA(nullptr, TRUE, FALSE, ev.c_str());
  const unsigned long woke = qxtest::KillChildWhen(
      "copy_stopped",
      "\"" + source + "\" \"" + target + "\" " + ev + " " + std::to_string(static_cast<int>(op)),
      reached);
  CloseHandle(reached);
  ASSERT_EQ(woke, WAIT_OBJECT_0) << "the run never got there";
}

std::string TempName(uint32_t process, uint32_t n) {
  return rt::FromWide(rt::TempFileName(rt::TempKind::Copy, process, n));
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x", v);
  return buf;
}

// A run removes what copies killed half way on this machine left, and nothing else.
TEST(SyncSafety, TemporaryFilesOfACopyKilledHalfWay) {
  Process dead(false), alive(true);
  ASSERT_NE(dead.id(), 0u);
  ASSERT_NE(alive.id(), 0u);
  qxtest::TempDir tmp;
  const std::string src = tmp / "src", dst = tmp / "dst";
  const std::string big = Bytes(kBigSize, 7);
  Put(src + "\\big.bin", big, Stamp(2024, 1, 1));
  MakeDirs(dst);
  KillACopyHalfWay(src, dst);
  std::vector<std::string> killed = Names(Snapshot(dst));
  ASSERT_EQ(killed.size(), 1u);
  EXPECT_TRUE(Attributes(dst + "\\" + killed[0]) & FILE_ATTRIBUTE_HIDDEN) << killed[0];

  const std::string deadHidden = TempName(dead.id(), 1),
                    deadReadOnly = "sub\\" + TempName(dead.id(), 2),
                    running = TempName(alive.id(), 1),
                    otherMachine = qxtest::OnOtherMachine(TempName(dead.id(), 3)),
                    earlierForm = "~mv" + Hex(dead.id()) + "-1.tmp";
  Put(src + "\\" + deadHidden, "partial", Stamp(2024, 1, 1), FILE_ATTRIBUTE_HIDDEN);
  Put(dst + "\\" + deadReadOnly, "partial", Stamp(2024, 1, 1),
      FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  Put(dst + "\\" + running, "in progress", Stamp(2024, 1, 1), FILE_ATTRIBUTE_HIDDEN);
  // A run of another machine on a shared folder, and a copy killed under the earlier form of
  // the name, which said neither: not known to be this machine's, so they stay.
  Put(src + "\\" + otherMachine, "theirs", Stamp(2024, 1, 1), FILE_ATTRIBUTE_HIDDEN);
  Put(src + "\\" + earlierForm, "earlier", Stamp(2024, 1, 1), FILE_ATTRIBUTE_HIDDEN);

  GSTRU state;
  mirvalt::RescanRoots(state, src, dst);
  EXPECT_EQ(state.AFILE, std::vector<std::string>{src + "\\big.bin"});
  EXPECT_TRUE(state.AFILE2.empty());
  mirvalt::QuietProgress quiet;
  RunReport rep = mirvalt::RunSync(state, quiet);
  EXPECT_EQ(rep.leftoversRemoved, 3);
  EXPECT_EQ(rep.copied, 1);
  EXPECT_EQ(Names(Snapshot(src)), Sorted({"big.bin", "sub", earlierForm, otherMachine}));
  EXPECT_EQ(Names(Snapshot(dst)), Sorted({"big.bin", "sub", running}));
  EXPECT_EQ(qxtest::ReadFile(dst + "\\big.bin"), big);
  EXPECT_EQ(qxtest::ReadFile(dst + "\\" + running), "in progress");
}

// A copy stopped for good at any step, from its temporary file to its final bits, never leaves
// a file that a later run takes for the user's: the next run removes what is the engine's and
// leaves both sides equal, every file with its source's bytes, time and bits.
TEST(SyncSafety, ACopyStoppedAtAnyStepLeavesNothingThatPassesForTheUsers) {
  const struct {
    const char* name;
    bool olderCopy;  // the copy replaces an older one
    FileOp at;       // where the run is stopped
    size_t listed;   // files the next scan finds in the target
  } cases[] = {
      {"a new copy, before it takes its name", false, FileOp::Rename, 0},
      {"a new copy, named but without its bits", false, FileOp::SetAttributes, 0},
      {"a replacing copy, before the replace", true, FileOp::Replace, 1},
      {"a replacing copy, in place but without its bits", true, FileOp::SetAttributes, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qxtest::TempDir tmp;
    const std::string src = tmp / "src", dst = tmp / "dst";
    Put(src + "\\a.txt", "the user's text", Stamp(2024, 5, 1), FILE_ATTRIBUTE_ARCHIVE);
    if (c.olderCopy)
      Put(dst + "\\a.txt", "older", Stamp(2024, 4, 1), FILE_ATTRIBUTE_ARCHIVE);
    else
      MakeDirs(dst);
    const Tree srcBefore = Snapshot(src);
    KillARunAt(src, dst, c.at);
    EXPECT_EQ(Snapshot(src), srcBefore);

    GSTRU state;
    mirvalt::RescanRoots(state, src, dst);
    // Nothing the stopped copy left is listed as the user's.
    EXPECT_EQ(state.AFILE2.size(), c.listed);
    mirvalt::QuietProgress quiet;
    RunReport rep = mirvalt::RunSync(state, quiet);
    EXPECT_EQ(rep.copied + rep.replaced, 1);
    EXPECT_TRUE(rep.problems.empty());
    EXPECT_EQ(Snapshot(src), srcBefore);
    EXPECT_EQ(Snapshot(dst), srcBefore);
    RunReport again = Sync(src, dst);
    EXPECT_EQ(again.copied + again.replaced, 0);
  }
}

// Files of the user that only look like the engine's temporary files are synchronized like
// any other and never removed.
TEST(SyncSafety, AUsersFileNamedLikeATemporaryFileIsTheUsers) {
  Process dead(false);
  ASSERT_NE(dead.id(), 0u);
  qxtest::TempDir tmp;
  const std::string a = tmp / "A", b = tmp / "B";
  const std::string exact = TempName(dead.id(), 1);
  std::string upper = TempName(dead.id(), 2);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Put(a + "\\~mv1-1.tmp", "one", Stamp(2024, 1, 1));
  Put(a + "\\~MVabc-def.TMP", "two", Stamp(2024, 1, 1));
  // The exact name, but not hidden as the engine makes it.
  Put(a + "\\" + exact, "three", Stamp(2024, 1, 1));
  // Hidden, but not in the letter case the engine writes: hidden files are not synchronized,
  // and this one is not removed either.
  Put(b + "\\" + upper, "four", Stamp(2024, 1, 1), FILE_ATTRIBUTE_HIDDEN);
  const Tree before = Snapshot(a);
  RunReport rep = Sync(a, b);
  EXPECT_EQ(rep.leftoversRemoved, 0);
  EXPECT_EQ(rep.copied, 3);
  EXPECT_EQ(Snapshot(a), before);
  const Tree copied = Snapshot(b);
  EXPECT_EQ(Names(copied), Sorted({exact, upper, "~MVabc-def.TMP", "~mv1-1.tmp"}));
  for (const auto& [name, state] : before) EXPECT_EQ(copied.at(name).bytes, state.bytes) << name;
  EXPECT_EQ(copied.at(upper).bytes, "four");
}

}  // namespace

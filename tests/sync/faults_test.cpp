// Failures during a run: injected file-system faults, files locked by another process, and
// files that change between the scan and the run. No existing file may lose a byte, and no
// partial or temporary file may be left.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <functional>

#include "qx_test.h"
#include "rt/codepage.h"
#include "sync_report.h"
#include "sync_support.h"

using namespace synctest;
using mirvalt::FileOutcome;
using mirvalt::RunReport;
using rt::seams::FileOp;

namespace {

constexpr size_t kMiB = 1 << 20;
const size_t kBigSize = 2 * kMiB + 300;

// A source tree with one large file to copy and one file that is in step on both sides;
// the target holds an older copy of the large file, or none.
struct Pair {
  qxtest::TempDir tmp;
  std::string src = tmp / "src", dst = tmp / "dst";
  Pair(bool olderCopyInTarget) {
    Put(src + "\\big.bin", Bytes(kBigSize, 1), Stamp(2024, 6, 2));
    Put(src + "\\keep.txt", "in step", Stamp(2024, 1, 1));
    Put(dst + "\\keep.txt", "in step", Stamp(2024, 1, 1));
    if (olderCopyInTarget) Put(dst + "\\big.bin", Bytes(1000, 2), Stamp(2024, 6, 1));
  }
};

struct InjectedFault {
  const char* name;
  std::vector<FileOp> ops;
  unsigned long error;
  uint64_t fromOffset;  // reads and writes at or after this position fail
};

TEST(SyncFaults, InjectedFaultsLeaveBothSidesAsTheyWere) {
  const InjectedFault faults[] = {
      {"read fails half way", {FileOp::Read}, ERROR_LOCK_VIOLATION, kMiB},
      {"temporary file cannot be made", {FileOp::Create}, ERROR_ACCESS_DENIED, 0},
      {"write fails", {FileOp::Write}, ERROR_WRITE_FAULT, 0},
      {"disk full", {FileOp::Write}, ERROR_DISK_FULL, 2 * kMiB},
      {"time cannot be set", {FileOp::SetTime}, ERROR_ACCESS_DENIED, 0},
      {"attributes cannot be set", {FileOp::SetAttributes}, ERROR_ACCESS_DENIED, 0},
      {"close reports a failure", {FileOp::Close}, ERROR_NETNAME_DELETED, 0},
      {"cannot be put in place", {FileOp::Rename, FileOp::Replace}, ERROR_ACCESS_DENIED, 0},
  };
  for (const InjectedFault& f : faults) {
    for (bool older : {false, true}) {
      SCOPED_TRACE(std::string(f.name) + (older ? ", older copy in target" : ", no copy yet"));
      Pair p(older);
      Tree srcBefore = Snapshot(p.src), dstBefore = Snapshot(p.dst);
      std::atomic<int> injected{0};
      RunReport rep;
      {
        auto hook = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& c) -> unsigned long {
          bool match = false;
          for (FileOp op : f.ops) match = match || c.op == op;
          if (!match || c.offset < f.fromOffset) return 0;
          ++injected;
          return f.error;
        });
        rep = Sync(p.src, p.dst);
      }
      EXPECT_EQ(injected, 1);
      EXPECT_EQ(Snapshot(p.src), srcBefore);
      EXPECT_EQ(Snapshot(p.dst), dstBefore);
      EXPECT_EQ(rep.failed, 1);
      EXPECT_EQ(rep.copied + rep.replaced, 0);
      ASSERT_EQ(rep.problems.size(), 1u);
      EXPECT_EQ(rep.problems[0].path, "big.bin");
      EXPECT_EQ(rep.problems[0].error, f.error);

      // Without the fault the next run completes the copy.
      RunReport next = Sync(p.src, p.dst);
      EXPECT_EQ(next.copied + next.replaced, 1);
      EXPECT_EQ(Snapshot(p.dst)["big.bin"], srcBefore["big.bin"]);
      EXPECT_EQ(Names(Snapshot(p.dst)), Names(srcBefore));
    }
  }
}

// A child process that holds a file open for reading and writing, with the sharing given
// (none unless told), until it is told to let go.
QX_CHILD(hold) {
  if (argc < 4) return 2;
  const DWORD share = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 0;
  HANDLE f = CreateFileA(argv[2], GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (f == INVALID_HANDLE_VALUE) return 3;
  std::string ev = argv[3];
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, (ev + "r").c_str());
  HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, (ev + "g").c_str());
  if (!ready || !go) return 4;
  SetEvent(ready);
  WaitForSingleObject(go, 60000);
  CloseHandle(f);
  return 0;
}

class Holder {
 public:
  explicit Holder(const std::string& path, DWORD share = 0) {
    std::string ev = "qxsynchold" + std::to_string(GetCurrentProcessId());
    ready_ = CreateEventA(nullptr, TRUE, FALSE, (ev + "r").c_str());
    go_ = CreateEventA(nullptr, TRUE, FALSE, (ev + "g").c_str());
    std::wstring cmd = rt::ToWide(qxtest::ChildCommandLine(
        "hold", "\"" + path + "\" " + ev + " " + std::to_string(share)));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    started_ = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &si, &pi_);
    held_ = started_ && WaitForSingleObject(ready_, 30000) == WAIT_OBJECT_0;
  }
  bool held() const { return held_; }
  int Release() {
    SetEvent(go_);
    DWORD code = 99;
    if (started_) {
      WaitForSingleObject(pi_.hProcess, 30000);
      GetExitCodeProcess(pi_.hProcess, &code);
      CloseHandle(pi_.hProcess);
      CloseHandle(pi_.hThread);
      started_ = false;
    }
    return static_cast<int>(code);
  }
  ~Holder() {
    Release();
    CloseHandle(ready_);
    CloseHandle(go_);
  }

 private:
  HANDLE ready_, go_;
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
  bool held_ = false;
};

// A file that another program holds is not copied this run, with the reason; a later run
// copies it. A source being written (the writer shares reading and writing, as an editor
// that saves in place does) counts as held: a copy of it could hold parts of two versions.
TEST(SyncFaults, FileLockedByAnotherProcess) {
  const DWORD readWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
  struct Case {
    const char* name;
    bool lockTarget;
    DWORD share;
    bool older;
    FileOutcome outcome;
  } cases[] = {
      {"source locked, no copy yet", false, 0, false, FileOutcome::NotOpened},
      {"source locked, older copy in target", false, 0, true, FileOutcome::NotOpened},
      {"older copy in target locked", true, 0, true, FileOutcome::Failed},
      {"source being written, no copy yet", false, readWrite, false, FileOutcome::NotOpened},
      {"source being written, older copy in target", false, readWrite, true,
       FileOutcome::NotOpened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pair p(c.older);
    Tree srcBefore = Snapshot(p.src), dstBefore = Snapshot(p.dst);
    {
      Holder lock(c.lockTarget ? p.dst + "\\big.bin" : p.src + "\\big.bin", c.share);
      ASSERT_TRUE(lock.held());
      RunReport rep = Sync(p.src, p.dst);
      ASSERT_EQ(rep.problems.size(), 1u);
      EXPECT_EQ(rep.problems[0].path, "big.bin");
      EXPECT_EQ(rep.problems[0].outcome, c.outcome);
      EXPECT_EQ(rep.problems[0].error, unsigned(ERROR_SHARING_VIOLATION));
      EXPECT_EQ(rep.copied + rep.replaced, 0);
      // The user is told which file, where, and why.
      EXPECT_EQ(mirvalt::ProblemsText(rep),
                "Не синхронизировано файлов и папок: 1\n\n" +
                    (c.lockTarget ? p.dst : p.src) + "\\big.bin — занят другой программой");
      EXPECT_EQ(lock.Release(), 0);
    }
    EXPECT_EQ(Snapshot(p.src), srcBefore);
    EXPECT_EQ(Snapshot(p.dst), dstBefore);
    RunReport next = Sync(p.src, p.dst);
    EXPECT_EQ(next.copied + next.replaced, 1);
    EXPECT_EQ(Snapshot(p.dst)["big.bin"], srcBefore["big.bin"]);
  }
}

// The lists of a scan are used while the folders change under them.
TEST(SyncFaults, ChangesBetweenScanAndRun) {
  const int64_t old = Stamp(2024, 6, 1), mid = Stamp(2024, 6, 2), late = Stamp(2024, 6, 3);
  struct Case {
    const char* name;
    bool olderCopyInTarget;
    std::function<void(Pair&)> between;
    FileOutcome outcome;
    std::function<void(Pair&, const Tree& srcBefore)> check;
  };
  const Case cases[] = {
      {"source vanished", true,
       [](Pair& p) { DeleteFileW(rt::ToWide(p.src + "\\big.bin").c_str()); },
       FileOutcome::NotOpened,
       [](Pair& p, const Tree&) {
         EXPECT_EQ(qxtest::ReadFile(p.dst + "\\big.bin"), Bytes(1000, 2));
       }},
      {"older target copy vanished", true,
       [](Pair& p) { DeleteFileW(rt::ToWide(p.dst + "\\big.bin").c_str()); }, FileOutcome::Copied,
       [](Pair& p, const Tree& before) {
         EXPECT_EQ(Snapshot(p.dst)["big.bin"], before.at("big.bin"));
       }},
      {"newer target copy appeared", false,
       [late](Pair& p) { Put(p.dst + "\\big.bin", "made meanwhile", late); }, FileOutcome::UpToDate,
       [](Pair& p, const Tree&) {
         EXPECT_EQ(qxtest::ReadFile(p.dst + "\\big.bin"), "made meanwhile");
       }},
      {"older target copy appeared", false,
       [old](Pair& p) { Put(p.dst + "\\big.bin", "made meanwhile", old); }, FileOutcome::Replaced,
       [](Pair& p, const Tree& before) {
         EXPECT_EQ(Snapshot(p.dst)["big.bin"], before.at("big.bin"));
       }},
      {"target copy edited after the scan", true,
       [late](Pair& p) { Put(p.dst + "\\big.bin", "edited meanwhile", late); },
       FileOutcome::UpToDate,
       [](Pair& p, const Tree&) {
         EXPECT_EQ(qxtest::ReadFile(p.dst + "\\big.bin"), "edited meanwhile");
       }},
      {"source folder removed", false, [mid](Pair& p) { qxtest::RemoveTree(p.src + "\\gone"); },
       FileOutcome::NotOpened,
       [](Pair& p, const Tree&) { EXPECT_FALSE(qxtest::Exists(p.dst + "\\gone\\big.bin")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pair p(c.olderCopyInTarget);
    if (std::string(c.name) == "source folder removed") {
      // Only the file in the removed folder is still to be copied.
      qxtest::RemoveTree(p.src + "\\big.bin");
      Put(p.src + "\\gone\\big.bin", Bytes(10, 3), mid);
    }
    Tree srcBefore = Snapshot(p.src);
    GSTRU state;
    mirvalt::RescanRoots(state, p.src, p.dst);
    c.between(p);
    mirvalt::QuietProgress quiet;
    RunReport rep = mirvalt::RunSync(state, quiet);
    bool found = false;
    for (const auto& pr : rep.problems) found = found || pr.outcome == c.outcome;
    if (c.outcome == FileOutcome::Copied) found = rep.copied == 1;
    if (c.outcome == FileOutcome::Replaced) found = rep.replaced == 1;
    if (c.outcome == FileOutcome::UpToDate) found = rep.copied + rep.replaced == 0;
    EXPECT_TRUE(found);
    EXPECT_EQ(rep.failed, 0);
    c.check(p, srcBefore);
    // Nothing is left beside the files themselves.
    for (const auto& [name, s] : Snapshot(p.dst))
      EXPECT_EQ(s.attributes & FILE_ATTRIBUTE_HIDDEN, 0u) << name;
  }
}

// Someone changes the source half way through its copy. A writer is refused while the copy
// runs, so the copy is the one version it began with; a change that sharing cannot keep out (a
// new time alone) gives no copy, and the older copy stays until a later run.
TEST(SyncFaults, SourceChangedWhileItIsRead) {
  enum class Change { Append, Time };
  for (Change change : {Change::Append, Change::Time}) {
    SCOPED_TRACE(change == Change::Append ? "another program appends" : "its time is set");
    Pair p(true);
    Tree srcBefore = Snapshot(p.src), dstBefore = Snapshot(p.dst);
    const std::string source = p.src + "\\big.bin";
    const int64_t later = Stamp(2024, 6, 5);
    std::atomic<bool> tried{false};
    std::atomic<unsigned long> refusal{0};
    RunReport rep;
    {
      auto hook = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& c) -> unsigned long {
        if (c.op != FileOp::Read || c.offset < kMiB || tried) return 0;
        tried = true;
        const DWORD access = change == Change::Append ? FILE_APPEND_DATA : FILE_WRITE_ATTRIBUTES;
        HANDLE h = CreateFileW(rt::ToWide(source).c_str(), access,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
          refusal = GetLastError();
          return 0;
        }
        DWORD put = 0;
        if (change == Change::Append) ::WriteFile(h, "tail", 4, &put, nullptr);
        FILETIME ft{static_cast<DWORD>(later), static_cast<DWORD>(later >> 32)};
        SetFileTime(h, nullptr, nullptr, &ft);
        CloseHandle(h);
        return 0;
      });
      rep = Sync(p.src, p.dst);
    }
    ASSERT_TRUE(tried);
    if (change == Change::Append) {
      EXPECT_EQ(refusal, unsigned(ERROR_SHARING_VIOLATION));
      EXPECT_EQ(rep.replaced, 1);
      EXPECT_EQ(Snapshot(p.src), srcBefore);
      EXPECT_EQ(Snapshot(p.dst)["big.bin"], srcBefore["big.bin"]);
    } else {
      EXPECT_EQ(refusal, 0u);
      EXPECT_EQ(rep.failed, 1);
      EXPECT_EQ(Snapshot(p.dst), dstBefore);
      Sync(p.src, p.dst);
      EXPECT_EQ(Snapshot(p.dst)["big.bin"], Snapshot(p.src)["big.bin"]);
      EXPECT_EQ(LastWrite(p.dst + "\\big.bin"), later);
    }
  }
}

}  // namespace

// The synchronization run on real folders: which copy wins, what the copies carry, folders,
// names that differ in case, nested roots, and the progress calls.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>

#include "qx_test.h"
#include "rt/codepage.h"
#include "sync_fs.h"
#include "sync_index.h"
#include "sync_support.h"

using namespace synctest;
using mirvalt::RunReport;

namespace {

// One side's version of a file. present false means the side has no such file; seed chooses the
// Bytes content, and time and attributes are set on the written file.
struct SideFile {
  bool present = false;
  size_t size = 0;
  unsigned seed = 0;
  int64_t time = 0;
  unsigned long attributes = 0;
};
// Which side's copy both sides should hold after a run.
enum class Wins { Source, Target, Neither };
struct Row {
  std::string name;
  SideFile src, dst;
  Wins wins;
};

// A present file; attributes default to none.
SideFile F(size_t size, unsigned seed, int64_t time, unsigned long attributes = 0) {
  return SideFile{true, size, seed, time, attributes};
}
// A default SideFile, with present false, stands for an absent side.
const SideFile kNone{};

// Each row pairs the two sides of one name with the expected winner. early and late differ only in
// Stamp's seventh argument, within one second, and that row expects no winner. equal.bin has
// different sizes but equal times and expects no winner, so size alone does not decide. A
// zero-byte newer file still wins.
std::vector<Row> DecisionTable() {
  const int64_t day1 = Stamp(2024, 3, 1, 12, 0, 0);
  const int64_t day2 = Stamp(2024, 3, 2, 12, 0, 0);
  const int64_t early = Stamp(2024, 3, 1, 12, 0, 0, 300);
  const int64_t late = Stamp(2024, 3, 1, 12, 0, 0, 700);
  const int64_t next = Stamp(2024, 3, 1, 12, 0, 1);
  return {
      {"only_src.bin", F(600, 1, day1), kNone, Wins::Source},
      {"only_dst.bin", kNone, F(0, 2, day1), Wins::Target},
      {"src_later_date.bin", F(700, 3, day2), F(500, 4, day1), Wins::Source},
      {"src_later_time.bin", F(300, 5, next), F(900, 6, day1), Wins::Source},
      {"equal.bin", F(100, 7, day1), F(120, 8, day1), Wins::Neither},
      {"same_second.bin", F(100, 9, late), F(130, 10, early), Wins::Neither},
      {"dst_later_date.bin", F(400, 11, day1), F(410, 12, day2), Wins::Target},
      {"dst_later_time.bin", F(400, 13, day1), F(0, 14, next), Wins::Target},
      {"readonly.bin", F(50, 15, day1, FILE_ATTRIBUTE_READONLY), kNone, Wins::Source},
      {"Отчёт за март.txt", F(2000, 16, day2), kNone, Wins::Source},
      {"sub\\deeper\\only_dst.bin", kNone, F(256, 17, day1), Wins::Target},
      {"empty_newer.bin", F(0, 18, day2), F(77, 19, day1), Wins::Source},
  };
}

// Nothing is written for an absent side. Names with backslashes rely on Put to make the missing
// parent folders.
void Build(const std::string& root, const std::string& name, const SideFile& f) {
  if (f.present) Put(root + "\\" + name, Bytes(f.size, f.seed), f.time, f.attributes);
}

// Once with copies on worker threads (as a run makes them), once all on the calling thread.
TEST(SyncRun, DecisionTable) {
  // workers 0 keeps every copy on the calling thread, and 1 puts them on a worker thread.
  for (int workers : {0, 1}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    mirvalt::RunOptions options;
    options.workers = workers;
    qxtest::TempDir tmp;
    const std::string src = tmp / "src", dst = tmp / "dst";
    MakeDirs(src);
    MakeDirs(dst);
    auto rows = DecisionTable();
    for (const Row& r : rows) {
      Build(src, r.name, r.src);
      Build(dst, r.name, r.dst);
    }
    // Snapshots taken before the run are the contents each side is expected to end up with.
    Tree srcBefore = Snapshot(src), dstBefore = Snapshot(dst);

    RunReport rep = Sync(src, dst, nullptr, options);
    Tree srcAfter = Snapshot(src), dstAfter = Snapshot(dst);

    int copied = 0, replaced = 0;
    for (const Row& r : rows) {
      SCOPED_TRACE(r.name);
      const SideFile& winner = r.wins == Wins::Source ? r.src : r.dst;
      const SideFile& loser = r.wins == Wins::Source ? r.dst : r.src;
      // A winner whose loser exists counts as replaced, otherwise as copied. For example,
      // only_src.bin is copied and src_later_date.bin is replaced: five rows of each in this
      // table.
      if (r.wins != Wins::Neither) (loser.present ? replaced : copied)++;
      switch (r.wins) {
        case Wins::Source:
          EXPECT_EQ(srcAfter[r.name], srcBefore[r.name]);
          EXPECT_EQ(dstAfter[r.name], srcBefore[r.name]);  // bytes, time and attribute bits
          break;
        case Wins::Target:
          EXPECT_EQ(dstAfter[r.name], dstBefore[r.name]);
          EXPECT_EQ(srcAfter[r.name], dstBefore[r.name]);
          break;
        case Wins::Neither:
          EXPECT_EQ(srcAfter[r.name], srcBefore[r.name]);
          EXPECT_EQ(dstAfter[r.name], dstBefore[r.name]);
          break;
      }
      // For a Neither row the target's file is taken as the winner, and it must exist.
      EXPECT_EQ(winner.present, true);
    }
    EXPECT_EQ(rep.copied, copied);
    EXPECT_EQ(rep.replaced, replaced);
    EXPECT_EQ(rep.failed + rep.notOpened + rep.skipped, 0);
    EXPECT_TRUE(rep.problems.empty());
    // Nothing else appeared: no temporary files, no stray copies.
    std::set<std::string> expected;
    for (const Row& r : rows) {
      expected.insert(r.name);
      // Each prefix up to a backslash is added: "sub\\deeper\\only_dst.bin" adds "sub" and
      // "sub\\deeper", the folders a copy has to make on the other side.
      for (size_t p = r.name.find('\\'); p != std::string::npos; p = r.name.find('\\', p + 1))
        expected.insert(r.name.substr(0, p));
    }
    EXPECT_EQ(Names(srcAfter), std::vector<std::string>(expected.begin(), expected.end()));
    EXPECT_EQ(Names(dstAfter), std::vector<std::string>(expected.begin(), expected.end()));

    // A second run right after the first finds both sides in step.
    RunReport again = Sync(src, dst, nullptr, options);
    EXPECT_EQ(again.copied, 0);
    EXPECT_EQ(again.replaced, 0);
    // In-step sides also mean that no folders are made.
    EXPECT_EQ(again.foldersMade, 0);
    EXPECT_EQ(Snapshot(src), srcAfter);
    EXPECT_EQ(Snapshot(dst), dstAfter);
  }
}

TEST(SyncRun, FolderChainOnlyInSourceIsMadeParentsFirstBeforeAnyFile) {
  qxtest::TempDir tmp;
  const std::string src = tmp / "src", dst = tmp / "dst";
  // Five folders exist only in the source: A, A\\B, C, C\\D and C\\D\\E, and one file lies under
  // A\\B.
  Put(src + "\\A\\B\\f.txt", "x", Stamp(2024, 1, 1));
  MakeDirs(src + "\\C\\D\\E");
  MakeDirs(dst);
  std::vector<std::string> ops;
  // The spy can be called from worker threads, so the list is guarded.
  std::mutex m;
  {
    // The spy answers 0 to every file operation and only records MakeDir and Create calls.
    auto spy = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& c) -> unsigned long {
      std::lock_guard<std::mutex> g(m);
      // Stripping dst and its backslash leaves the folder's path relative to the target root.
      if (c.op == rt::seams::FileOp::MakeDir) ops.push_back("dir " + c.path.substr(dst.size() + 1));
      if (c.op == rt::seams::FileOp::Create) ops.push_back("file");
      return 0;
    });
    RunReport rep = Sync(src, dst);
    EXPECT_EQ(rep.foldersMade, 5);
    EXPECT_EQ(rep.copied, 1);
  }
  // Five folders and one file.
  ASSERT_EQ(ops.size(), 6u);
  EXPECT_EQ(ops.back(), "file");
  // The final entry, the file, is left out. A top folder has no backslash and is skipped. A parent
  // that was never made makes find answer the end, index 6, which fails the check.
  for (size_t i = 0; i + 1 < ops.size(); ++i) {
    // Dropping the "dir " prefix leaves the folder's path.
    const std::string dir = ops[i].substr(4);
    size_t cut = dir.rfind('\\');
    if (cut == std::string::npos) continue;
    auto parent = std::find(ops.begin(), ops.end(), "dir " + dir.substr(0, cut));
    EXPECT_LT(parent - ops.begin(), static_cast<long>(i)) << dir;
  }
  EXPECT_EQ(qxtest::ReadFile(dst + "\\A\\B\\f.txt"), "x");
  EXPECT_TRUE(qxtest::Exists(dst + "\\C\\D\\E"));
}

TEST(SyncRun, HiddenEntriesAreNotListedOrCopied) {
  qxtest::TempDir tmp;
  const std::string src = tmp / "src", dst = tmp / "dst";
  MakeDirs(dst);
  Put(src + "\\seen.txt", "a", Stamp(2024, 1, 1));
  Put(src + "\\hidden.txt", "b", Stamp(2024, 1, 1), FILE_ATTRIBUTE_HIDDEN);
  Put(src + "\\HiddenDir\\inside.txt", "c", Stamp(2024, 1, 1));
  // The folder is hidden after its file is written, so the folder and all it holds are hidden.
  ASSERT_TRUE(SetFileAttributesW(rt::ToWide(src + "\\HiddenDir").c_str(),
                                 FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
  GSTRU state;
  mirvalt::RescanRoots(state, src, dst);
  // Neither the hidden file nor the hidden folder's file is listed.
  EXPECT_EQ(state.AFILE, std::vector<std::string>{src + "\\seen.txt"});
  EXPECT_TRUE(state.AFOLDER.empty());
  mirvalt::QuietProgress quiet;
  mirvalt::RunSync(state, quiet);
  EXPECT_EQ(Names(Snapshot(dst)), std::vector<std::string>{"seen.txt"});
}

std::wstring Exact(const std::string& path) { return L"\\\\?\\" + rt::ToWide(path); }

// Writes a file by its exact name, which the ordinary form of a path would trim.
void PutExact(const std::wstring& path, const std::string& bytes) {
  // CREATE_ALWAYS makes the file or truncates an existing one.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD put = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
  CloseHandle(h);
}

// The names in a folder, by its exact name, sorted.
std::vector<std::string> ListExact(const std::wstring& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW fd;
  // A missing folder gives an empty list.
  HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring n = fd.cFileName;
    // "." and ".." are left out.
    if (n != L"." && n != L"..") names.push_back(rt::FromWideExact(n));
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  std::sort(names.begin(), names.end());
  return names;
}

void RemoveExact(const std::wstring& dir) {
  // Only the files directly inside are deleted before the folder itself is removed.
  for (const std::string& n : ListExact(dir)) DeleteFileW((dir + L"\\" + rt::ToWide(n)).c_str());
  RemoveDirectoryW(dir.c_str());
}

// A root whose name ends in a space or a dot is that folder, not the one whose name lacks it:
// the run reads and writes only the folder picked, whether or not the other one exists.
TEST(SyncRun, ARootIsTheFolderOfItsExactName) {
  const struct {
    const char* name;
    std::string folder;
    bool lookAlike;  // the folder of the name without its last character exists too
  } cases[] = {
      {"a trailing space, beside its look-alike", "SP ", true},
      {"a trailing space alone", "SP ", false},
      {"a trailing dot, beside its look-alike", "SP.", true},
      {"a trailing dot alone", "SP.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qxtest::TempDir tmp;
    // picked is the name with its last character, and other is the look-alike without it.
    const std::string picked = tmp / c.folder, other = tmp / "SP", b = tmp / "B";
    // The folder is made through the exact form, which the ordinary form would trim.
    ASSERT_TRUE(CreateDirectoryW(Exact(picked).c_str(), nullptr));
    PutExact(Exact(picked) + L"\\mine.txt", "mine");
    if (c.lookAlike) Put(other + "\\other.txt", "other", Stamp(2024, 1, 1));
    Put(b + "\\fromB.txt", "from B", Stamp(2024, 1, 1));
    RunReport rep = Sync(picked, b);
    EXPECT_TRUE(rep.problems.empty());
    // mine.txt goes to B and fromB.txt to the picked folder.
    EXPECT_EQ(rep.copied, 2);
    const std::vector<std::string> both{"fromB.txt", "mine.txt"};
    EXPECT_EQ(ListExact(Exact(picked)), both);
    EXPECT_EQ(ListExact(Exact(b)), both);
    EXPECT_EQ(qxtest::ReadFile(b + "\\mine.txt"), "mine");
    if (c.lookAlike) {
      // The look-alike keeps only its own file: the run never read from it or wrote to it.
      EXPECT_EQ(ListExact(Exact(other)), std::vector<std::string>{"other.txt"});
    }
    // The exact-named folder is removed by its exact name before the next case.
    RemoveExact(Exact(picked));
  }
}

// A name that 1251 cannot write is shown as the trees show it, with '?', never as a look-alike
// that names another file: in the lists, on the progress dialog's file line and among a run's
// problems. The copies keep the real names.
TEST(SyncRun, NamesOutside1251AreShownWithoutLookAlikes) {
  qxtest::TempDir tmp;
  const std::string src = tmp / "src", dst = tmp / "dst";
  MakeDirs(dst);
  Put(src + "\\Cafe.txt", "plain", Stamp(2024, 1, 1));
  // é is outside 1251, so this name has no exact 1251 spelling and is written through the exact
  // form.
  const std::wstring accented = rt::ToWide(src) + L"\\Caf\u00e9.txt";
  PutExact(L"\\\\?\\" + accented, "accented");
  // Only the dialog's file-line calls are kept.
  auto text1 = [](const Recorder& r) {
    std::vector<std::string> t;
    for (const std::string& c : r.calls)
      if (c.rfind("Text1 ", 0) == 0) t.push_back(c);
    return t;
  };
  GSTRU state;
  mirvalt::RescanRoots(state, src, dst);
  std::vector<std::string> listed(state.AFILE.begin(), state.AFILE.end());
  std::sort(listed.begin(), listed.end());
  // The scan lists the accented name with '?' beside the plain name, not as "Cafe.txt".
  EXPECT_EQ(listed, (std::vector<std::string>{src + "\\Caf?.txt", src + "\\Cafe.txt"}));
  {
    // Held open for writing by another program: not copied this run, and named as it is.
    HANDLE held = CreateFileW(accented.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Recorder rec;
    RunReport rep = mirvalt::RunSync(state, rec);
    CloseHandle(held);
    ASSERT_EQ(rep.problems.size(), 1u);
    // The one problem names the held file relative to the root, with '?'.
    EXPECT_EQ(rep.problems[0].path, "Caf?.txt");
    // The held file never appears on the file line, and the plain file is not confused with it.
    EXPECT_EQ(text1(rec), std::vector<std::string>{"Text1 " + src + "\\Cafe.txt"});
  }
  // After the handle closes, a fresh scan lets the second run copy the remaining file.
  mirvalt::RescanRoots(state, src, dst);
  Recorder rec;
  RunReport rep = mirvalt::RunSync(state, rec);
  EXPECT_EQ(rep.copied, 1);
  EXPECT_EQ(text1(rec), std::vector<std::string>{"Text1 " + src + "\\Caf?.txt"});
  // The plain file's copy keeps its own content and is not overwritten by the accented one.
  EXPECT_EQ(qxtest::ReadFile(dst + "\\Cafe.txt"), "plain");
  std::vector<std::string> names = ListExact(Exact(dst));
  EXPECT_EQ(names, (std::vector<std::string>{"Caf?.txt", "Cafe.txt"}));
  // Opening by the real wide name shows that the copy carries the real name and its content.
  HANDLE h = CreateFileW((rt::ToWide(dst) + L"\\Caf\u00e9.txt").c_str(), GENERIC_READ, 0,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  char buf[16] = {};
  DWORD got = 0;
  ReadFile(h, buf, sizeof buf, &got, nullptr);
  CloseHandle(h);
  EXPECT_EQ(std::string(buf, got), "accented");
}

TEST(SyncScan, ListsInPreOrderWithTheRootTextsPathForms) {
  qxtest::TempDir tmp;
  const std::string root = tmp / "ROOT", other = tmp / "OTHER";
  Put(root + "\\top.txt", "1", Stamp(2024, 1, 1));
  Put(root + "\\a\\b\\deep.txt", "2", Stamp(2024, 1, 1));
  MakeDirs(root + "\\a\\c");
  MakeDirs(other);
  GSTRU state;
  mirvalt::RescanRoots(state, root, other);
  std::vector<std::string> files(state.AFILE.begin(), state.AFILE.end());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{root + "\\a\\b\\deep.txt", root + "\\top.txt"}));
  // The three folders are a, a\\b and a\\c, and files are compared sorted because their order is
  // not checked.
  ASSERT_EQ(state.AFOLDER.size(), 3u);
  EXPECT_EQ(state.AFOLDER[0], root + "\\a");  // "a" is the only top folder: it comes first
  std::vector<std::string> below(state.AFOLDER.begin() + 1, state.AFOLDER.end());
  std::sort(below.begin(), below.end());
  EXPECT_EQ(below, (std::vector<std::string>{root + "\\a\\b", root + "\\a\\c"}));
  // The root is kept as the text it was given.
  EXPECT_EQ(state.source.root, root);
}

TEST(SyncScan, DriveRootGivesTwoBackslashesAndRelativePathsBelowIt) {
  const std::string drive = qxtest::FixtureDrive();
  // Without a fixture drive the test is skipped.
  if (drive.empty()) GTEST_SKIP() << "no fixture drive";
  // The process id keeps the folder's name apart from other runs on the same drive.
  std::string unique = "syncscan" + std::to_string(GetCurrentProcessId());
  const std::string dir = drive + "\\" + unique;
  Put(dir + "\\f.txt", "q", Stamp(2024, 1, 1));
  qxtest::TempDir tmp;
  MakeDirs(tmp / "src");
  GSTRU state;
  mirvalt::RescanRoots(state, tmp / "src", drive + "\\");
  EXPECT_EQ(state.target.root, drive + "\\");
  // A drive root already ends in a backslash, and the lists join another one to it, giving two
  // backslashes.
  auto hasFolder = std::find(state.AFOLDER2.begin(), state.AFOLDER2.end(), drive + "\\\\" + unique);
  EXPECT_NE(hasFolder, state.AFOLDER2.end());
  auto hasFile =
      std::find(state.AFILE2.begin(), state.AFILE2.end(), drive + "\\\\" + unique + "\\f.txt");
  EXPECT_NE(hasFile, state.AFILE2.end());
  bool rel = false;
  // The side's entries keep paths relative to the root, with no backslash in front.
  for (const SyncEntry& e : state.target.files)
    rel = rel || e.rel == rt::ToWide(unique + "\\f.txt");
  EXPECT_TRUE(rel);
  qxtest::RemoveTree(dir);
}

// Every path of a run is made by one join: roots with the parts below them, folders with names.
TEST(SyncPaths, OneBackslashBetweenTwoPartsAndNoneBesideAnEmptyOne) {
  struct Row {
    const char* what;
    const wchar_t *base, *rel, *joined;
  } rows[] = {
      {"a root and a path below it", L"\\\\?\\C:\\R", L"a\\b.txt", L"\\\\?\\C:\\R\\a\\b.txt"},
      {"a drive root ends in its backslash", L"\\\\?\\C:\\", L"a", L"\\\\?\\C:\\a"},
      {"a relative folder with its backslash", L"a\\b\\", L"n.txt", L"a\\b\\n.txt"},
      {"a name directly below the root", L"", L"n.txt", L"n.txt"},
      {"the root itself", L"\\\\?\\C:\\R", L"", L"\\\\?\\C:\\R"},
      {"a folder and a name", L"a\\b", L"n.txt", L"a\\b\\n.txt"},
  };
  // The rows show that a backslash is added only when both parts are non-empty and the base does
  // not already end in one.
  for (const Row& r : rows)
    EXPECT_EQ(mirvalt::JoinPath(r.base, r.rel), std::wstring(r.joined)) << r.what;
}

// Everything a scan leaves in a state, as text: the four lists and both sides' entries.
std::vector<std::string> ScanText(const GSTRU& s) {
  std::vector<std::string> out;
  // A "--" before each list keeps an entry that moves from one list to another from looking the
  // same.
  for (const auto* list : {&s.AFOLDER, &s.AFILE, &s.AFOLDER2, &s.AFILE2}) {
    out.push_back("--");
    out.insert(out.end(), list->begin(), list->end());
  }
  for (const SyncSide* side : {&s.source, &s.target}) {
    // Each side's root heads its entries, so a wrong root also shows as a difference.
    out.push_back("-- " + side->root);
    for (const auto* entries : {&side->folders, &side->files})
      for (const SyncEntry& e : *entries)
        out.push_back(rt::FromWide(e.rel) + " " + std::to_string(e.size) + " " +
                      std::to_string(e.lastWrite) + " " + std::to_string(e.attributes));
  }
  return out;
}

// A timer rescans one state again and again: each rescan lists exactly what a scan into a new
// state lists, whether the trees grew, shrank or changed their names since the last one.
TEST(SyncScan, ARescanListsWhatAFreshScanLists) {
  qxtest::TempDir tmp;
  const std::string src = tmp / "src", dst = tmp / "dst";
  const int64_t t = Stamp(2024, 3, 1);
  const std::string longName = "a rather long name of a file in the tree, number ";
  const struct Stage {
    const char* name;
    std::function<void()> change;
  } stages[] = {
      {"many files with long names",
       [&] {
         // 400 files spread over d0 to d3, each with its own time t + i.
         for (int i = 0; i < 400; ++i)
           Put(src + "\\d" + std::to_string(i % 4) + "\\" + longName + std::to_string(i), "x",
               t + i);
         Put(dst + "\\only.txt", "y", t);
       }},
      {"most of them gone, a new folder on the other side",
       [&] {
         // Three of the four folders go, which shrinks the lists to about a quarter.
         qxtest::RemoveTree(src + "\\d1");
         qxtest::RemoveTree(src + "\\d2");
         qxtest::RemoveTree(src + "\\d3");
         Put(dst + "\\new\\Отчёт за март.txt", "zz", t);
       }},
      {"other names, shorter and longer",
       [&] {
         qxtest::RemoveTree(src + "\\d0");
         // Fifty short names, from "0" to "49", beside one 200-character name.
         for (int i = 0; i < 50; ++i) Put(src + "\\" + std::to_string(i), "s", t);
         Put(src + "\\e\\" + std::string(200, 'w') + ".txt", "w", t);
       }},
      {"nothing left",
       [&] {
         // Both trees are left empty.
         qxtest::RemoveTree(src);
         qxtest::RemoveTree(dst);
         MakeDirs(src);
         MakeDirs(dst);
       }},
  };
  // kept is reused across the stages, and fresh is new each time.
  GSTRU kept;
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.name);
    stage.change();
    mirvalt::RescanRoots(kept, src, dst);
    GSTRU fresh;
    mirvalt::RescanRoots(fresh, src, dst);
    EXPECT_EQ(ScanText(kept), ScanText(fresh));
    std::set<std::string> listed, there;
    // Stripping the root and its backslash gives names in the form Snapshot uses.
    for (std::string_view f : kept.AFILE) listed.emplace(f.substr(src.size() + 1));
    for (const auto& [name, state] : Snapshot(src))
      if (state.bytes != "<dir>") there.insert(name);
    EXPECT_EQ(listed, there);
  }
}

TEST(SyncRun, NamesThatDifferOnlyInCaseAreTheSameFile) {
  qxtest::TempDir tmp;
  const std::string src = tmp / "src", dst = tmp / "dst";
  Put(src + "\\Report.txt", "new report", Stamp(2024, 5, 2));
  Put(dst + "\\REPORT.TXT", "old", Stamp(2024, 5, 1));
  Put(src + "\\old.TXT", "older", Stamp(2024, 5, 1));
  Put(dst + "\\OLD.txt", "newer", Stamp(2024, 5, 3));
  Put(src + "\\Docs\\a.txt", "doc", Stamp(2024, 5, 1));
  MakeDirs(dst + "\\DOCS");
  Put(src + "\\Документы\\б.txt", "кир", Stamp(2024, 5, 1));
  Put(dst + "\\ДОКУМЕНТЫ\\Б.TXT", "кир старый", Stamp(2024, 4, 1));

  // Each pair is found through its other spelling: a temporary copy is made only for the four
  // files that are written, none for the pair whose other side is newer.
  std::atomic<int> temporaries{0};
  RunReport rep;
  {
    auto spy = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& c) -> unsigned long {
      // Workers may create files in parallel, hence the atomic; the comparison adds 1 for each
      // Create.
      temporaries += c.op == rt::seams::FileOp::Create;
      return 0;
    });
    rep = Sync(src, dst);
  }
  EXPECT_EQ(temporaries, 4);
  // REPORT.TXT, old.TXT and Б.TXT replace their other spellings; a.txt is copied into the existing
  // DOCS, so no folder is made.
  EXPECT_EQ(rep.replaced, 3);
  EXPECT_EQ(rep.copied, 1);
  EXPECT_EQ(rep.foldersMade, 0);
  Tree s = Snapshot(src), d = Snapshot(dst);
  // Each side keeps its own spelling of every name, even where its content was replaced.
  EXPECT_EQ(Names(d), (std::vector<std::string>{"DOCS", "DOCS\\a.txt", "OLD.txt", "REPORT.TXT",
                                                "ДОКУМЕНТЫ", "ДОКУМЕНТЫ\\Б.TXT"}));
  EXPECT_EQ(Names(s), (std::vector<std::string>{"Docs", "Docs\\a.txt", "Report.txt", "old.TXT",
                                                "Документы", "Документы\\б.txt"}));
  EXPECT_EQ(d["REPORT.TXT"].bytes, "new report");
  // The target's newer file was written into the source under the source's own name.
  EXPECT_EQ(s["old.TXT"].bytes, "newer");
  EXPECT_EQ(d["ДОКУМЕНТЫ\\Б.TXT"].bytes, "кир");
}

// The index answers what a linear search for the first equal name answers.
TEST(SyncIndex, FirstMatchLikeALinearSearchWithoutRegardToCase) {
  // The names include case pairs, е beside ё, ß beside SS, a trailing space and the empty name, so
  // several queries have more than one equal name.
  std::vector<std::wstring> names = {L"a.txt",     L"A.TXT",     L"b\\c.txt",  L"B\\C.TXT",
                                     L"Отчёт.doc", L"ОТЧЁТ.DOC", L"отчет.doc", L"straße",
                                     L"STRASSE",   L"x",         L"a.txt ",    L"sub\\Ёлка",
                                     L"SUB\\ёЛКА", L"",          L"z.TXT"};
  mirvalt::NameIndex idx;
  // Each name is added with its position as its value.
  for (size_t i = 0; i < names.size(); ++i) idx.Add(names[i], i);
  std::vector<std::wstring> queries = names;
  for (const wchar_t* q : {L"a.TXT", L"ОтЧёТ.dOc", L"SUB\\ЁЛКА", L"missing", L"z.txt", L"X",
                           L"ОТЧЕТ.DOC", L"Straße", L"b/c.txt"})
    queries.push_back(q);
  for (const std::wstring& q : queries) {
    size_t linear = mirvalt::NameIndex::npos;
    // The loop stops at the first equal name, the answer the index must give.
    for (size_t i = 0; i < names.size() && linear == mirvalt::NameIndex::npos; ++i)
      if (mirvalt::SameName(names[i], q)) linear = i;
    EXPECT_EQ(idx.Find(q), linear) << rt::FromWide(q);
  }
  // Letters of both alphabets fold; distinct letters stay distinct.
  EXPECT_TRUE(mirvalt::SameName(L"ёжик ЯБЛОКО abc", L"ЁЖИК яблоко ABC"));
  EXPECT_FALSE(mirvalt::SameName(L"отчет", L"отчёт"));
  EXPECT_FALSE(mirvalt::SameName(L"a.txt", L"a.txt "));
  // "A.txt" equals both 0 and 1, and the first one is answered.
  EXPECT_EQ(idx.Find(L"A.txt"), 0u);
  // ё folds with Ё, so the first of the pair, 4, is answered.
  EXPECT_EQ(idx.Find(L"ОТЧЁТ.doc"), 4u);
  // е is not ё, so only "отчет.doc", 6, matches.
  EXPECT_EQ(idx.Find(L"отчет.DOC"), 6u);
}

// One root inside the other, under whatever name each was chosen by (another letter case,
// another drive letter for the same place, a share): the inner tree is synchronized once, never
// into itself.
TEST(SyncRun, NestedRootsNeverCopyATreeIntoItself) {
  const std::string drive = qxtest::FixtureDrive(), z = qxtest::FixtureThroughDriveZ(),
                    share = qxtest::FixtureShare();
  // The three fixtures are required here, not skipped.
  ASSERT_FALSE(drive.empty());
  ASSERT_FALSE(z.empty());
  ASSERT_FALSE(share.empty());
  const std::string name = "nested" + std::to_string(GetCurrentProcessId());
  const std::string q = drive + "\\" + name;
  const std::string outer = q + "\\Outer", inner = q + "\\Outer\\Inner";
  struct Case {
    const char* name;
    std::string outerText, innerText;
    bool targetInside;
  };
  // Each case names one root in other letter case, through drive Z: or through the share, while
  // the other root keeps the plain name.
  const Case cases[] = {
      {"target inside source", outer, q + "\\OUTER\\inner", true},
      {"source inside target", outer, q + "\\OUTER\\inner", false},
      {"target inside source, through drive Z:", outer, z + "\\" + name + "\\Outer\\Inner", true},
      {"source inside target, through drive Z:", z + "\\" + name + "\\Outer", inner, false},
      {"target inside source, through the share", outer, share + "\\" + name + "\\Outer\\Inner",
       true},
      {"source inside target, through the share", share + "\\" + name + "\\Outer", inner, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts again from the same trees.
    qxtest::RemoveTree(q);
    Put(outer + "\\x.txt", "outer file", Stamp(2024, 2, 1));
    Put(outer + "\\sub\\y.txt", "outer sub", Stamp(2024, 2, 1));
    Put(inner + "\\z.txt", "inner file", Stamp(2024, 2, 1));
    for (int run = 0; run < 2; ++run) {
      // targetInside chooses which root is the source.
      RunReport rep = c.targetInside ? Sync(c.outerText, c.innerText) : Sync(c.innerText, c.outerText);
      EXPECT_EQ(rep.failed + rep.notOpened, 0);
      if (run == 1) {
        // The second run must find everything in step.
        EXPECT_EQ(rep.copied + rep.replaced + rep.foldersMade, 0) << "second run";
      }
    }
    // The inner tree gains the outer's files but never a copy of itself.
    EXPECT_EQ(Names(Snapshot(inner)),
              (std::vector<std::string>{"sub", "sub\\y.txt", "x.txt", "z.txt"}));
    EXPECT_EQ(Names(Snapshot(outer)),
              (std::vector<std::string>{"Inner", "Inner\\sub", "Inner\\sub\\y.txt", "Inner\\x.txt",
                                        "Inner\\z.txt", "sub", "sub\\y.txt", "x.txt", "z.txt"}));
    EXPECT_EQ(qxtest::ReadFile(outer + "\\z.txt"), "inner file");
  }
  qxtest::RemoveTree(q);
}

// A run works on the lists and roots of its own scan, whichever scan was made last.
TEST(SyncRun, RunUsesTheRootsOfItsOwnScan) {
  qxtest::TempDir tmp;
  Put(tmp / "a\\f.txt", "from a", Stamp(2024, 1, 1));
  MakeDirs(tmp / "b");
  Put(tmp / "c\\g.txt", "from c", Stamp(2024, 1, 1));
  MakeDirs(tmp / "d");
  GSTRU first, second;
  mirvalt::RescanRoots(first, tmp / "a", tmp / "b");
  mirvalt::RescanRoots(second, tmp / "c", tmp / "d");
  mirvalt::QuietProgress quiet;
  // The earlier scan after the later one, then the later one.
  for (const GSTRU* scan : {&first, &second}) mirvalt::RunSync(*scan, quiet);
  EXPECT_EQ(Names(Snapshot(tmp / "b")), std::vector<std::string>{"f.txt"});
  EXPECT_EQ(Names(Snapshot(tmp / "d")), std::vector<std::string>{"g.txt"});
  // The sources keep only their own files.
  EXPECT_EQ(Names(Snapshot(tmp / "a")), std::vector<std::string>{"f.txt"});
  EXPECT_EQ(Names(Snapshot(tmp / "c")), std::vector<std::string>{"g.txt"});
  EXPECT_EQ(qxtest::ReadFile(tmp / "b\\f.txt"), "from a");
  EXPECT_EQ(qxtest::ReadFile(tmp / "d\\g.txt"), "from c");
}

TEST(SyncProgressCalls, ASixHundredByteFileAndAnEmptyOneInTheOrderOfTheRun) {
  qxtest::TempDir tmp;
  const std::string src = tmp / "src", dst = tmp / "dst";
  Put(src + "\\a600.bin", Bytes(600, 1), Stamp(2024, 1, 1));
  Put(dst + "\\z0.bin", "", Stamp(2024, 1, 1));
  Recorder rec;
  Sync(src, dst, &rec);
  // Bar 2 spans the two listed files. Each DOPROGRESS1 line ends with the percentage shown before
  // it: 256 of 600 is cut to 42, and 512 of 600 to 85. The last block is 600 − 512 = 88. The empty
  // z0.bin gets a 0..0 range and no DOPROGRESS1 line.
  std::vector<std::string> expected = {
      "Open", "Bar2Position 0", "Bar2Range 0 2", "Show", "Text3 СИНХРОНИЗИРОВАННО НА",
      "Bar1Position 0", "Bar1Range 0 600", "Text1 " + src + "\\a600.bin",
      "DOPROGRESS1 256 256 600 0", "DOPROGRESS1 256 512 600 42", "DOPROGRESS1 88 600 600 85",
      "DOPROGRESS2 1 2 0",
      // The second pass names the file on the source side, which it writes.
      "Bar1Position 0", "Bar1Range 0 0", "Text1 " + src + "\\z0.bin", "DOPROGRESS2 2 2 50",
      "Close"};
  EXPECT_EQ(rec.calls, expected);
}

TEST(SyncProgressCalls, NoFilesAtAllOpensAndClosesTheDialog) {
  qxtest::TempDir tmp;
  MakeDirs(tmp / "src\\only\\folders");
  MakeDirs(tmp / "dst");
  Recorder rec;
  RunReport rep = Sync(tmp / "src", tmp / "dst", &rec);
  // The two folders are "only" and "only\\folders", which the run makes with no file to report.
  EXPECT_EQ(rep.foldersMade, 2);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Open", "Bar2Position 0", "Bar2Range 0 0", "Show",
                                                 "Text3 СИНХРОНИЗИРОВАННО НА", "Close"}));
}

TEST(SyncProgressCalls, Bar2AdvancesOncePerEntryOfBothLists) {
  qxtest::TempDir tmp;
  const std::string src = tmp / "src", dst = tmp / "dst";
  const int64_t t = Stamp(2024, 1, 1);
  for (int i = 0; i < 7; ++i) Put(src + "\\s" + std::to_string(i), "s", t);
  for (int i = 0; i < 5; ++i) Put(dst + "\\d" + std::to_string(i), "d", t);
  for (int i = 0; i < 3; ++i) {  // on both sides and equal: nothing to copy, still counted
    Put(src + "\\both" + std::to_string(i), "b", t);
    Put(dst + "\\both" + std::to_string(i), "b", t);
  }
  Recorder rec;
  Sync(src, dst, &rec);
  // The source lists 7 + 3 files and the target 5 + 3, 18 entries in all, with each equal pair
  // counted once on each side.
  ASSERT_EQ(rec.overall.size(), 18u);
  int last = 0;
  for (size_t i = 0; i < rec.overall.size(); ++i) {
    EXPECT_EQ(rec.overall[i].done, static_cast<int64_t>(i + 1));
    EXPECT_EQ(rec.overall[i].total, 18);
    // Each call carries the percentage the call before it answered, starting from 0.
    EXPECT_EQ(rec.overall[i].last, last);
    last = rec.overall[i].answer;
  }
  EXPECT_EQ(last, 100);
}

// Small files are copied ahead on worker threads, large ones in turn on the run's own thread;
// the dialog still hears of every file once, whole, and in the order of the list.
TEST(SyncProgressCalls, CopiesMadeAheadAreReportedInListOrder) {
  qxtest::TempDir tmp;
  const std::string src = tmp / "src", dst = tmp / "dst";
  const int64_t t = Stamp(2024, 3, 1);
  for (int i = 0; i < 1100; ++i)
    Put(src + "\\d" + std::to_string(i % 3) + "\\f" + std::to_string(i) + ".bin",
        Bytes(static_cast<size_t>(i * 37 % 5000), i), t);
  // One file of four mebibytes and five bytes is copied on the run's own thread.
  Put(src + "\\d1\\big.bin", Bytes((4 << 20) + 5, 9), t);
  MakeDirs(dst);
  GSTRU scan;
  mirvalt::RescanRoots(scan, src, dst);
  ASSERT_EQ(scan.source.files.size(), 1101u);

  for (int workers : {2, 8}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    // Each worker count copies into an empty target of its own.
    qxtest::TempDir out;
    MakeDirs(out / "dst");
    mirvalt::RunOptions options;
    options.workers = workers;
    Recorder rec;
    RunReport rep = Sync(src, out / "dst", &rec, options);
    EXPECT_EQ(rep.copied, 1101);
    EXPECT_EQ(rep.failed + rep.notOpened + rep.skipped, 0);

    std::vector<std::string> named;
    for (const std::string& c : rec.calls)
      if (c.rfind("Text1 ", 0) == 0) named.push_back(c.substr(6));
    ASSERT_EQ(named.size(), scan.source.files.size());
    ASSERT_EQ(rec.files.size(), scan.source.files.size());
    for (size_t i = 0; i < named.size(); ++i) {
      const SyncEntry& e = scan.source.files[i];
      // The file line names the files in the order of the scan's source list.
      ASSERT_EQ(named[i], src + "\\" + rt::FromWide(e.rel)) << "at " << i;
      int64_t bar = 0;
      for (const Recorder::Step& step : rec.files[i]) bar += step.advance;
      // The advances for one file add up to its whole size.
      EXPECT_EQ(bar, static_cast<int64_t>(e.size)) << named[i];
    }
    EXPECT_EQ(Snapshot(out / "dst"), Snapshot(src));
  }
}

// With large blocks, bar 1 and text 2 still show what a copy in 256-byte blocks shows: bar 1
// ends exactly at the size, and the percentages change at the same bytes to the same values.
TEST(SyncProgressCalls, LargeBlocksShowTheSamePercentagesAs256ByteBlocks) {
  const int64_t sizes[] = {1,
                           255,
                           256,
                           257,
                           600,
                           25600,
                           70001,
                           1 << 20,
                           (1 << 20) + 1,
                           3 * (1 << 20) + 300,
                           5 * (1 << 20) + 77};
  for (int64_t size : sizes) {
    SCOPED_TRACE("size " + std::to_string(size));
    qxtest::TempDir tmp;
    Put(tmp / "src\\f.bin", Bytes(static_cast<size_t>(size), 3), Stamp(2024, 1, 1));
    MakeDirs(tmp / "dst");
    Recorder rec;
    Sync(tmp / "src", tmp / "dst", &rec);
    ASSERT_EQ(rec.files.size(), 1u);

    struct Shown {
      int64_t done;
      int percent;
      bool operator==(const Shown& o) const { return done == o.done && percent == o.percent; }
    };
    std::vector<Shown> want, got;
    int last = 0;
    // The wanted values simulate a copy in 256-byte blocks and record each change of percentage:
    // for 600 bytes, 42 at 256, 85 at 512 and 100 at 600.
    for (int64_t done = 0; done < size;) {
      done += std::min<int64_t>(256, size - done);
      int p = mirvalt::WholePercent(done, size);
      if (p != last) want.push_back({done, p});
      last = p;
    }
    int64_t bar = 0;
    last = 0;
    for (const Recorder::Step& s : rec.files[0]) {
      EXPECT_EQ(s.total, size);
      EXPECT_EQ(s.last, last);
      bar += s.advance;
      // Each step's done is the running sum of the advances so far.
      EXPECT_EQ(bar, s.done);
      if (s.answer != last) got.push_back({s.done, s.answer});
      last = s.answer;
    }
    EXPECT_EQ(bar, size);
    // The recorded changes must happen at the same byte counts, with the same values.
    EXPECT_TRUE(want == got);
    EXPECT_EQ(qxtest::ReadFile(tmp / "dst\\f.bin"), Bytes(static_cast<size_t>(size), 3));
  }
}

TEST(SyncProgressCalls, WholePercentIsCutNotRoundedAndShownWithAPercentSign) {
  struct Case {
    int64_t done, total;
    int percent;
    const char* text;
  } cases[] = {
      {1, 3, 33, "33 %"},       {2, 3, 66, "66 %"},
      {29, 100, 29, "29 %"},    {0, 5, 0, "0 %"},
      {600, 600, 100, "100 %"}, {599, 600, 99, "99 %"},
      {5, 0, 0, "0 %"},         {int64_t(1) << 40, int64_t(3) << 40, 33, "33 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + " of " + std::to_string(c.total));
    EXPECT_EQ(mirvalt::WholePercent(c.done, c.total), c.percent);
    EXPECT_EQ(mirvalt::PercentText(c.percent), c.text);
  }
}

}  // namespace

// Runs one synchronization of two folders given on the command line (for the Linux-side
// tests, which build trees that the Windows side cannot make, such as symbolic links).
QX_CHILD(sync) {
  // Fewer than four arguments end with code 2; argv[2] is the source and argv[3] the target.
  if (argc < 4) return 2;
  RunReport r = Sync(argv[2], argv[3]);
  // The counts are printed on one line.
  std::printf("copied=%d replaced=%d failed=%d notopened=%d skipped=%d folders=%d\n", r.copied,
              r.replaced, r.failed, r.notOpened, r.skipped, r.foldersMade);
  return 0;
}

// The re-layout command on real files: the document is replaced only by a complete result that
// reached the disk, only while it is the file that was read, and survives every failure byte
// for byte, with no work file left and the reason shown; work files of killed re-layouts go;
// the page file; ReWriteS and ReWriteF never touch a file that is there.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "qx_test.h"
#include "quarnex/razmer.h"
#include "quarnex/sheets.h"
#include "rt/codepage.h"
#include "rt/files.h"
#include "rt/temp_files.h"
#include "viewer/docview/line_index.h"
#include "viewer/docview/view_model.h"
#include "viewer/relayout/document_replace.h"
#include "viewer/relayout/indexed_lines.h"
#include "viewer/relayout/new_file.h"

namespace {

using qx::viewer::DocumentLines;
using qx::viewer::ViewModel;
using rt::seams::FileOp;
using rt::seams::FileOpCall;
using Files = std::map<std::string, std::string>;

Files Snapshot(const std::string& dir) {
  Files f;
  for (const rt::FileEntry& e : rt::Directory(dir + "\\*.*", rt::FC_HIDDEN | rt::FC_SYSTEM))
    f[e.name] = qxtest::ReadFile(dir + "\\" + e.name);
  return f;
}
Files Snapshot(const qxtest::TempDir& dir) { return Snapshot(dir.Path()); }

// The names of the re-layout's work files in a folder.
std::vector<std::string> WorkFiles(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Snapshot(dir))
    if (name.rfind("~rz", 0) == 0) names.push_back(name);
  return names;
}

const std::string kChanged =
    "Документ изменён другой программой, пока был открыт; переразметка отменена.";

const char* kReport =
    "\r\n"
    "Ведомость\r\n"
    "  Шапка 1\r\n"
    "  ------\r\n"
    "a\r\n"
    "b\r\n"
    "  Шапка 1\r\n"
    "  ------\r\n"
    "c\r\n";

// A viewer over a document of the folder, its header block on lines 3 and 4.
struct Viewer {
  Viewer(const qxtest::TempDir& dir, const std::string& name) : Viewer(dir.Path(), name) {}
  Viewer(const std::string& dir, const std::string& name) {
    link.cDocDir = dir + "\\";
    link.cDocFile = name;
    link.lines = &lines;
    link.view = &view;
    link.Refresh = [this] { ++refreshes; };
    lines.PodMas(name, link.cDocDir);
    view.Indexed(lines.LenFile(), lines.Longest());
    view.nBL = 3;
    view.kBL = 4;
    view.Nzap = 2;
    view.nRow = 3;
  }
  // The dialog answered with `rows` rows per sheet.
  void Run(int rows = 4, int answer = 1) {
    RazMer::Command(link, [this, rows, answer](ViewerLink& v) {
      ++asked;
      v.ROWLIST = rows;
      v.ROWDOC = rows;
      return answer;
    });
  }
  DocumentLines lines;
  ViewModel view;
  ViewerLink link;
  int refreshes = 0;
  int asked = 0;
};

TEST(RazMerCommand, ReplacesTheDocumentAndShowsItFromTheTop) {
  for (const char* name : {"REPORT.TXT", "REPORT.DOC", "отчёт"}) {
    qxtest::TempDir dir;
    ASSERT_TRUE(qxtest::WriteFile(dir / name, kReport));
    qxtest::RecordedBoxes boxes;
    Viewer v(dir, name);
    std::vector<FileOpCall> ops;
    {
      auto record = rt::seams::FileFaultSeam().Install([&](const FileOpCall& call) -> unsigned long {
        ops.push_back(call);
        return 0;
      });
      v.Run();
    }
    EXPECT_TRUE(boxes.Texts().empty()) << name;
    // The work file's data reach the disk before it is closed and takes the document's name.
    auto at = [&](FileOp op, const std::string& path) {
      for (size_t i = 0; i < ops.size(); ++i)
        if (ops[i].op == op && (path.empty() || ops[i].path == path)) return static_cast<int>(i);
      return -1;
    };
    const int flush = at(FileOp::Flush, "");
    ASSERT_GE(flush, 0) << name;
    const std::string work = ops[flush].path;
    EXPECT_NE(work.find("\\~rz"), std::string::npos) << work;
    EXPECT_LT(flush, at(FileOp::Close, work)) << name;
    EXPECT_LT(at(FileOp::Close, work), at(FileOp::Replace, dir / name)) << name;
    EXPECT_EQ(qxtest::ReadFile(dir / name),
              "Ведомость\r\n  Шапка 1\r\n  ------\r\na\r\n"
              "  Шапка 1\r\n  ------\r\nb\r\nc\r\n")
        << name;
    EXPECT_EQ(Snapshot(dir).size(), 1u) << name;
    // The view shows the new document, indexed anew, from its first line.
    EXPECT_EQ(v.lines.LenFile(), 8);
    EXPECT_EQ(v.lines.ReadStr(7), "b");
    EXPECT_EQ(v.view.LenFile, 8);
    EXPECT_EQ(v.view.Nzap, 1);
    EXPECT_EQ(v.view.nRow, 1);
    EXPECT_EQ(v.view.nBL, 0);
    EXPECT_EQ(v.view.kBL, 0);
    EXPECT_EQ(v.link.TOPTITL, 3);
    EXPECT_EQ(v.link.BOTTITL, 4);
    EXPECT_EQ(v.refreshes, 1);
  }
}

// Every way the re-layout can fail leaves the document and every other file as they were,
// no work file, and a message.
TEST(RazMerCommand, FailuresKeepTheDocument) {
  struct Case {
    const char* name;
    std::string document = "REPORT.TXT";
    std::string content = kReport;
    int top = 3, bottom = 4;  // the marked block (0: none)
    int storedTop = 0, storedBottom = 0;
    FileOp fault = FileOp::List;  // List: no fault
    unsigned long error = 0;
    std::string message;
    bool asks = true;
  };
  const std::string noHeader = "Не помечена шапка документа!!";
  std::vector<Case> cases;
  cases.push_back({"no header pair", "REPORT.TXT", kReport, 0, 0, 0, 0, FileOp::List, 0, noHeader,
                   false});
  cases.push_back({"stored pair upside down", "REPORT.TXT", kReport, 0, 0, 4, 3, FileOp::List, 0,
                   noHeader, false});
  cases.push_back({"stored pair beyond the document", "REPORT.TXT", kReport, 0, 0, 9, 12,
                   FileOp::List, 0, noHeader, false});
  cases.push_back({"no body line after the header", "REPORT.TXT",
                   "x\r\n  Шапка 1\r\n  ------\r\n", 2, 3, 0, 0, FileOp::List, 0,
                   "Нет строк документа после шапки: документ не изменён!"});
  cases.push_back({"folder not writable", "REPORT.TXT", kReport, 3, 4, 0, 0, FileOp::Create,
                   ERROR_ACCESS_DENIED,
                   "Не удалось создать файл в папке документа: документ не изменён!"});
  cases.push_back({"disk full", "REPORT.TXT", kReport, 3, 4, 0, 0, FileOp::Write,
                   ERROR_DISK_FULL, "Ошибка записи на диск: документ не изменён!"});
  cases.push_back({"document cannot be read", "REPORT.TXT", kReport, 3, 4, 0, 0, FileOp::Read,
                   ERROR_READ_FAULT, "Ошибка чтения документа: документ не изменён!"});
  cases.push_back({"work file not flushed to the disk", "REPORT.TXT", kReport, 3, 4, 0, 0,
                   FileOp::Flush, ERROR_DISK_FULL, "Ошибка записи на диск: документ не изменён!"});
  cases.push_back({"replace refused", "REPORT.TXT", kReport, 3, 4, 0, 0, FileOp::Replace,
                   ERROR_SHARING_VIOLATION,
                   "Не удалось заменить документ: документ не изменён!"});
  cases.push_back({"document named like the old work file, disk full", "REPORT.DOC", kReport, 3,
                   4, 0, 0, FileOp::Write, ERROR_DISK_FULL,
                   "Ошибка записи на диск: документ не изменён!"});
  for (const Case& c : cases) {
    qxtest::TempDir dir;
    ASSERT_TRUE(qxtest::WriteFile(dir / c.document, c.content));
    // A file named as the work file once was: never touched.
    if (c.document != "REPORT.DOC") {
      ASSERT_TRUE(qxtest::WriteFile(dir / "REPORT.DOC", "other"));
    }
    const Files before = Snapshot(dir);
    qxtest::RecordedBoxes boxes;
    Viewer v(dir, c.document);
    v.view.nBL = c.top;
    v.view.kBL = c.bottom;
    v.link.TOPTITL = c.storedTop;
    v.link.BOTTITL = c.storedBottom;
    {
      auto faults = rt::seams::FileFaultSeam().Install([&](const FileOpCall& call) -> unsigned long {
        return call.op == c.fault ? c.error : 0;
      });
      v.Run();
    }
    EXPECT_EQ(Snapshot(dir), before) << c.name;
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message}) << c.name;
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].caption, "Внимание") << c.name;
    EXPECT_EQ(v.asked, c.asks ? 1 : 0) << c.name;
    // The view still shows the old document where it stood.
    std::vector<std::string> shown;
    for (int64_t n = 1; n <= v.lines.LenFile(); ++n) shown.push_back(v.lines.ReadStr(n) + "\r\n");
    std::string all;
    for (const std::string& l : shown) all += l;
    EXPECT_EQ(all, c.content) << c.name;
    EXPECT_EQ(v.view.Nzap, 2) << c.name;
  }
}

// Another program changes the document: how (append, replace, delete), the folder, the name.
// A Windows program can neither delete nor rename over a file that the viewer holds, but it
// can move its folder away and put another folder in its place.
// The same bytes moved 3 places to the front: every line end moves, the size stays.
std::string Rotated(std::string bytes) {
  std::rotate(bytes.begin(), bytes.begin() + 3, bytes.end());
  return bytes;
}
// Latin letters in upper case: the same line ends, other text.
std::string Upper(std::string bytes) {
  for (char& c : bytes)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return bytes;
}

// A rewrite of the same size in place by another program, which then puts the last-write time
// back as `touch -r` does.
bool RewriteInPlace(const std::string& path, const std::string& how) {
  const std::string old = qxtest::ReadFile(path);
  const std::string now = how == "rotate" ? Rotated(old) : Upper(old);
  HANDLE h = CreateFileW(rt::ToWide(path).c_str(), GENERIC_WRITE | FILE_WRITE_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  FILETIME written{};
  DWORD put = 0;
  const bool ok = GetFileTime(h, nullptr, nullptr, &written) &&
                  ::WriteFile(h, now.data(), static_cast<DWORD>(now.size()), &put, nullptr) &&
                  put == now.size() && SetFileTime(h, nullptr, nullptr, &written);
  CloseHandle(h);
  return ok;
}

QX_CHILD(rz_change) {
  if (argc < 5) return 2;
  const std::string how = argv[2], folder = argv[3], path = folder + "\\" + argv[4];
  if (how == "append") {
    HANDLE h = CreateFileW(rt::ToWide(path).c_str(), FILE_APPEND_DATA,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    DWORD put = 0;
    const bool ok = h != INVALID_HANDLE_VALUE && WriteFile(h, "d\r\n", 3, &put, nullptr) && put == 3;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return ok ? 0 : 3;
  }
  if (how == "rotate" || how == "upper") return RewriteInPlace(path, how) ? 0 : 7;
  if (!MoveFileExW(rt::ToWide(folder).c_str(), rt::ToWide(folder + ".old").c_str(), 0) ||
      !CreateDirectoryW(rt::ToWide(folder).c_str(), nullptr))
    return 4;
  if (how == "replace") return qxtest::WriteFile(path, "new\r\n") ? 0 : 5;
  return how == "delete" ? 0 : 6;
}

// A report of about 300 bytes: an empty line and a preamble, a two-line header on lines 3 and 4
// repeated once, body lines.
std::string ShortReport() {
  std::string doc = "\r\nВедомость за месяц\r\n";
  for (int page = 0; page < 2; ++page) {
    doc += "  Шапка 1\r\n  ------\r\n";
    for (int i = 0; i < 7; ++i)
      doc += "line " + std::to_string(page * 7 + i) + std::string(static_cast<size_t>(i + 3), 'x') +
             "\r\n";
  }
  return doc;
}

// Only the file that was indexed and read is replaced: an append, before the re-layout or while
// it reads, another file put in its place, its removal, and a rewrite in place of the same size
// whose last-write time was put back (other line lengths, or the same line ends and other
// text) are all told, and nothing replaces or brings back anything (nor lines cut at the old
// line ends).
TEST(RazMerCommand, ADocumentChangedByAnotherProgramIsNeverReplaced) {
  struct Case {
    const char* how;
    bool whileReading;
    bool remains;       // a document bears the name afterwards
    std::string after;  // what it holds
    std::string before = kReport;
  };
  const std::string report = ShortReport();
  const std::vector<Case> cases = {
      {"append", false, true, std::string(kReport) + "d\r\n"},
      {"append", true, true, std::string(kReport) + "d\r\n"},
      {"replace", false, true, "new\r\n"},
      {"delete", false, false, ""},
      {"rotate", false, true, Rotated(report), report},
      {"rotate", true, true, Rotated(report), report},
      {"upper", false, true, Upper(report), report},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.how) + (c.whileReading ? " while reading" : "");
    const bool moved = c.how == std::string("replace") || c.how == std::string("delete");
    qxtest::TempDir tmp;
    const std::string folder = tmp / "D", doc = folder + "\\REPORT.TXT";
    ASSERT_TRUE(CreateDirectoryW(rt::ToWide(folder).c_str(), nullptr));
    ASSERT_TRUE(qxtest::WriteFile(doc, c.before));
    const std::string args = std::string(c.how) + " \"" + folder + "\" REPORT.TXT";
    qxtest::RecordedBoxes boxes;
    {
      Viewer v(folder, "REPORT.TXT");
      const int64_t lines = v.lines.LenFile();
      const std::string fifth = v.lines.ReadStr(5);
      int changed = -1;
      if (c.whileReading) {
        auto faults = rt::seams::FileFaultSeam().Install([&](const FileOpCall& call) -> unsigned long {
          if (call.op == FileOp::Read && call.path == doc && changed < 0)
            changed = qxtest::RunChild("rz_change", args);
          return 0;
        });
        v.Run();
      } else {
        changed = qxtest::RunChild("rz_change", args);
        v.Run();
      }
      EXPECT_EQ(changed, 0) << name;
      EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kChanged}) << name;
      for (const auto& box : boxes.calls) EXPECT_EQ(box.caption, "Внимание") << name;
      // The view stays on what it showed (a rewrite in place shows through its old lines).
      EXPECT_EQ(v.view.Nzap, 2) << name;
      EXPECT_EQ(v.lines.LenFile(), lines) << name;
      if (c.after.size() != c.before.size()) {
        EXPECT_EQ(v.lines.ReadStr(5), fifth) << name;
      }
    }
    bool there = false;
    const std::string now = qxtest::ReadFile(doc, &there);
    EXPECT_EQ(there, c.remains) << name;
    EXPECT_EQ(now, c.after) << name;
    EXPECT_TRUE(WorkFiles(folder).empty()) << name;
    if (moved) {
      EXPECT_EQ(qxtest::ReadFile(folder + ".old\\REPORT.TXT"), c.before) << name;
      EXPECT_TRUE(WorkFiles(folder + ".old").empty()) << name;
    }
  }
}

// A line end inside an indexed line is a rewrite: the re-layout's reads fail as a change, which
// cancels the re-layout even where the stamp cannot tell (a file system without change times);
// the view, the search and the text printing go on reading it as a blank.
TEST(IndexedLines, ALineEndInsideALineIsAChangeForTheReLayoutOnly) {
  qxtest::TempDir dir;
  const std::string report = ShortReport(), doc = dir / "REPORT.TXT";
  ASSERT_TRUE(qxtest::WriteFile(doc, report));
  DocumentLines lines;
  ASSERT_TRUE(lines.PodMas("REPORT.TXT", dir.Path() + "\\"));
  ASSERT_TRUE(RewriteInPlace(doc, "rotate"));
  {
    qx::viewer::IndexedLines view(lines);
    std::string line, scratch;
    std::string_view seen;
    for (int64_t n = 1; n <= lines.LenFile(); ++n) {
      EXPECT_TRUE(view.Read(n, line) && line == lines.ReadStr(n)) << n;
      EXPECT_TRUE(view.View(n, seen, scratch) && seen == lines.ReadStr(n)) << n;
    }
    EXPECT_FALSE(view.Changed());
  }
  // Line 2's own line end moved 3 bytes to the front, into it.
  for (bool viewed : {false, true}) {
    qx::viewer::IndexedLines in(lines, qx::viewer::LineEndInLine::Changed);
    std::string line, scratch;
    std::string_view seen;
    EXPECT_FALSE(viewed ? in.View(2, seen, scratch) : in.Read(2, line)) << viewed;
    EXPECT_TRUE(in.Changed()) << viewed;
  }
  // The stamp taken now, as if the file system kept no change time: the reads alone cancel.
  const std::string rewritten = qxtest::ReadFile(doc);
  HANDLE h = CreateFileW(rt::ToWide(doc).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  qx::viewer::FileStamp now;
  ASSERT_TRUE(qx::viewer::StampOf(h, now));
  CloseHandle(h);
  qx::viewer::SheetLayout layout;
  layout.top = 3;
  layout.bottom = 4;
  layout.rows = 5;
  qx::viewer::IndexedLines in(lines, qx::viewer::LineEndInLine::Changed);
  const qx::viewer::RelayoutRun run =
      qx::viewer::RelayoutDocument(in, doc, now, layout, [&] { lines.CloseFile(); });
  EXPECT_EQ(run.outcome, qx::viewer::RelayoutOutcome::Changed);
  EXPECT_EQ(qx::viewer::RelayoutMessage(run.outcome), kChanged);
  EXPECT_EQ(qxtest::ReadFile(doc), rewritten);
  EXPECT_TRUE(WorkFiles(dir.Path()).empty());
}

// A re-layout in progress: it makes its work file and writes into it until it is told to end
// (then its work file goes) or it is killed (then the file stays).
QX_CHILD(rz_work) {
  if (argc < 5) return 2;
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
  HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, argv[4]);
  if (!ready || !go) return 3;
  qx::viewer::NewFile work;
  if (work.CreateIn(argv[2]) != 0 || !work.Write("partial")) return 4;
  SetEvent(ready);
  WaitForSingleObject(go, 60000);
  return 0;
}

class Relayouter {
 public:
  explicit Relayouter(const std::string& folder) {
    static int n = 0;
    const std::string base = "qxrzwork" + std::to_string(GetCurrentProcessId()) + "_" +
                             std::to_string(++n);
    ready_ = CreateEventA(nullptr, TRUE, FALSE, (base + "r").c_str());
    go_ = CreateEventA(nullptr, TRUE, FALSE, (base + "g").c_str());
    std::wstring cmd = rt::ToWide(
        qxtest::ChildCommandLine("rz_work", "\"" + folder + "\" " + base + "r " + base + "g"));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                       &pi_)) {
      CloseHandle(pi_.hThread);
      HANDLE both[2] = {ready_, pi_.hProcess};
      started_ = WaitForMultipleObjects(2, both, FALSE, 60000) == WAIT_OBJECT_0;
    }
  }
  // Killed while it writes. Its id is not given to another process while the handle is open.
  void Kill() {
    TerminateProcess(pi_.hProcess, 1);
    WaitForSingleObject(pi_.hProcess, 60000);
  }
  ~Relayouter() {
    SetEvent(go_);
    if (pi_.hProcess) {
      WaitForSingleObject(pi_.hProcess, 60000);
      CloseHandle(pi_.hProcess);
    }
    CloseHandle(ready_);
    CloseHandle(go_);
  }
  bool started() const { return started_; }
  uint32_t id() const { return pi_.dwProcessId; }

 private:
  HANDLE ready_, go_;
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

std::string WorkFileName(uint32_t process, uint32_t n) {
  return rt::FromWide(rt::TempFileName(rt::TempKind::Relayout, process, n));
}

bool PutHidden(const std::string& path, const std::string& bytes) {
  return qxtest::WriteFile(path, bytes) &&
         SetFileAttributesW(rt::ToWide(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
}

const char* kRelaid =
    "Ведомость\r\n  Шапка 1\r\n  ------\r\na\r\n"
    "  Шапка 1\r\n  ------\r\nb\r\nc\r\n";

// A re-layout first removes the work files that killed re-layouts of this machine left in the
// document's folder: not a running one's, not another machine's, not one only named alike.
TEST(RazMerCommand, WorkFilesOfKilledReLayoutsAreRemoved) {
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "REPORT.TXT", kReport));
  Relayouter killed(dir.Path()), running(dir.Path());
  ASSERT_TRUE(killed.started());
  ASSERT_TRUE(running.started());
  killed.Kill();
  const std::vector<std::string> left = WorkFiles(dir.Path());
  ASSERT_EQ(left.size(), 2u);
  std::string mine = WorkFileName(running.id(), 0);
  mine.resize(mine.size() - 5);  // without "0.tmp"
  std::string runningFile;
  for (const std::string& f : left) {
    EXPECT_TRUE(GetFileAttributesW(rt::ToWide(dir / f).c_str()) & FILE_ATTRIBUTE_HIDDEN) << f;
    if (f.rfind(mine, 0) == 0) runningFile = f;
  }
  ASSERT_FALSE(runningFile.empty());
  // Another one of the killed process, hidden as the re-layout makes them; and hidden files
  // that only differ from one.
  const std::string stale = WorkFileName(killed.id(), 1);
  const std::string otherMachine = qxtest::OnOtherMachine(WorkFileName(killed.id(), 2));
  const std::vector<std::string> kept = {otherMachine, WorkFileName(killed.id(), 3) + ".bak",
                                         "~RZ" + WorkFileName(killed.id(), 4).substr(3)};
  ASSERT_TRUE(PutHidden(dir / stale, "stale"));
  for (const std::string& f : kept) ASSERT_TRUE(PutHidden(dir / f, "kept"));
  const std::string folderLike = WorkFileName(killed.id(), 6);
  ASSERT_TRUE(CreateDirectoryW(rt::ToWide(dir / folderLike).c_str(), nullptr));
  SetFileAttributesW(rt::ToWide(dir / folderLike).c_str(), FILE_ATTRIBUTE_HIDDEN);
  {
    qxtest::RecordedBoxes boxes;
    Viewer v(dir, "REPORT.TXT");
    v.Run();
    EXPECT_TRUE(boxes.Texts().empty());
  }
  const Files after = Snapshot(dir);
  for (const std::string& f : left)
    EXPECT_EQ(after.count(f), f == runningFile ? 1u : 0u) << f;
  EXPECT_EQ(after.count(stale), 0u);
  for (const std::string& f : kept) EXPECT_EQ(after.count(f), 1u) << f;
  EXPECT_TRUE(qxtest::Exists(dir / folderLike));
  EXPECT_EQ(after.at("REPORT.TXT"), kRelaid);
  // The hidden bit marks the work file only: the re-laid document does not keep it.
  EXPECT_FALSE(GetFileAttributesW(rt::ToWide(dir / "REPORT.TXT").c_str()) &
               FILE_ATTRIBUTE_HIDDEN);
}

// Files beside the document that are named like work files but are not hidden as the
// re-layout makes them are the user's, whatever process their name gives; so are those of the
// earlier form of the name, which said neither machine nor kind of file.
TEST(RazMerCommand, AUsersFileNamedLikeAWorkFileStays) {
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "REPORT.TXT", kReport));
  Relayouter killed(dir.Path());
  ASSERT_TRUE(killed.started());
  killed.Kill();
  const std::vector<std::string> left = WorkFiles(dir.Path());
  ASSERT_EQ(left.size(), 1u);
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", killed.id());
  const std::string dead = hex;
  const std::vector<std::string> users = {
      "~rzbeef-1.tmp",         "~RZ5-CAFE.TMP",        WorkFileName(killed.id(), 1),
      "~rz" + dead + "-1.tmp", "~rz" + dead + "-ABC.TMP", "x~rz" + dead + "-1.tmp",
      "~rz" + dead + ".tmp",   "~rz0-1.tmp"};
  for (const std::string& f : users) ASSERT_TRUE(qxtest::WriteFile(dir / f, "user's " + f));
  {
    qxtest::RecordedBoxes boxes;
    Viewer v(dir, "REPORT.TXT");
    v.Run();
    EXPECT_TRUE(boxes.Texts().empty());
  }
  const Files after = Snapshot(dir);
  for (const std::string& f : users)
    EXPECT_EQ(after.count(f) ? after.at(f) : "(removed)", "user's " + f) << f;
  EXPECT_EQ(after.at("REPORT.TXT"), kRelaid);
  EXPECT_EQ(after.count(left[0]), 0u) << "the killed re-layout's own work file stays";
}

TEST(RazMerCommand, CancelForgetsTheHeaderAndNoRowsIsRefused) {
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "R.TXT", kReport));
  {
    qxtest::RecordedBoxes boxes;
    Viewer v(dir, "R.TXT");
    v.view.nBL = v.view.kBL = 0;
    v.link.TOPTITL = 3;
    v.link.BOTTITL = 4;
    v.Run(4, 0);
    EXPECT_EQ(v.link.TOPTITL, 0);
    EXPECT_EQ(v.link.BOTTITL, 0);
    EXPECT_TRUE(boxes.Texts().empty());
  }
  {
    qxtest::RecordedBoxes boxes;
    Viewer v(dir, "R.TXT");
    v.Run(0, 1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Не задано количество строк!"});
    EXPECT_EQ(v.link.TOPTITL, 3);
    EXPECT_EQ(v.link.BOTTITL, 4);
  }
  EXPECT_EQ(qxtest::ReadFile(dir / "R.TXT"), kReport);
}

// The re-layout's reader gives every line of a document of several of its blocks exactly as
// the view reads it, in order and out of order. It reads blocks of 4 MiB from the document's
// start: at their ends lie a CR LF split in two, a line that starts there, an empty line, a
// line cut short and one of nearly 1 MiB cut short; then lines of every kind.
TEST(IndexedLines, EveryLineAsTheViewReadsIt) {
  qxtest::TempDir dir;
  std::string doc;
  const size_t block = 4u << 20;
  // Lines up to `at`, the last one ending there.
  auto fillTo = [&](size_t at) {
    while (doc.size() + 8000 < at) doc += std::string(3998, 'x') + "\r\n";
    doc += std::string(at - doc.size() - 2, 'y') + "\r\n";
  };
  fillTo(block - 10);
  doc += "abcdefghi\r\nsplit\r\n";  // its CR the block's last byte
  fillTo(2 * block);
  doc += "starts there\r\n";
  fillTo(3 * block);
  doc += "\r\nafter an empty line\n";
  fillTo(4 * block - 500);
  doc += std::string(1000, 'c') + "\n";
  fillTo(5 * block - 1000000 + 10);
  doc += std::string(1000000, 'L') + "\r\n";
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  const char* ends[] = {"\r\n", "\n", "\r"};
  while (doc.size() < 6 * block) {
    const uint32_t r = next() % 1000;
    size_t length = r < 100 ? 0 : r < 990 ? next() % 300 : r < 998 ? next() % 20000 : 300000;
    std::string line(length, static_cast<char>('a' + next() % 26));
    if (length > 5 && next() % 10 == 0) line[next() % length] = '\f';
    doc += line;
    doc += ends[next() % 3];
  }
  doc += "last";
  ASSERT_TRUE(qxtest::WriteFile(dir / "BIG.TXT", doc));
  DocumentLines lines;
  ASSERT_TRUE(lines.PodMas("BIG.TXT", dir.Path() + "\\"));
  const int64_t count = lines.LenFile();
  ASSERT_GT(count, 1000);
  qx::viewer::IndexedLines in(lines);
  std::string scratch, copy;
  std::string_view view;
  // Stops at the first line that differs.
  auto check = [&](int64_t n) {
    const bool ok = in.View(n, view, scratch) && view == lines.ReadStr(n) &&
                    in.Read(n, copy, false) && copy == lines.ReadStr(n, false);
    EXPECT_TRUE(ok) << "line " << n;
    return ok;
  };
  for (int64_t n = 0; n <= count + 1; ++n)
    if (!check(n)) return;
  // Back and forth: the header first, the look-ahead of a header candidate, a jump back.
  for (int64_t n : {count, int64_t{1}, count / 2, count / 2 + 40, count / 3, int64_t{2}})
    for (int64_t k = n; k < std::min(count, n + 300); ++k)
      if (!check(k)) return;
  EXPECT_EQ(lines.ReadStr(count), "last");
  // Without a thread to read ahead, each block is read when it is needed: the same lines.
  auto noThreads = rt::seams::ThreadSeam().Install([] { return false; });
  qx::viewer::IndexedLines alone(lines);
  for (int64_t n = 1; n <= count; ++n) {
    if (!alone.View(n, view, scratch) || view != lines.ReadStr(n)) {
      ADD_FAILURE() << "without a thread, line " << n;
      return;
    }
  }
}

// A new file gets every byte in order across its blocks, whether lines, pieces or a piece
// larger than a block; a write that fails fails the file, and an unkept file goes.
TEST(NewFile, EveryByteInOrderAndFailuresTold) {
  qxtest::TempDir dir;
  // With a thread that writes behind, and without one.
  for (const bool threads : {true, false}) {
    std::string want;
    {
      std::optional<rt::Seam<rt::seams::ThreadHook>::Scope> noThreads;
      if (!threads) noThreads.emplace(rt::seams::ThreadSeam(), [] { return false; });
      qx::viewer::NewFile out;
      ASSERT_EQ(out.CreateAt(dir / "OUT.TXT"), 0u);
      uint32_t state = 7;
      for (int i = 0; want.size() < (5u << 20); ++i) {
        state = state * 1103515245u + 12345u;
        const std::string piece((state >> 8) % 700, static_cast<char>('a' + i % 26));
        if (i == 3000) {
          const std::string large(3u << 20, 'B');
          ASSERT_TRUE(out.Write(large));
          want += large;
        } else if (i % 3 == 0) {
          ASSERT_TRUE(out.Write(piece));
          want += piece;
        } else {
          ASSERT_TRUE(out.WriteLine(piece));
          want += piece + "\r\n";
        }
      }
      ASSERT_EQ(out.Finish(true), 0u);
      out.Keep();
    }
    EXPECT_TRUE(qxtest::ReadFile(dir / "OUT.TXT") == want) << (threads ? "with" : "without");
    ASSERT_TRUE(DeleteFileW(rt::ToWide(dir / "OUT.TXT").c_str()));
  }
  {
    qx::viewer::NewFile out;
    ASSERT_EQ(out.CreateAt(dir / "FULL.TXT"), 0u);
    auto faults = rt::seams::FileFaultSeam().Install([](const FileOpCall& call) -> unsigned long {
      return call.op == FileOp::Write && call.offset > 0 ? ERROR_DISK_FULL : 0;
    });
    bool failed = false;
    for (int i = 0; i < 100000 && !failed; ++i) failed = !out.WriteLine(std::string(100, 'x'));
    EXPECT_TRUE(failed);
    EXPECT_EQ(out.Finish(true), static_cast<unsigned long>(ERROR_DISK_FULL));
  }
  EXPECT_FALSE(qxtest::Exists(dir / "FULL.TXT"));
}

TEST(ReWriteS, WritesANewFileOnlyAndKeepsNothingOnFailure) {
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "R.TXT", kReport));
  ASSERT_TRUE(qxtest::WriteFile(dir / "R.DOC", "other"));
  Viewer v(dir, "R.TXT");
  EXPECT_FALSE(ReWriteS(v.link, nullptr, dir / "R.DOC", 3, 4, 4));
  EXPECT_EQ(qxtest::ReadFile(dir / "R.DOC"), "other");
  EXPECT_TRUE(ReWriteS(v.link, nullptr, dir / "NEW.DOC", 3, 4, 100, std::nullopt, " "));
  EXPECT_EQ(qxtest::ReadFile(dir / "NEW.DOC"),
            "Ведомость\r\n  Шапка 1\r\n  ------\r\na\r\nb\r\nc\r\n");
  {
    auto faults = rt::seams::FileFaultSeam().Install([](const FileOpCall& call) -> unsigned long {
      return call.op == FileOp::Write ? ERROR_DISK_FULL : 0;
    });
    EXPECT_FALSE(ReWriteS(v.link, nullptr, dir / "FULL.DOC", 3, 4, 3));
  }
  EXPECT_FALSE(qxtest::Exists(dir / "FULL.DOC"));
  EXPECT_FALSE(ReWriteS(v.link, nullptr, dir / "NONE.DOC", 0, 0, 3));
  EXPECT_FALSE(qxtest::Exists(dir / "NONE.DOC"));
  // Rewritten since it was indexed: its lines would be cut at the old line ends.
  ASSERT_TRUE(RewriteInPlace(dir / "R.TXT", "rotate"));
  EXPECT_FALSE(ReWriteS(v.link, nullptr, dir / "MOVED.DOC", 3, 4, 100));
  EXPECT_FALSE(qxtest::Exists(dir / "MOVED.DOC"));
}

TEST(ReWriteF, OneCrLfLinePerDocumentLine) {
  qxtest::TempDir dir;
  const std::string longLine(3000, 'L');
  struct Case {
    const char* name;
    std::string doc;
    bool oem;
    std::string want;
  };
  std::vector<Case> cases = {
      {"form feeds as blanks, every line end CR LF", "a\fb\nc\r\n\fd", false,
       "a b\r\nc\r\n d\r\n"},
      {"a lone CR ends a line, a final line end adds none", "a\rb\r\n\r\n", false,
       "a\r\nb\r\n\r\n"},
      {"long lines whole", longLine + "\n" + longLine, false,
       longLine + "\r\n" + longLine + "\r\n"},
      {"OEM to 1251", "\x88\x92\x8e\x83\x8e\n", true, "ИТОГО\r\n"},
      {"1251 as it is", "ИТОГО\n", false, "ИТОГО\r\n"},
      {"empty document", "", false, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = 'D' + std::to_string(++n) + ".TXT";
    ASSERT_TRUE(qxtest::WriteFile(dir / name, c.doc));
    Viewer v(dir, name);
    v.link.lOem2Ansi = c.oem;
    const std::string page = dir / ('P' + std::to_string(n) + ".DOC");
    EXPECT_TRUE(ReWriteF(v.link, v.lines.Document(), page)) << c.name;
    EXPECT_EQ(qxtest::ReadFile(page), c.want) << c.name;
    // The document handle is left at its end.
    LARGE_INTEGER zero{}, at{};
    SetFilePointerEx(v.lines.Document(), zero, &at, FILE_CURRENT);
    EXPECT_EQ(at.QuadPart, static_cast<LONGLONG>(c.doc.size())) << c.name;
  }
}

TEST(ReWriteF, FailsWithoutLeavingAFileAndNeverTouchesOne) {
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "D.TXT", "a\nb\n"));
  ASSERT_TRUE(qxtest::WriteFile(dir / "THERE.DOC", "there"));
  Viewer v(dir, "D.TXT");
  EXPECT_FALSE(ReWriteF(v.link, v.lines.Document(), dir / "THERE.DOC"));
  EXPECT_EQ(qxtest::ReadFile(dir / "THERE.DOC"), "there");
  {
    auto faults = rt::seams::FileFaultSeam().Install([](const FileOpCall& call) -> unsigned long {
      return call.op == FileOp::Write ? ERROR_DISK_FULL : 0;
    });
    EXPECT_FALSE(ReWriteF(v.link, v.lines.Document(), dir / "P.DOC"));
  }
  EXPECT_FALSE(qxtest::Exists(dir / "P.DOC"));
  EXPECT_FALSE(ReWriteF(v.link, v.lines.Document(), dir / "NO\\SUCH\\P.DOC"));
}

}  // namespace

// The re-layout command on real files: the document is replaced only by a complete result and
// survives every failure byte for byte, with no work file left and the reason shown; the page
// file; ReWriteS and ReWriteF never touch a file that is there.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "qx_test.h"
#include "quarnex/razmer.h"
#include "quarnex/sheets.h"
#include "rt/codepage.h"
#include "rt/files.h"
#include "viewer/docview/line_index.h"
#include "viewer/docview/view_model.h"

namespace {

using qx::viewer::DocumentLines;
using qx::viewer::ViewModel;
using rt::seams::FileOp;
using rt::seams::FileOpCall;
using Files = std::map<std::string, std::string>;

Files Snapshot(const qxtest::TempDir& dir) {
  Files f;
  for (const rt::FileEntry& e : rt::Directory(dir / "*.*", rt::FC_HIDDEN | rt::FC_SYSTEM))
    f[e.name] = qxtest::ReadFile(dir / e.name);
  return f;
}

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
  Viewer(const qxtest::TempDir& dir, const std::string& name) {
    link.cDocDir = dir.Path() + "\\";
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
    v.Run();
    EXPECT_TRUE(boxes.Texts().empty()) << name;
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
      qxtest::FaultScope faults([&](const FileOpCall& call) -> unsigned long {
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
    qxtest::FaultScope faults([](const FileOpCall& call) -> unsigned long {
      return call.op == FileOp::Write ? ERROR_DISK_FULL : 0;
    });
    EXPECT_FALSE(ReWriteS(v.link, nullptr, dir / "FULL.DOC", 3, 4, 3));
  }
  EXPECT_FALSE(qxtest::Exists(dir / "FULL.DOC"));
  EXPECT_FALSE(ReWriteS(v.link, nullptr, dir / "NONE.DOC", 0, 0, 3));
  EXPECT_FALSE(qxtest::Exists(dir / "NONE.DOC"));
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
    const std::string name = "D" + std::to_string(++n) + ".TXT";
    ASSERT_TRUE(qxtest::WriteFile(dir / name, c.doc));
    Viewer v(dir, name);
    v.link.lOem2Ansi = c.oem;
    const std::string page = dir / ("P" + std::to_string(n) + ".DOC");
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
    qxtest::FaultScope faults([](const FileOpCall& call) -> unsigned long {
      return call.op == FileOp::Write ? ERROR_DISK_FULL : 0;
    });
    EXPECT_FALSE(ReWriteF(v.link, v.lines.Document(), dir / "P.DOC"));
  }
  EXPECT_FALSE(qxtest::Exists(dir / "P.DOC"));
  EXPECT_FALSE(ReWriteF(v.link, v.lines.Document(), dir / "NO\\SUCH\\P.DOC"));
}

}  // namespace

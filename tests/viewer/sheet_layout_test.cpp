// The re-layout into sheets: one table of reports and the sheets they become, run with the
// exact comparison off and on and with what it holds going to its temporary file early; OEM
// documents byte for byte; short writes and failed reads; memory that does not grow with the
// document.
#include <windows.h>
// after windows.h
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "qx_test.h"
#include "relayout_support.h"
#include "rt/codepage.h"
#include "rt/settings.h"
#include "viewer/relayout/sheet_layout.h"

namespace {

using qx::viewer::SheetLayout;
using qx::viewer::WriteSheets;
using Lines = std::vector<std::string>;

class ExactScope {
 public:
  explicit ExactScope(bool on) : old_(rt::SetExact(on)) {}
  ~ExactScope() { rt::SetExact(old_); }

 private:
  bool old_;
};

struct Case {
  const char* name;
  Lines doc;
  SheetLayout layout;
  Lines expected;       // with the exact comparison off
  Lines expectedExact = {};  // on; empty: the same
};

SheetLayout L(int64_t top, int64_t bottom, int64_t rows, int64_t columns = 0,
              std::string starts = {}) {
  SheetLayout l;
  l.top = top;
  l.bottom = bottom;
  l.rows = rows;
  l.columns = columns;
  l.starts = std::move(starts);
  return l;
}
SheetLayout Numbered(SheetLayout l) {
  l.numberLine = true;
  return l;
}
SheetLayout Dropping(SheetLayout l) {
  l.dropMarked = true;
  return l;
}

const std::string kH1 = "ABCDEFGHIJKLM";  // 13 columns
const std::string kRow = "0123456789abcdef";

std::vector<Case> Cases() {
  return {
      {"preamble after empty lines, once on sheet 1",
       {"", "   ", "Отчёт", "за май", "Шапка", "-----", "b1", "b2", "b3", "Шапка", "-----", "b4"},
       L(5, 6, 5),
       {"Отчёт", "за май", "Шапка", "-----", "b1", "Шапка", "-----", "b2", "b3", "b4"}},
      {"sheet-number line, one body line fewer",
       {"ABCDEFGHIJ", "----------", "b1", "b2"},
       Numbered(L(1, 2, 4)),
       {"  Лист 1", "ABCDEFGHIJ", "----------", "b1", "  Лист 2", "ABCDEFGHIJ", "----------",
        "b2"}},
      {"header narrower than the label: no blanks before it",
       {"ABCD", "b1"},
       Numbered(L(1, 1, 10)),
       {"Лист 1", "ABCD", "b1"}},
      {"tolerant header line carries the sheet number",
       {"Таблица", "Страница   лист 1", "a", "b", "Таблица", "Страница   ЛиСт 2", "c"},
       L(1, 2, 10),
       {"Таблица", "Страница   Лист 1", "a", "b", "c"}},
      {"no tolerance for header line 1",
       {"Лист 1 Таблица", "---", "a", "Лист 2 Таблица", "---", "b"},
       L(1, 2, 10),
       {"Лист 1", "---", "a", "Лист 2 Таблица", "---", "b"}},
      {"marked body lines kept",
       {"H", "a", "   Лист 7", "b"},
       L(1, 1, 10),
       {"H", "a", "   Лист 7", "b"}},
      {"marked body lines dropped and not counted",
       {"H", "a", "   лист 7", "b", "c"},
       Dropping(L(1, 1, 3)),
       {"H", "a", "b", "H", "c"}},
      {"strips by count, padded to the rows, text beyond them dropped",
       {kH1, kRow},
       L(1, 1, 4, 5),
       {"ABCDE", "01234", " ", " ", "FGHIJ", "56789", " ", " ", "KLM", "abcde", " ", " "}},
      {"the start list wins over the count",
       {kH1, kRow},
       L(1, 1, 2, 50, "1,6"),
       {"ABCDE", "01234", "FGHIJKLM", "56789abcdef"}},
      {"a single start: the columns before it are not written",
       {kH1, kRow},
       L(1, 1, 2, 0, " 6 "),
       {"FGHIJKLM", "56789abcdef"}},
      {"starts not ascending or below 1 give empty strips",
       {kH1, kRow},
       L(1, 1, 2, 0, "6,3,-4"),
       {" ", " ", " ", " ", "ABCDEFGHIJKLM", "0123456789abcdef"}},
      {"strips: only the block with the mark shows the number",
       {"ABCDEFGHIJ", "b"},
       Numbered(L(1, 1, 4, 6)),
       {"  Лист 1", "ABCDEF", "b", " ", " ", "GHIJ", " ", " "}},
      {"empty body lines are one blank",
       {"H", "", "  \t ", "x"},
       L(1, 1, 10),
       {"H", " ", " ", "x"}},
      {"one-line header: every occurrence skipped, a final one too",
       {"HDR", "a", "HDR", "b", "HDR"},
       L(1, 1, 10),
       {"HDR", "a", "b"}},
      {"a header that reaches the rows never closes a sheet",
       {"p1", "p2", "p3", "H1", "H2", "a", "b", "c", "H1", "H2", "d"},
       L(4, 5, 4),
       {"p1", "p2", "p3", "H1", "H2", "a", "b", "c", "d"}},
      {"a header line that begins a longer line",
       {"Итого", "a", "Итого по отделу", "b"},
       L(1, 1, 10),
       {"Итого", "a", "b"},
       {"Итого", "a", "Итого по отделу", "b"}},
      {"header line 2 matched by its beginning",
       {"Шапка", "Графа", "a", "Шапка", "Графа 2", "b"},
       L(1, 2, 10),
       {"Шапка", "Графа", "a", "b"},
       {"Шапка", "Графа", "a", "Шапка", "Графа 2", "b"}},
  };
}

class Sheets : public ::testing::TestWithParam<bool> {};

// Memory for what is held: the default, none (every header, preamble and strip line goes to
// the temporary file) and a little (the first lines in memory, the rest in the file).
const size_t kMemories[] = {qx::viewer::kSheetMemory, 0, 24};

TEST_P(Sheets, TableOfReports) {
  ExactScope exact(GetParam());
  for (size_t memory : kMemories) {
    for (const Case& c : Cases()) {
      qxtest::MemoryLines in(c.doc);
      qxtest::MemorySink out;
      auto r = WriteSheets(in, out, c.layout, memory);
      const Lines& want = GetParam() && !c.expectedExact.empty() ? c.expectedExact : c.expected;
      EXPECT_TRUE(r.ok) << c.name << ", memory " << memory;
      EXPECT_EQ(out.Lines(), want) << c.name << ", memory " << memory;
    }
  }
}

// A report of pages of 60 lines (a 3-line header, 57 rows) into sheets of 40 rows: every sheet
// has the header once and then the next 37 rows, in order; the last one is not padded.
TEST_P(Sheets, HeaderEverySixtyLinesIntoFortyRows) {
  ExactScope exact(GetParam());
  const Lines header = {"   Наименование        Кол-во   Сумма", "---------------------------",
                        "   1                   2        3"};
  Lines doc, rows;
  for (int page = 0; page < 4; ++page) {
    doc.insert(doc.end(), header.begin(), header.end());
    for (int i = 0; i < 57; ++i) {
      rows.push_back("Товар " + std::to_string(rows.size() + 1));
      doc.push_back(rows.back());
    }
  }
  qxtest::MemoryLines in(doc);
  qxtest::MemorySink out;
  auto r = WriteSheets(in, out, L(1, 3, 40));
  ASSERT_TRUE(r.ok);
  Lines want;
  for (size_t from = 0; from < rows.size(); from += 37) {
    want.insert(want.end(), header.begin(), header.end());
    for (size_t i = from; i < std::min(rows.size(), from + 37); ++i) want.push_back(rows[i]);
  }
  EXPECT_EQ(r.sheets, 7);
  EXPECT_EQ(out.Lines(), want);
  EXPECT_EQ(out.Bytes().substr(out.Bytes().size() - 2), "\r\n");
}

// Sheets that never close, cut into strips, with a preamble, a header and long lines: the same
// bytes whatever goes to the temporary file.
TEST_P(Sheets, TheSameBytesWhateverIsHeldInTheFile) {
  ExactScope exact(GetParam());
  Lines doc = {"", "Отчёт за май", std::string(3000, 'p'), "Шапка " + std::string(40, '='),
               "Графа   лист 1"};
  for (int i = 0; i < 300; ++i) {
    // One line longer than the file's blocks.
    doc.push_back(i == 150  ? std::string(1200000, 'L')
                  : i % 97 == 0 ? std::string(7000, static_cast<char>('a' + i % 26))
                                : "строка " + std::to_string(i) + std::string(i % 50, ' ') + "|");
    if (i % 60 == 59) {
      doc.push_back("Шапка " + std::string(40, '='));
      doc.push_back(std::string("Графа   лист ").append(std::to_string(i / 60 + 2)));
    }
  }
  for (SheetLayout l : {L(4, 5, 2, 20), L(4, 5, 40, 0, "1,10,30"), Numbered(L(4, 5, 7, 15)),
                        L(4, 5, 3), L(1, 5, 50, 700)}) {
    qxtest::MemoryLines in(doc);
    qxtest::MemorySink whole;
    ASSERT_TRUE(WriteSheets(in, whole, l).ok);
    for (size_t memory : {size_t{0}, size_t{5000}}) {
      qxtest::MemorySink spilled;
      ASSERT_TRUE(WriteSheets(in, spilled, l, memory).ok);
      EXPECT_TRUE(spilled.Bytes() == whole.Bytes()) << "rows " << l.rows << ", memory " << memory;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ExactOffOn, Sheets, ::testing::Bool());

// An OEM document is written as it is: its letters keep their bytes, the mark is found in it
// and the sheet label is OEM too.
TEST(SheetsOem, BytesStayOemAndTheLabelIsOem) {
  const std::string h1 = rt::ToOem("Таблица  Итого");
  const std::string h2 = rt::ToOem("Графа        лист 1");
  Lines doc = {h1, h2, rt::ToOem("Строка ё"), rt::ToOem("Лист 9"), h1,
               rt::ToOem("Графа        ЛИСТ 2"), rt::ToOem("Ещё")};
  SheetLayout l = Dropping(Numbered(L(1, 2, 10)));
  l.oem = true;
  qxtest::MemoryLines in(doc);
  qxtest::MemorySink out;
  ASSERT_TRUE(WriteSheets(in, out, l).ok);
  // "Лист 1" in 866: Л и с т.
  const std::string label = "\x8b\xa8\xe1\xe2 1";
  EXPECT_EQ(out.Lines(), (Lines{std::string(11, ' ') + label, h1,
                                rt::ToOem("Графа        ") + label, rt::ToOem("Строка ё"),
                                rt::ToOem("Ещё")}));
  EXPECT_EQ(rt::ToOem("Строка ё"), "\x91\xe2\xe0\xae\xaa\xa0 \xf1");
}

// Nothing that cannot become a whole result passes for one.
TEST(SheetsFailures, NoSheetShortWriteOrFailedRead) {
  Lines doc = {"H", "a", "b", "c"};
  {
    qxtest::MemoryLines in({"H", "H"});
    qxtest::MemorySink out;
    auto r = WriteSheets(in, out, L(1, 1, 10));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.sheets, 0);
  }
  for (SheetLayout bad : {L(0, 0, 10), L(3, 2, 10), L(-1, 2, 10)}) {
    qxtest::MemoryLines in(doc);
    qxtest::MemorySink out;
    EXPECT_FALSE(WriteSheets(in, out, bad).ok);
  }
  {
    qxtest::MemoryLines in(doc);
    qxtest::MemorySink out;
    out.limit = 5;
    auto r = WriteSheets(in, out, L(1, 1, 3));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.writeFailed);
  }
  {
    qxtest::MemoryLines in(doc);
    in.failAt = 3;
    qxtest::MemorySink out;
    auto r = WriteSheets(in, out, L(1, 1, 2));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.readFailed);
  }
  // The temporary file for what does not fit in memory cannot be made, written or read back.
  for (rt::seams::FileOp op :
       {rt::seams::FileOp::Create, rt::seams::FileOp::Write, rt::seams::FileOp::Read}) {
    auto faults = rt::seams::FileFaultSeam().Install([op](const rt::seams::FileOpCall& call) -> unsigned long {
      return call.op == op ? ERROR_DISK_FULL : 0;
    });
    qxtest::MemoryLines in(doc);
    qxtest::MemorySink out;
    auto r = WriteSheets(in, out, L(1, 1, 10, 1), 0);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.writeFailed);
    EXPECT_FALSE(r.readFailed);
  }
}

// A report of 64 MiB of long lines whose sheets never close (a 3-line header, 2 rows): in one
// strip and in two. Measured in a process of its own, so that nothing else counts.
class LongReport : public qx::viewer::LineSource {
 public:
  int64_t Count() override { return 3 + kBody; }
  bool Read(int64_t n, std::string& line, bool = true) override {
    if (n <= 3) {
      line.assign(100, static_cast<char>('A' + n));
    } else {
      line.assign(2000, static_cast<char>('a' + n % 26));
      line += std::to_string(n);
    }
    return true;
  }
  static constexpr int64_t kBody = 32 << 10;
};

class Discard : public qx::viewer::ByteSink {
 public:
  bool Write(std::string_view bytes) override {
    bytes_ += bytes.size();
    return true;
  }
  uint64_t bytes_ = 0;
};

double PeakMiB() {
  PROCESS_MEMORY_COUNTERS c{};
  c.cb = sizeof c;
  GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
  return static_cast<double>(std::max(c.PeakWorkingSetSize, c.PeakPagefileUsage)) / (1 << 20);
}

QX_CHILD(rz_memory) {
  if (argc < 3) return 2;
  const double before = PeakMiB();
  LongReport in;
  Discard out;
  // Header width 100: columns of 50 give two strips.
  auto r = WriteSheets(in, out, L(1, 3, 2, std::atoi(argv[2])));
  const double grown = PeakMiB() - before;
  std::printf("grown %.1f MiB, %llu bytes written\n", grown,
              static_cast<unsigned long long>(out.bytes_));
  if (!r.ok || r.sheets != 1) return 3;
  return grown < 32 ? 0 : 1;
}

TEST(SheetsMemory, DoesNotGrowWithTheDocument) {
  EXPECT_EQ(qxtest::RunChild("rz_memory", "0"), 0) << "one strip";
  EXPECT_EQ(qxtest::RunChild("rz_memory", "50"), 0) << "two strips";
}

}  // namespace

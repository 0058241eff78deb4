// Child modes that the Linux-side cross-checks (xcheck_test.sh) run under Wine: one writes
// tables and indexes for Debian's readers, one reads a table that Debian's writer made.
#include <cstdio>
#include <string>

#include "dbf_fixture.h"
#include "rt/settings.h"

namespace {

using rt::Value;

const char* const kNames[] = {"Ёлка", "ель", "Берёза", "дуб", "Ясень", "клён", "Осина"};

// Record i of the written table; xcheck_test.sh computes the same values.
std::string Name(int i) { return kNames[i % 7] + std::to_string(i * 7919 % 1000); }
double Qty(int i) { return ((i * 37) % 1000 - 500) / 4.0; }
int Cnt(int i) { return i * 13 % 997; }
int32_t Day(int i) { return i % 10 == 0 ? 0 : dbftest::Jd(2000, 1, 1) + i * 11; }
bool Ok(int i) { return i % 3 == 0; }

int Fail(const char* what) {
  std::printf("FAILED %s: %s\n", what, rt::DbLastError().description.c_str());
  return 1;
}

std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string h;
  for (unsigned char c : s) {
    h += d[c >> 4];
    h += d[c & 15];
  }
  return h;
}

}  // namespace

// xwrite <folder>: ours.dbf with 700 records and three indexes kept up to date while it is
// written (names first written as a placeholder and then changed).
QX_CHILD(xwrite) {
  if (argc < 3) return 2;
  dbftest::PrintErrors();
  std::string dir = argv[2];
  std::string t = dir + "\\ours";
  if (!rt::DbCreate(t, {{"NAME", 'C', 12, 0},
                        {"QTY", 'N', 9, 2},
                        {"CNT", 'N', 6, 0},
                        {"DAY", 'D', 8, 0},
                        {"OK", 'L', 1, 0}}))
    return Fail("create");
  if (!rt::DbUseArea(true, "DBFNTX", t, "OURS", false)) return Fail("open");
  if (!rt::DbCreateIndex(dir + "\\ours_name", "UPPER(NAME)")) return Fail("index name");
  if (!rt::DbCreateIndex(dir + "\\ours_qty", "QTY")) return Fail("index qty");
  if (!rt::DbCreateIndex(dir + "\\ours_day", "DTOS(DAY)+NAME")) return Fail("index day");
  for (int i = 1; i <= 700; ++i) {
    if (!rt::DbAppend()) return Fail("append");
    if (!rt::FieldPut(1, Value("старое")) || !rt::FieldPut(2, Value(Qty(i))) ||
        !rt::FieldPut(3, Value(Cnt(i))) || !rt::FieldPut(4, Value(rt::Date{Day(i)})) ||
        !rt::FieldPut(5, Value(Ok(i))))
      return Fail("put");
  }
  if (!rt::DbCommit()) return Fail("commit");
  if (!rt::DbSetOrder(0)) return Fail("order");
  for (int i = 1; i <= 700; ++i) {
    if (!rt::DbGoto(static_cast<uint32_t>(i)) || !rt::FieldPut(1, Value(Name(i))))
      return Fail("rename");
  }
  if (!rt::DbCloseArea()) return Fail("close");
  return 0;
}

// xread <table> <index>: prints the table's visible records in natural order with deleted
// records shown and hidden, then builds an index over it.
QX_CHILD(xread) {
  if (argc < 4) return 2;
  dbftest::PrintErrors();
  if (!rt::DbUseArea(true, "DBFNTX", argv[2], "THEIRS", false)) return Fail("open");
  for (bool hide : {false, true}) {
    rt::SetDeleted(hide);
    std::printf("deleted %s\n", hide ? "hidden" : "shown");
    for (rt::DbGoTop(); !rt::Eof(); rt::DbSkip(1)) {
      Value day = rt::FieldGet(4);
      std::string d = day.AsDate().empty() ? "-" : std::to_string(day.AsDate().jd);
      std::printf("%u|%s|%.2f|%lld|%s|%c\n", rt::RecNo(), Hex(rt::FieldGet(1).AsString()).c_str(),
                  rt::FieldGet(2).AsNumber(), static_cast<long long>(rt::FieldGet(3).AsInteger()),
                  d.c_str(), rt::FieldGet(5).AsLogical() ? 'T' : 'F');
    }
  }
  if (!rt::DbCreateIndex(argv[3], "UPPER(NAME)+STR(QTY,9,2)")) return Fail("index");
  if (!rt::DbCloseArea()) return Fail("close");
  return 0;
}

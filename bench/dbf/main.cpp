// DBF benchmark: appends records to a table whose NTX index is kept up to date, then reads
// them back in index order. Prints seconds for each half; run.sh compares with python3-dbf.
//   bench_dbf <folder> <records> [shared]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "rt/dbf.h"

namespace {

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return double(c.QuadPart) / double(f.QuadPart);
}

int Fail(const char* what) {
  std::fprintf(stderr, "%s failed: %s\n", what, rt::DbLastError().description.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_dbf <folder> <records> [shared]\n");
    return 2;
  }
  std::string dir = argv[1];
  long n = std::atol(argv[2]);
  bool shared = argc > 3 && std::string(argv[3]) == "shared";
  std::string table = dir + "\\bench", index = dir + "\\bench_name";
  const int32_t base = 2451545;  // 1 January 2000

  double t0 = Now();
  if (!rt::DbCreate(table, {{"ID", 'N', 8, 0},
                            {"NAME", 'C', 20, 0},
                            {"AMOUNT", 'N', 12, 2},
                            {"DAY", 'D', 8, 0},
                            {"FLAG", 'L', 1, 0}}))
    return Fail("create");
  if (!rt::DbUseArea(true, "DBFNTX", table, "BENCH", shared)) return Fail("open");
  if (!rt::DbCreateIndex(index, "NAME")) return Fail("index");
  char name[32];
  for (long i = 1; i <= n; ++i) {
    std::snprintf(name, sizeof name, "Имя %07ld", i * 7919 % 1000003);
    if (!rt::DbAppend() || !rt::FieldPut(1, rt::Value(i)) || !rt::FieldPut(2, rt::Value(name)) ||
        !rt::FieldPut(3, rt::Value((i % 100000) / 100.0)) ||
        !rt::FieldPut(4, rt::Value(rt::Date{base + int32_t(i % 9000)})) ||
        !rt::FieldPut(5, rt::Value(i % 2 == 0)))
      return Fail("append");
  }
  if (!rt::DbCloseArea()) return Fail("close");
  double t1 = Now();

  if (!rt::DbUseArea(true, "DBFNTX", table, "BENCH", shared)) return Fail("reopen");
  if (!rt::DbSetIndex(index)) return Fail("set index");
  long long sum = 0, count = 0;
  std::string last;
  bool ordered = true;
  for (rt::DbGoTop(); !rt::Eof(); rt::DbSkip(1)) {
    sum += rt::FieldGet(1).AsInteger();
    std::string k = rt::FieldGet(2).AsString();
    if (k < last) ordered = false;
    last = std::move(k);
    ++count;
  }
  rt::DbCloseArea();
  double t2 = Now();
  std::printf("append %.3f read %.3f records %lld sum %lld %s\n", t1 - t0, t2 - t1, count, sum,
              ordered ? "ordered" : "NOT ORDERED");
  return ordered && count == n ? 0 : 1;
}

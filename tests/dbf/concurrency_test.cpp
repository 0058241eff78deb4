// Several processes append to one shared table and take running numbers from one counter at the
// same time; afterwards every record is there, every number is unique and both indexes hold
// every key in order.
#include <windows.h>

#include <map>
#include <memory>
#include <set>

#include "dbf_fixture.h"
#include "quarnex/dbase.h"
#include "rt/seams.h"

using dbftest::Child;
using dbftest::DbfTest;
using dbftest::Event;
using rt::Value;

namespace {
constexpr int kWorkers = 4;
constexpr int kEach = 50;
}  // namespace

// appender <folder> <event> <who> <count>
QX_CHILD(appender) {
  if (argc < 6) return 2;
  dbftest::PrintErrors();
  auto pauses = rt::seams::SleepSeam().Install([](unsigned) { ::Sleep(2); });  // shortened
  std::string dir = argv[2];
  int who = std::atoi(argv[4]), count = std::atoi(argv[5]);
  // Half the workers open the two indexes the other way round: changes that lock both must
  // not leave two processes waiting for each other.
  Value indexes = Value::NewArray();
  indexes.AsArray()->push_back(Value(dir + "\\data_id"));
  indexes.AsArray()->push_back(Value(dir + "\\data_who"));
  if (who % 2) std::swap((*indexes.AsArray())[0], (*indexes.AsArray())[1]);
  if (!OpenDbf(dir + "\\data", "DATA", indexes, true, 5)) return 3;
  if (!OpenDbf(dir + "\\fconf", "Fconf", Value(), true, 5)) return 4;
  Event go(argv[3]);
  if (!go.Wait()) return 5;
  for (int seq = 1; seq <= count; ++seq) {
    int64_t id = NewID("ID", 8, "Fconf", true);
    if (id == 0) return 6;
    if (!rt::DbSelectArea("DATA") || !AddRec(30)) return 7;
    if (!rt::FieldPut(1, Value(static_cast<long long>(id))) || !rt::FieldPut(2, Value(who)) ||
        !rt::FieldPut(3, Value(seq)))
      return 8;
    if (!ADSDBUNLOCK()) return 9;
  }
  rt::DbCloseAll();
  return 0;
}

class Concurrency : public DbfTest {};

TEST_F(Concurrency, AppendsAndRunningNumbersFromSeveralProcesses) {
  dbftest::MakeTable(Path("fconf"), {{"ID", 'C', 8, 0}}, {{"       0"}});
  ASSERT_TRUE(
      rt::DbCreate(Path("data"), {{"ID", 'N', 8, 0}, {"WHO", 'N', 2, 0}, {"SEQ", 'N', 4, 0}}));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("data"), "DATA", false));
  ASSERT_TRUE(rt::DbCreateIndex(Path("data_id"), "ID"));
  ASSERT_TRUE(rt::DbCreateIndex(Path("data_who"), "STR(WHO,2)+STR(SEQ,4)"));
  rt::DbCloseAll();

  std::string event = "qxconc" + std::to_string(GetCurrentProcessId());
  Event go(event);
  std::vector<std::unique_ptr<Child>> workers;
  for (int w = 1; w <= kWorkers; ++w) {
    workers.push_back(std::make_unique<Child>(
        "appender",
        dir_.Path() + " " + event + " " + std::to_string(w) + " " + std::to_string(kEach)));
    ASSERT_TRUE(workers.back()->Started());
  }
  ::Sleep(300);  // every worker has opened its tables and waits
  go.Set();
  for (auto& w : workers) EXPECT_EQ(w->Wait(120000), 0);

  const uint32_t total = kWorkers * kEach;
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("data"), "DATA", false));
  ASSERT_EQ(rt::LastRec(), total);
  std::set<long long> ids;
  std::map<int, std::vector<std::pair<int, long long>>> byWorker;
  for (rt::DbGoTop(); !rt::Eof(); rt::DbSkip(1)) {
    long long id = rt::FieldGet(1).AsInteger();
    ids.insert(id);
    byWorker[int(rt::FieldGet(2).AsInteger())].emplace_back(int(rt::FieldGet(3).AsInteger()), id);
  }
  ASSERT_EQ(ids.size(), total);  // no number twice
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), static_cast<long long>(total));
  ASSERT_EQ(byWorker.size(), size_t(kWorkers));
  for (auto& [who, rows] : byWorker) {
    ASSERT_EQ(rows.size(), size_t(kEach)) << who;
    for (size_t i = 1; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].first, rows[i - 1].first + 1) << who;  // a worker's records in order
      EXPECT_GT(rows[i].second, rows[i - 1].second) << who;    // and its numbers rising
    }
  }

  // Both indexes hold every record once, in key order.
  ASSERT_TRUE(rt::DbSetIndex(Path("data_id")));
  ASSERT_TRUE(rt::DbSetIndex(Path("data_who")));
  std::vector<Value> byId = dbftest::Column(1);
  ASSERT_EQ(byId.size(), total);
  for (uint32_t i = 0; i < total; ++i) EXPECT_EQ(byId[i].AsInteger(), i + 1);
  ASSERT_TRUE(rt::DbSetOrder(2));
  std::vector<uint32_t> order = dbftest::Forward();
  ASSERT_EQ(std::set<uint32_t>(order.begin(), order.end()).size(), total);
  std::vector<std::pair<long long, long long>> keys;
  for (uint32_t r : order) {
    ASSERT_TRUE(rt::DbGoto(r));
    keys.emplace_back(rt::FieldGet(2).AsInteger(), rt::FieldGet(3).AsInteger());
  }
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));

  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("fconf"), "Fconf", false));
  EXPECT_EQ(rt::FieldGet(1).AsString(), "     200");
}

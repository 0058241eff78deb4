// The run time's numbered work areas over dbf::Table.
#include <map>

#include "guard.h"
#include "rt/dbf.h"
#include "rt/errors.h"
#include "rt/settings.h"
#include "rt/strings.h"
#include "table.h"

namespace rt {

namespace dbf {

namespace {
// The last failure passed to Report, one for the whole process rather than one per thread;
// DbLastError answers a copy of it.
DbError gLastError;
}

// Records every failure for DbLastError, then raises it unless it is a sharing failure. The raised
// subcode is 1000 plus the DbErrorCode, and the operation name stands in when the failure names no
// file.
void Report(const char* operation, const Fail& f) {
  gLastError = DbError{f.code, operation, f.description, f.filename, f.osCode};
  // Another process holding a file is the caller's to handle (NetErr, a FALSE answer).
  if (f.sharing) return;
  RaiseError(Error{f.description, f.filename.empty() ? operation : f.filename, "DBFNTX",
                   1000 + static_cast<int>(f.code), f.osCode});
}

// Appends ext only when the last path component has no dot. "C:\data\cust" becomes
// "C:\data\cust.dbf", and "my.dir\cust" gets it too, because its only dot lies before the last
// separator; "cust.txt" is kept as it is.
std::string WithExtension(const std::string& path, const char* ext) {
  size_t slash = path.find_last_of("\\/:");
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path;
}

}  // namespace dbf

namespace {

using dbf::Fail;
using dbf::Guard;
using dbf::Table;
using dbf::Throw;

constexpr int kMaxArea = 4096;

struct Area {
  std::unique_ptr<Table> table;
  std::string alias;  // upper case
};

// State shared by the whole process: used holds only areas with an open table, in ascending order
// of number, while current may name an area with no table.
struct Areas {
  std::map<int, Area> used;
  int current = 1;
  bool netErr = false;
};

Areas& A() {
  static Areas a;
  return a;
}

// Upper-cases and trims spaces at both ends, so " cust " and "Cust" give the same key; an
// all-space alias gives an empty key, which Find never matches.
std::string AliasKey(const std::string& alias) {
  std::string s = Upper(alias);
  size_t b = s.find_first_not_of(' ');
  size_t e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

int Find(const std::string& alias) {
  std::string key = AliasKey(alias);
  if (key.empty()) return 0;
  for (auto& [n, a] : A().used)
    if (a.alias == key) return n;
  return 0;
}

// Walks the ascending keys while they run 1, 2, 3 … and stops at the first gap: with areas {1, 2,
// 4} in use it answers 3, and with {2, 3} it answers 1.
int LowestFree() {
  int n = 1;
  for (auto& [k, a] : A().used) {
    if (k != n) break;
    ++n;
  }
  if (n > kMaxArea) Throw(DbErrorCode::Argument, "No free work area");
  return n;
}

Table* Current() {
  auto it = A().used.find(A().current);
  return it == A().used.end() ? nullptr : it->second.table.get();
}

Table& Need() {
  Table* t = Current();
  if (!t) Throw(DbErrorCode::NoTable, "Work area not in use");
  return *t;
}

// Gives the bare file name without folder or last extension, so "C:\data\cust.dbf" gives "cust";
// it serves as the alias when the caller gives none.
std::string FileAlias(const std::string& path) {
  size_t s = path.find_last_of("\\/:");
  std::string n = s == std::string::npos ? path : path.substr(s + 1);
  size_t d = n.rfind('.');
  if (d != std::string::npos) n.erase(d);
  return n;
}

}  // namespace

namespace dbf {
// An empty or all-space driver name takes the default; any other name must be DBFNTX, in any case.
void CheckDriver(const std::string& driver) {
  std::string d = AliasKey(driver);
  if (!d.empty() && d != "DBFNTX") Throw(DbErrorCode::Driver, "Unknown driver: " + driver);
}
}  // namespace dbf

DbError DbLastError() { return dbf::gLastError; }

bool DbCreate(const std::string& path, const std::vector<DbField>& fields) {
  return Guard("DBCREATE", false, [&] {
    Table::Create(dbf::WithExtension(path, ".dbf"), fields);
    return true;
  });
}

bool DbCreateIndex(const std::string& name, const std::string& keyExpression, bool unique) {
  return Guard("DBCREATEINDEX", false, [&] {
    Need().CreateIndex(dbf::WithExtension(name, ".ntx"), keyExpression, unique);
    return true;
  });
}

bool DbUseArea(bool newArea, const std::string& driver, const std::string& path,
               const std::string& alias, std::optional<bool> shared, bool readOnly) {
  return Guard("DBUSEAREA", false, [&] {
    // Cleared first, so that NetErr reflects only this call, however it ends.
    A().netErr = false;
    dbf::CheckDriver(driver);
    std::string file = dbf::WithExtension(path, ".dbf");
    std::string key = AliasKey(alias.empty() ? FileAlias(path) : alias);
    if (key.empty()) Throw(DbErrorCode::Argument, "No alias", file);
    int area = newArea ? LowestFree() : A().current;
    int other = Find(key);
    // An alias may be reopened in the area that holds it, but it cannot be taken while another
    // area holds it.
    if (other && other != area) Throw(DbErrorCode::DupAlias, "Alias already in use: " + key, file);
    // The table already in the area is closed before the new one is opened, so after a failed open
    // the area has no table.
    if (!newArea) A().used.erase(area);  // closes the table that was there
    std::unique_ptr<Table> t;
    try {
      // Without an explicit shared flag, the table is shared unless the exclusive setting is on.
      t = std::make_unique<Table>(file, shared.value_or(!GetExclusive()), readOnly);
    } catch (const Fail& f) {
      // Only a sharing failure becomes a FALSE answer with NetErr set, and Report records it
      // without raising; any other failure goes on to Guard.
      if (!f.sharing) throw;
      A().netErr = true;
      dbf::Report("DBUSEAREA", f);
      return false;
    }
    A().used[area] = Area{std::move(t), key};
    A().current = area;
    return true;
  });
}

bool NetErr() { return A().netErr; }

int Select() { return A().current; }

int Select(const std::string& alias) { return Find(alias); }

bool DbSelectArea(int area) {
  return Guard("DBSELECTAREA", false, [&] {
    if (area < 0 || area > kMaxArea)
      Throw(DbErrorCode::Argument, "No work area " + std::to_string(area));
    // Area 0 picks the lowest free area; any number in range is accepted even when no table is
    // open there.
    A().current = area == 0 ? LowestFree() : area;
    return true;
  });
}

bool DbSelectArea(const std::string& alias) {
  return Guard("DBSELECTAREA", false, [&] {
    int n = Find(alias);
    if (!n) Throw(DbErrorCode::NoAlias, "Alias does not exist: " + alias);
    A().current = n;
    return true;
  });
}

// Works like DbSelectArea by alias but raises nothing: an unknown alias leaves the current area as
// it is and answers 0.
int DbSelectAreaQuiet(const std::string& alias) {
  int n = Find(alias);
  if (n) A().current = n;
  return n;
}

bool Used() { return Current() != nullptr; }

// Area 0 means the current area; an area with no table answers an empty alias.
std::string Alias(int area) {
  auto it = A().used.find(area == 0 ? A().current : area);
  return it == A().used.end() ? std::string() : it->second.alias;
}

bool DbCloseArea() {
  return Guard("DBCLOSEAREA", false, [&] {
    auto it = A().used.find(A().current);
    if (it == A().used.end()) return true;
    // The table is moved out and its area erased before Close runs, so the area is free even when
    // Close fails.
    std::unique_ptr<Table> t = std::move(it->second.table);
    A().used.erase(it);
    t->Close();
    return true;
  });
}

void DbCloseAll() {
  while (!A().used.empty()) {
    auto it = A().used.begin();
    std::unique_ptr<Table> t = std::move(it->second.table);
    A().used.erase(it);
    // Each Close runs in its own Guard, so a table that fails to close does not stop the rest.
    Guard("DBCLOSEALL", false, [&] {
      t->Close();
      return true;
    });
  }
  // With every area closed, area 1 becomes current again.
  A().current = 1;
}

bool DbCommit() {
  return Guard("DBCOMMIT", false, [&] {
    Need().Commit();
    return true;
  });
}

bool DbSetIndex(const std::string& name) {
  // An index that another process holds answers FALSE and is only kept in DbLastError(), as
  // Guard answers every sharing failure.
  return Guard("DBSETINDEX", false, [&] {
    Need().AddIndex(dbf::WithExtension(name, ".ntx"));
    return true;
  });
}

int IndexOrd() {
  Table* t = Current();
  return t ? t->Order() : 0;
}

bool DbSetOrder(int order) {
  return Guard("DBSETORDER", false, [&] {
    Need().SetOrder(order);
    return true;
  });
}

bool DbSetOrder(const std::string& name) {
  return Guard("DBSETORDER", false, [&] {
    Table& t = Need();
    int n = t.OrderOf(name);
    if (!n) Throw(DbErrorCode::NoOrder, "No index named " + name);
    t.SetOrder(n);
    return true;
  });
}

bool DbGoTop() {
  return Guard("DBGOTOP", false, [&] {
    Need().GoTop();
    return true;
  });
}

bool DbGoBottom() {
  return Guard("DBGOBOTTOM", false, [&] {
    Need().GoBottom();
    return true;
  });
}

bool DbSkip(long long n) {
  return Guard("DBSKIP", false, [&] {
    Need().Skip(n);
    return true;
  });
}

bool DbGoto(uint32_t recno) {
  return Guard("DBGOTO", false, [&] {
    Need().GoTo(recno);
    return true;
  });
}

uint32_t RecNo() {
  Table* t = Current();
  return t ? t->RecNo() : 0;
}

uint32_t LastRec() {
  // Table::LastRec is not const and can fail, so it runs under Guard and answers 0 on failure or
  // when there is no table.
  return Guard("LASTREC", uint32_t(0), [&] {
    Table* t = Current();
    return t ? t->LastRec() : 0u;
  });
}

// With no table in the current area, both Eof and Bof answer true.
bool Eof() {
  Table* t = Current();
  return t ? t->Eof() : true;
}

bool Bof() {
  Table* t = Current();
  return t ? t->Bof() : true;
}

int FCount() {
  Table* t = Current();
  return t ? static_cast<int>(t->GetFields().size()) : 0;
}

std::string FieldName(int pos) {
  Table* t = Current();
  if (!t || pos < 1 || pos > static_cast<int>(t->GetFields().size())) return {};
  return t->GetFields()[size_t(pos - 1)].name;
}

int FieldPos(const std::string& name) {
  Table* t = Current();
  return t ? t->FieldPos(name) : 0;
}

Value FieldGet(int pos) {
  return Guard("FIELDGET", Value(), [&] { return Need().Get(pos); });
}

bool FieldPut(int pos, const Value& value) {
  return Guard("FIELDPUT", false, [&] {
    Need().Put(pos, value);
    return true;
  });
}

bool DbAppend(bool releaseLocks) {
  return Guard("DBAPPEND", false, [&] {
    A().netErr = false;
    bool ok = Need().Append(releaseLocks);
    // A record that cannot be locked is answered with FALSE: NetErr() then answers true, and the
    // failure is kept for DbLastError.
    if (!ok) {
      A().netErr = true;
      dbf::Report("DBAPPEND", Fail{DbErrorCode::Lock, "Append lock failed", {}, 0, true});
    }
    return ok;
  });
}

bool FLock() {
  return Guard("FLOCK", false, [&] { return Need().FLock(); });
}

bool RLock() {
  return Guard("RLOCK", false, [&] { return Need().RLock(); });
}

bool DbUnlock(std::optional<uint32_t> recno) {
  return Guard("DBUNLOCK", false, [&] { return Need().Unlock(recno); });
}

}  // namespace rt

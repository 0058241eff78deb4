// The DBF data server: a table of its own outside the numbered work areas.
#include "guard.h"
#include "rt/dbf.h"
#include "rt/settings.h"
#include "table.h"

namespace rt {

using dbf::Fail;
using dbf::Guard;
using dbf::Table;
using dbf::Throw;

namespace {
// Calls on a server with no open table end here in a NoTable failure thrown inside the caller's
// Guard, instead of dereferencing a null pointer.
Table& Need(const std::unique_ptr<Table>& t) {
  if (!t) Throw(DbErrorCode::NoTable, "Data server not in use");
  return *t;
}
}  // namespace

DbServer::DbServer(const std::string& path, std::optional<bool> shared, bool readOnly,
                   const std::string& driver) {
  Guard("DBSERVER:INIT", false, [&] {
    dbf::CheckDriver(driver);
    try {
      // Without an explicit shared flag, the table is opened shared unless the exclusive setting
      // is on.
      t_ = std::make_unique<Table>(dbf::WithExtension(path, ".dbf"),
                                   shared.value_or(!GetExclusive()), readOnly);
    } catch (const Fail& f) {
      // Only a sharing failure is handled here. It leaves t_ null, sets netErr_ and reports under
      // this call's name. Any other failure goes on to Guard.
      if (!f.sharing) throw;
      netErr_ = true;
      dbf::Report("DBSERVER:INIT", f);
      return false;
    }
    return true;
  });
}

DbServer::~DbServer() = default;

bool DbServer::Used() const { return t_ != nullptr; }

void DbServer::Close() {
  if (!t_) return;
  // t_ is emptied before closing, so Used() answers false even when Close throws. The Table is
  // then destroyed, and its destructor's second Close returns at once because Close shuts the file
  // even on failure.
  std::unique_ptr<Table> t = std::move(t_);
  Guard("DBSERVER:CLOSE", false, [&] {
    t->Close();
    return true;
  });
}

bool DbServer::SetIndex(const std::string& name) {
  // An index that another process holds answers FALSE and is only kept in DbLastError(), as
  // Guard answers every sharing failure.
  return Guard("DBSERVER:SETINDEX", false, [&] {
    Need(t_).AddIndex(dbf::WithExtension(name, ".ntx"));
    return true;
  });
}

bool DbServer::Append(bool releaseLocks) {
  return Guard("DBSERVER:APPEND", false, [&] {
    // Table::Append answers false when another process holds the lock on the new record, so
    // netErr_ tells a lock refusal apart from a thrown failure.
    netErr_ = !Need(t_).Append(releaseLocks);
    return !netErr_;
  });
}

bool DbServer::FLock() {
  return Guard("DBSERVER:FLOCK", false, [&] { return Need(t_).FLock(); });
}

bool DbServer::RLock() {
  return Guard("DBSERVER:RLOCK", false, [&] { return Need(t_).RLock(); });
}

bool DbServer::Unlock(std::optional<uint32_t> recno) {
  return Guard("DBSERVER:UNLOCK", false, [&] { return Need(t_).Unlock(recno); });
}

// With no table, this answers 0 without failing. RecNo and Eof also answer 0 and true.
int DbServer::IndexOrd() { return t_ ? t_->Order() : 0; }

bool DbServer::SetOrder(int order) {
  return Guard("DBSERVER:SETORDER", false, [&] {
    Need(t_).SetOrder(order);
    return true;
  });
}

bool DbServer::SetOrder(const std::string& name) {
  return Guard("DBSERVER:SETORDER", false, [&] {
    Table& t = Need(t_);
    // OrderOf counts orders from 1 and answers 0 for an unknown name, which becomes a NoOrder
    // failure here.
    int n = t.OrderOf(name);
    if (!n) Throw(DbErrorCode::NoOrder, "No index named " + name);
    t.SetOrder(n);
    return true;
  });
}

bool DbServer::GoTop() {
  return Guard("DBSERVER:GOTOP", false, [&] {
    Need(t_).GoTop();
    return true;
  });
}

bool DbServer::GoBottom() {
  return Guard("DBSERVER:GOBOTTOM", false, [&] {
    Need(t_).GoBottom();
    return true;
  });
}

bool DbServer::Skip(long long n) {
  return Guard("DBSERVER:SKIP", false, [&] {
    Need(t_).Skip(n);
    return true;
  });
}

bool DbServer::GoTo(uint32_t recno) {
  return Guard("DBSERVER:GOTO", false, [&] {
    Need(t_).GoTo(recno);
    return true;
  });
}

uint32_t DbServer::RecNo() { return t_ ? t_->RecNo() : 0; }

bool DbServer::Eof() { return t_ ? t_->Eof() : true; }

Value DbServer::FieldGet(int pos) {
  return Guard("DBSERVER:FIELDGET", Value(), [&] { return Need(t_).Get(pos); });
}

Value DbServer::FieldGet(const std::string& name) {
  return Guard("DBSERVER:FIELDGET", Value(), [&] {
    Table& t = Need(t_);
    // FieldPos counts fields from 1, ignores case and trailing blanks, and answers 0 when no field
    // matches.
    int pos = t.FieldPos(name);
    if (!pos) Throw(DbErrorCode::NoField, "No field named " + name);
    return t.Get(pos);
  });
}

}  // namespace rt

#pragma once
// DBF tables (dBASE III layout, field types C, N, D and L) with NTX indexes, the run time's
// numbered work areas with aliases, network locks that other processes see, and the DBF
// data-server class.
//
// Work areas belong to the process and are used from one thread at a time. Field values are
// rt::Value: C the field's bytes as they are, N a number, D a date (empty date for a blank
// field), L a logical. Positions of fields and orders count from 1.
//
// Writes: changed fields reach the file, and the indexes their new keys, when the record pointer
// moves and at DbCommit, DbUnlock, DbAppend, a lock and close. A shared table writes its record
// count and its index pages at once; an exclusive one keeps them until DbCommit or close.
//
// Locks: a record lock is the byte at 1,000,000,000 + record number of the table file; the file
// lock is the range from 1,000,000,001 of length 1,000,000,000. An append holds the byte at
// 1,000,000,000 while it extends the table; an index is changed only while its byte at
// 1,000,000,000 is held exclusively, and read while it is held shared (or without it, from
// pages in memory, while the index header shows no change).
//
// Failures: functions answer FALSE (or 0, NIL); the reason is kept in DbLastError(). A fault of
// the caller or of a file (no table in the area, an unknown alias or field, a damaged file, a
// value of the wrong type or width) is also handed to the run time's error handling; a table
// that another process holds open (or an append that cannot lock its record) only sets NetErr().
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/api.h"
#include "rt/value.h"

namespace rt {

namespace dbf {
class Table;
}

enum class DbErrorCode {
  None = 0,
  Open,         // a file cannot be opened
  Create,       // a file cannot be created
  Read,         // a read failed
  Write,        // a write failed
  Corrupt,      // a table or index is damaged
  Unsupported,  // a field type, index layout or key expression this layer does not handle
  Driver,       // an unknown driver name
  NoTable,      // no table is open in the work area
  NoAlias,      // the alias is not open
  DupAlias,     // the alias is open already
  NoField,      // no field of that name or position
  DataType,     // a value of the wrong type for the field
  DataWidth,    // a number that does not fit its field
  NoOrder,      // no index of that number or name
  ReadOnly,     // a write to a table opened read-only
  Lock,         // a lock call failed for another reason than a held lock
  Argument,     // a bad argument
};

struct DbError {
  DbErrorCode code = DbErrorCode::None;
  std::string operation;     // the layer's function, e.g. "DBUSEAREA"
  std::string description;   // what went wrong
  std::string filename;      // the file concerned, when there is one
  unsigned long osCode = 0;  // the Win32 error, when there is one
};

// The reason of the layer's most recent failure (a later success leaves it as it was).
RT_API DbError DbLastError();

struct DbField {
  std::string name;  // upper case, at most 10 characters
  char type = 'C';   // C, N, D or L
  int len = 0;
  int dec = 0;
};

// ---- creating files (for tests and tools) ----
// Creates an empty table; the path gets ".dbf" when it has no extension.
RT_API bool DbCreate(const std::string& path, const std::vector<DbField>& fields);
// Creates an NTX index of the current area over every record, adds it to the area's indexes and
// makes it the controlling order. The name gets ".ntx" when it has no extension.
RT_API bool DbCreateIndex(const std::string& name, const std::string& keyExpression,
                          bool unique = false);

// ---- work areas ----
// Opens a table in a new work area (the lowest free one) or in the current one. The driver
// must be "DBFNTX" (any case; empty means "DBFNTX"). The alias defaults to the file's name
// without folder and extension. An omitted shared flag follows the exclusive setting.
RT_API bool DbUseArea(bool newArea, const std::string& driver, const std::string& path,
                      const std::string& alias = {}, std::optional<bool> shared = {},
                      bool readOnly = false);
// TRUE when the last open or append failed because another process holds the table or record.
RT_API bool NetErr();
RT_API int Select();                          // the current area number
RT_API int Select(const std::string& alias);  // the area of an open alias, else 0; selects nothing
RT_API bool DbSelectArea(int area);           // 0 selects the lowest free area
RT_API bool DbSelectArea(const std::string& alias);  // an alias that is not open is an error
// Selects an open alias without raising an error: answers its area number, or 0 and leaves
// the current area as it was.
RT_API int DbSelectAreaQuiet(const std::string& alias);
RT_API bool Used();
RT_API std::string Alias(int area = 0);  // "" when the area holds no table
RT_API bool DbCloseArea();
RT_API void DbCloseAll();
RT_API bool DbCommit();

// ---- indexes of the current area ----
RT_API bool DbSetIndex(const std::string& name);  // ".ntx" added when there is no extension
RT_API int IndexOrd();                            // 0 is the natural order
RT_API bool DbSetOrder(int order);
RT_API bool DbSetOrder(const std::string& name);  // the index file's name without extension

// ---- navigation (in the controlling order; deleted records hidden when GetDeleted()) ----
RT_API bool DbGoTop();
RT_API bool DbGoBottom();
RT_API bool DbSkip(long long n = 1);
RT_API bool DbGoto(uint32_t recno);
RT_API uint32_t RecNo();
RT_API uint32_t LastRec();
RT_API bool Eof();
RT_API bool Bof();

// ---- fields ----
RT_API int FCount();
RT_API std::string FieldName(int pos);
RT_API int FieldPos(const std::string& name);  // 0 when there is no such field
RT_API Value FieldGet(int pos);
RT_API bool FieldPut(int pos, const Value& value);

// ---- changes and locks ----
// Appends a blank record and locks it (in a shared table); releaseLocks first releases the
// area's other record locks.
RT_API bool DbAppend(bool releaseLocks = true);
// File lock; releases the area's record locks first.
RT_API bool FLock();
// Locks the current record; releases the area's other locks (also a file lock) first.
RT_API bool RLock();
// Releases one record's lock (FALSE when this area does not hold it) or, without a record,
// every lock of the area.
RT_API bool DbUnlock(std::optional<uint32_t> recno = {});

// The DBF data server: a table of its own (outside the numbered work areas) with its own
// record pointer, indexes and locks.
class RT_API DbServer : public Object {
 public:
  DbServer(const std::string& path, std::optional<bool> shared = {}, bool readOnly = false,
           const std::string& driver = "DBFNTX");
  ~DbServer() override;
  DbServer(const DbServer&) = delete;
  DbServer& operator=(const DbServer&) = delete;
  const char* ClassName() const override { return "DBSERVER"; }

  bool Used() const;
  bool NetErr() const { return netErr_; }
  bool SetIndex(const std::string& name);
  bool Append(bool releaseLocks = true);
  bool FLock();
  bool RLock();
  bool Unlock(std::optional<uint32_t> recno = {});
  void Close();
  int IndexOrd();
  bool SetOrder(int order);
  bool SetOrder(const std::string& name);
  bool GoTop();
  bool GoBottom();
  bool Skip(long long n = 1);
  bool GoTo(uint32_t recno);
  uint32_t RecNo();
  bool Eof();  // the run time's EOF access (EOF is a C macro)
  Value FieldGet(int pos);
  Value FieldGet(const std::string& name);

 private:
  std::unique_ptr<dbf::Table> t_;
  bool netErr_ = false;
};

}  // namespace rt

#pragma once
// One open DBF table with its NTX indexes, record pointer, record buffer and locks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "file.h"
#include "ntx.h"
#include "record.h"
#include "rt/dbf.h"

namespace rt::dbf {

class Table {
 public:
  // Opens and checks a table; a damaged one throws Corrupt without a byte being written.
  Table(const std::string& path, bool shared, bool readOnly);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  static void Create(const std::string& path, const std::vector<DbField>& fields);
  // Writes what is pending and closes the files (they are closed also when a write fails).
  void Close();

  const Fields& GetFields() const { return fields_; }
  int FieldPos(const std::string& name) const;  // 1-based, 0 when none
  Value Get(int pos) const;
  void Put(int pos, const Value& v);

  void GoTop() { GoEnd(1); }
  void GoBottom() { GoEnd(-1); }
  void Skip(long long n);
  void GoTo(uint32_t n);
  uint32_t RecNo() const { return recno_; }
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  uint32_t LastRec();

  void AddIndex(const std::string& path);
  void CreateIndex(const std::string& path, const std::string& expression, bool unique);
  int Order() const { return order_; }
  void SetOrder(int order);
  int OrderOf(const std::string& name) const;  // 0 when no index has that name

  // FALSE when the new record cannot be locked (another process holds the file lock).
  bool Append(bool releaseLocks);
  void Commit();
  bool FLock();
  bool RLock();
  bool Unlock(std::optional<uint32_t> recno);

 private:
  uint64_t RecordOffset(uint32_t n) const { return hlen_ + uint64_t(n - 1) * rlen_; }
  void ReadRecord(uint32_t n);
  void RefreshCount();
  void CheckSize(uint32_t count, bool exact) const;
  bool Visible() const;
  void SetEof();
  bool LoadFrom(uint32_t start, int dir);             // natural order
  bool LoadEntry(std::optional<Index::Entry> e, int dir);  // index order, from cursor_
  void CheckEntry(Index& x, const Index::Entry& e);
  std::optional<Index::Entry> StepIndex(Index& x, int dir);
  void StartWalk(Index& x, int dir);
  std::string EndWalk(Index& x, int dir);
  void OutOfStep(Index& x, const std::string& what);
  Index* Controlling() { return order_ ? indexes_[size_t(order_ - 1)].get() : nullptr; }
  void GoEnd(int dir);
  void Step(int dir);
  void Flush();
  void UndoAppend();
  void WriteHeaderCount();
  void ReleaseRecordLocks(std::optional<uint32_t> keep);
  void NeedWritable() const;

  File f_;
  std::string path_;
  bool shared_ = false;
  bool readOnly_ = false;
  uint32_t count_ = 0;
  uint32_t hlen_ = 0;
  uint32_t rlen_ = 0;
  Fields fields_;
  std::vector<std::unique_ptr<Index>> indexes_;
  int order_ = 0;

  std::string blank_;
  std::string rec_;  // the current record as the caller sees it
  std::string old_;  // the same record as the file and the indexes hold it
  std::vector<char> fieldDirty_;
  bool dirty_ = false;
  bool newRec_ = false;  // appended; its keys are not in the indexes yet
  uint32_t recno_ = 1;
  // The current record's place in the controlling index, when it was reached through it.
  Index::Cursor cursor_;
  bool placed_ = false;
  // A walk through the controlling index from its first entry (dir 1) or its last (-1), one
  // step at a time; any other move ends it. At its end it has met every entry once.
  struct Walk {
    int dir = 0;  // 0: none under way
    uint64_t stamp = 0;
    uint32_t entries = 0;       // hidden records' entries too
    std::vector<uint64_t> met;  // shared: the records met, one bit each
  } walk_;
  bool eof_ = true;
  bool bof_ = true;

  bool headerDirty_ = false;  // exclusive: the record count is not written yet
  bool changed_ = false;
  bool fileLock_ = false;
  std::vector<uint32_t> recLocks_;
};

}  // namespace rt::dbf

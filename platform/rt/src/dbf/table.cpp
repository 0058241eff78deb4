#include "table.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>

#include "fail.h"
#include "rt/dates.h"
#include "rt/settings.h"
#include "rt/strings.h"

namespace rt::dbf {

namespace {

constexpr uint64_t kLockBase = 1000000000ull;  // + record number: that record's lock
constexpr uint64_t kAppendByte = kLockBase;    // held while a record is added
constexpr uint64_t kFileLockStart = kLockBase + 1;
constexpr uint64_t kFileLockLength = 1000000000ull;
constexpr unsigned char kEofMark = 0x1A;

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Last-update date of the header: year - 1900, month, day.
void Today(unsigned char* p) {
  Date d = rt::Today();
  p[0] = static_cast<unsigned char>(std::clamp(Year(d) - 1900, 0, 255));
  p[1] = static_cast<unsigned char>(Month(d));
  p[2] = static_cast<unsigned char>(Day(d));
}

// Holds the append byte of a shared table for the length of a scope.
class AppendLock {
 public:
  AppendLock(File& f, bool shared, bool exclusive) : f_(f), on_(shared) {
    if (on_) f_.Lock(kAppendByte, 1, exclusive, true);
  }
  ~AppendLock() {
    if (on_) f_.Unlock(kAppendByte, 1);
  }
  AppendLock(const AppendLock&) = delete;
  AppendLock& operator=(const AppendLock&) = delete;

 private:
  File& f_;
  bool on_;
};

}  // namespace

Table::Table(const std::string& path, bool shared, bool readOnly)
    : path_(path), shared_(shared), readOnly_(readOnly) {
  f_.Open(path, shared, readOnly);
  auto corrupt = [&](const std::string& what) {
    Throw(DbErrorCode::Corrupt, "Table damaged: " + what, path);
  };
  AppendLock lock(f_, shared_, false);
  uint64_t size = f_.Size();
  if (size < 32) corrupt("file shorter than its header");
  unsigned char h[32];
  f_.Read(0, h, sizeof h);
  count_ = U32(h + 4);
  hlen_ = U16(h + 8);
  rlen_ = U16(h + 10);
  if (hlen_ < 32 + 32 + 1 || size < hlen_) corrupt("header truncated");
  if (rlen_ < 2) corrupt("bad record length");
  std::vector<unsigned char> hdr(hlen_);
  f_.Read(0, hdr.data(), hlen_);
  uint32_t pos = 32;
  int offset = 1;
  for (;; pos += 32) {
    if (pos >= hlen_) corrupt("field list not terminated");
    if (hdr[pos] == 0x0D) {
      // Writers pad the header after the list with zero, CR or end-of-file bytes; a record's
      // deleted flag there means a header length that would read every record late.
      for (uint32_t k = pos + 1; k < hlen_; ++k)
        if (hdr[k] != 0 && hdr[k] != 0x0D && hdr[k] != kEofMark)
          corrupt("header length does not agree with the field list");
      break;
    }
    if (pos + 32 > hlen_) corrupt("field list not terminated");
    const unsigned char* d = hdr.data() + pos;
    FieldDesc f;
    size_t n = strnlen(reinterpret_cast<const char*>(d), 11);
    f.name = Upper(std::string(reinterpret_cast<const char*>(d), n));
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    f.type = static_cast<char>(d[11]);
    f.len = d[16];
    f.dec = d[17];
    if (f.name.empty()) corrupt("field without a name");
    switch (f.type) {
      case 'C':
        f.len += f.dec * 256;  // long character fields keep the high byte in the decimals
        f.dec = 0;
        break;
      case 'N':
        if (f.len > 20 || (f.dec > 0 && f.dec + 2 > f.len)) corrupt("bad numeric field " + f.name);
        break;
      case 'D':
        if (f.len != 8) corrupt("bad date field " + f.name);
        break;
      case 'L':
        if (f.len != 1) corrupt("bad logical field " + f.name);
        break;
      default:
        Throw(DbErrorCode::Unsupported,
              std::string("Field type ") + (f.type >= ' ' ? std::string(1, f.type) : "?") +
                  " of field " + f.name + " not supported",
              path);
    }
    if (f.len < 1) corrupt("field of no width " + f.name);
    f.offset = offset;
    offset += f.len;
    fields_.push_back(std::move(f));
  }
  if (fields_.empty()) corrupt("no fields");
  if (static_cast<uint32_t>(offset) != rlen_) corrupt("record length does not match the fields");
  CheckSize(count_, true);
  blank_.assign(rlen_, ' ');
  rec_ = old_ = blank_;
  fieldDirty_.assign(fields_.size(), 0);
  GoTop();
}

// exact: the file must hold exactly the records the header counts (an end mark may follow);
// otherwise at least those (another process may be adding one).
void Table::CheckSize(uint32_t count, bool exact) const {
  uint64_t size = f_.Size();
  if (!exact) {
    if (size < hlen_ + uint64_t(count) * rlen_)
      Throw(DbErrorCode::Corrupt,
            "Table damaged: record count in the header (" + std::to_string(count) +
                ") does not agree with the file size",
            path_);
    return;
  }
  uint64_t data = size - hlen_;
  if (data % rlen_ == 1) {
    unsigned char c;
    f_.Read(hlen_ + data - 1, &c, 1);
    if (c == kEofMark) --data;
  }
  if (data % rlen_ != 0)
    Throw(DbErrorCode::Corrupt, "Table damaged: file truncated within a record", path_);
  uint64_t records = data / rlen_;
  if (records != count)
    Throw(DbErrorCode::Corrupt,
          "Table damaged: record count in the header (" + std::to_string(count) +
              ") does not agree with the file size (" + std::to_string(records) + " records)",
          path_);
}

Table::~Table() {
  try {
    Close();
  } catch (...) {
  }
}

void Table::Create(const std::string& path, const std::vector<DbField>& fields) {
  if (fields.empty() || fields.size() > 1000)
    Throw(DbErrorCode::Argument, "A table needs between 1 and 1000 fields", path);
  std::vector<unsigned char> h(32 + 32 * fields.size() + 2, 0);
  uint32_t rlen = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    const DbField& f = fields[i];
    std::string name = Upper(f.name);
    bool ok = !name.empty() && name.size() <= 10 &&
              name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
    switch (f.type) {
      case 'C':
        ok = ok && f.len >= 1 && f.len <= 65535 && f.dec == 0;
        break;
      case 'N':
        ok = ok && f.len >= 1 && f.len <= 20 && f.dec >= 0 && (f.dec == 0 || f.dec + 2 <= f.len);
        break;
      case 'D':
        ok = ok && f.len == 8 && f.dec == 0;
        break;
      case 'L':
        ok = ok && f.len == 1 && f.dec == 0;
        break;
      default:
        ok = false;
    }
    if (!ok) Throw(DbErrorCode::Argument, "Bad field definition: " + f.name, path);
    unsigned char* d = h.data() + 32 + 32 * i;
    std::memcpy(d, name.data(), name.size());
    d[11] = static_cast<unsigned char>(f.type);
    d[16] = static_cast<unsigned char>(f.len & 0xFF);
    d[17] = static_cast<unsigned char>(f.type == 'C' ? f.len >> 8 : f.dec);
    rlen += static_cast<uint32_t>(f.len);
  }
  if (rlen > 65535) Throw(DbErrorCode::Argument, "Record too long", path);
  h[0] = 0x03;
  Today(h.data() + 1);
  uint32_t hlen = static_cast<uint32_t>(h.size());
  h[8] = static_cast<unsigned char>(hlen);
  h[9] = static_cast<unsigned char>(hlen >> 8);
  h[10] = static_cast<unsigned char>(rlen);
  h[11] = static_cast<unsigned char>(rlen >> 8);
  h[hlen - 2] = 0x0D;
  h.push_back(kEofMark);
  File f;
  f.Create(path);
  f.Write(0, h.data(), h.size());
}

void Table::Close() {
  if (!f_.IsOpen()) return;
  struct Closer {
    Table& t;
    ~Closer() {
      t.ReleaseRecordLocks(std::nullopt);
      if (t.fileLock_ && t.f_.IsOpen()) t.f_.Unlock(kFileLockStart, kFileLockLength);
      t.fileLock_ = false;
      t.indexes_.clear();
      t.f_.Close();
    }
  } closer{*this};
  if (readOnly_) return;
  // Each step is made even when one before it failed: a record count left unwritten would
  // make the table unreadable. The first failure is reported.
  std::exception_ptr failed;
  auto step = [&](auto&& f) {
    try {
      f();
    } catch (...) {
      if (!failed) failed = std::current_exception();
    }
  };
  step([&] { Flush(); });
  for (auto& x : indexes_) step([&] { x->Flush(false); });
  step([&] {
    if (headerDirty_) {
      WriteHeaderCount();
    } else if (changed_) {
      unsigned char d[3];
      Today(d);
      f_.Write(1, d, 3);
    }
  });
  if (failed) std::rethrow_exception(failed);
}

int Table::FieldPos(const std::string& name) const {
  std::string n = Upper(name);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].name == n) return static_cast<int>(i + 1);
  return 0;
}

Value Table::Get(int pos) const {
  if (pos < 1 || pos > static_cast<int>(fields_.size()))
    Throw(DbErrorCode::NoField, "No field at position " + std::to_string(pos), path_);
  return Decode(fields_[size_t(pos - 1)], rec_.data());
}

void Table::NeedWritable() const {
  if (readOnly_) Throw(DbErrorCode::ReadOnly, "Table opened read-only", path_);
}

void Table::Put(int pos, const Value& v) {
  if (pos < 1 || pos > static_cast<int>(fields_.size()))
    Throw(DbErrorCode::NoField, "No field at position " + std::to_string(pos), path_);
  NeedWritable();
  if (eof_) return;  // the empty record past the end takes no values
  try {
    Encode(fields_[size_t(pos - 1)], v, rec_.data());
  } catch (Fail& f) {
    f.filename = path_;
    throw;
  }
  fieldDirty_[size_t(pos - 1)] = 1;
  dirty_ = true;
}

void Table::ReadRecord(uint32_t n) {
  f_.Read(RecordOffset(n), rec_.data(), rlen_);
  old_ = rec_;
  recno_ = n;
  eof_ = bof_ = false;
}

void Table::RefreshCount() {
  if (!shared_) return;
  unsigned char b[4];
  f_.Read(4, b, 4);
  uint32_t c = U32(b);
  if (c != count_) {
    CheckSize(c, false);
    count_ = c;
  }
}

uint32_t Table::LastRec() {
  RefreshCount();
  return count_;
}

bool Table::Visible() const { return !(GetDeleted() && rec_[0] == '*'); }

void Table::SetEof() {
  placed_ = false;
  rec_ = old_ = blank_;
  recno_ = count_ + 1;
  eof_ = true;
  bof_ = false;
}

bool Table::LoadFrom(uint32_t start, int dir) {
  placed_ = false;
  for (uint32_t r = start; r >= 1 && r <= count_; r += static_cast<uint32_t>(dir)) {
    ReadRecord(r);
    if (Visible()) return true;
  }
  return false;
}

// Lands on the entry e that cursor_ stands on, and walks on in direction dir past hidden
// records.
bool Table::LoadEntry(std::optional<Index::Entry> e, int dir) {
  Index& x = *Controlling();
  placed_ = false;
  while (e) {
    if (e->rec > count_) RefreshCount();
    if (e->rec > count_)
      Throw(DbErrorCode::Corrupt, "Index damaged: it names a record past the end of the table",
            x.Path());
    if (walk_.dir) {
      ++walk_.entries;
      if (!walk_.met.empty()) {
        size_t i = e->rec / 64;
        if (i >= walk_.met.size()) walk_.met.resize(i + 1);
        walk_.met[i] |= uint64_t(1) << (e->rec % 64);
      }
    }
    ReadRecord(e->rec);
    CheckEntry(x, *e);
    placed_ = true;
    if (Visible()) return true;
    e = StepIndex(x, dir);
  }
  placed_ = false;
  return false;
}

// A record whose key is not the entry's: the table was changed without its index (or the
// entry is damaged). Another process may just have changed both: under the index lock the
// two are seen as that writer left them.
void Table::CheckEntry(Index& x, const Index::Entry& e) {
  if (x.KeyOf(rec_.data()) == e.key) return;
  bool stale = true;
  if (shared_) {
    x.Steady([&] {
      ReadRecord(e.rec);
      Index::Cursor c;
      stale = x.KeyOf(rec_.data()) != e.key && x.Find(c, e.key, e.rec).has_value();
    });
  }
  if (stale)
    Throw(DbErrorCode::Corrupt,
          "Index damaged: out of step with its table at record " + std::to_string(e.rec),
          x.Path());
}

// The entry next to the current record's. A record reached through the index steps from
// its place there; any other (or one whose entry has gone since) is placed by its own key.
std::optional<Index::Entry> Table::StepIndex(Index& x, int dir) {
  if (placed_) {
    bool lost = false;
    std::optional<Index::Entry> e = x.Step(cursor_, dir, lost);
    if (!lost) return e;
  }
  std::optional<Index::Entry> next;
  auto place = [&] {
    if (shared_) ReadRecord(recno_);  // another process may have changed it
    std::string key = x.KeyOf(rec_.data());
    if (x.Find(cursor_, key, recno_)) {
      bool lost = false;
      next = x.Step(cursor_, dir, lost);
      return;
    }
    // A unique index holds only the first record of each key.
    if (!x.Unique())
      Throw(DbErrorCode::Corrupt,
            "Index damaged: out of step with its table, record " + std::to_string(recno_) +
                " is not in it",
            x.Path());
    next = dir > 0 ? x.After(cursor_, key, recno_) : x.Before(cursor_, key, recno_);
  };
  if (shared_)
    x.Steady(place);
  else
    place();
  return next;
}

void Table::StartWalk(Index& x, int dir) {
  walk_.dir = dir;
  walk_.stamp = x.Stamp();
  walk_.entries = 0;
  walk_.met.clear();
  if (shared_ && !x.Unique()) walk_.met.assign(count_ / 64 + 1, 0);
}

// The walk under way has reached the end of the index in direction dir. A complete walk over
// an index that did not change meanwhile has met one entry for each record of the table,
// hidden ones too (a unique index: at most one). Answers how the two disagree, or "".
std::string Table::EndWalk(Index& x, int dir) {
  Walk w = std::move(walk_);
  walk_ = Walk{};
  if (w.dir != dir || w.stamp != x.Stamp()) return {};
  auto agrees = [&] { return x.Unique() ? w.entries <= count_ : w.entries == count_; };
  if (agrees()) return {};
  auto counts = [&] {
    return "a walk met " + std::to_string(w.entries) + " entries for " +
           std::to_string(count_) + " records";
  };
  if (!shared_) return counts();
  // Another process adding a record writes it blank, and its fields with its keys under the
  // index lock: under that lock, records missing from a walk can only be such blank ones.
  std::string problem;
  x.Steady([&] {
    if (w.stamp != x.Stamp()) return;  // changed since the walk saw it
    RefreshCount();
    if (agrees()) return;
    if (w.entries > count_ || w.met.empty()) {
      problem = counts();
      return;
    }
    std::string rec(rlen_, ' ');
    for (uint32_t r = 1; r <= count_; ++r) {
      size_t i = r / 64;
      if (i < w.met.size() && (w.met[i] >> (r % 64) & 1)) continue;
      f_.Read(RecordOffset(r), rec.data(), rlen_);
      if (rec != blank_) {
        problem = counts() + ", record " + std::to_string(r) + " not among them";
        return;
      }
    }
  });
  return problem;
}

void Table::OutOfStep(Index& x, const std::string& what) {
  Throw(DbErrorCode::Corrupt, "Index damaged: out of step with its table: " + what, x.Path());
}

// The first record (dir 1) or the last (-1) in the current order; in an index, the start of a
// walk.
void Table::GoEnd(int dir) {
  walk_ = Walk{};
  try {
    Flush();
    RefreshCount();
    Index* x = Controlling();
    std::string problem;
    bool found;
    if (x) {
      std::optional<Index::Entry> e = dir > 0 ? x->First(cursor_) : x->Last(cursor_);
      StartWalk(*x, dir);
      found = LoadEntry(e, dir);
      if (!found) problem = EndWalk(*x, dir);
    } else {
      found = LoadFrom(dir > 0 ? 1 : count_, dir);
    }
    if (!found) {
      SetEof();
      bof_ = true;
    }
    if (!problem.empty()) OutOfStep(*x, problem);
  } catch (...) {
    walk_ = Walk{};
    throw;
  }
}

void Table::Step(int dir) {
  Index* x = Controlling();
  if (walk_.dir != dir) walk_ = Walk{};
  std::string problem;
  if (dir > 0) {
    if (eof_) return;
    bool found;
    if (x) {
      found = LoadEntry(StepIndex(*x, 1), 1);
      if (!found) problem = EndWalk(*x, 1);
    } else {
      found = LoadFrom(recno_ + 1, 1);
      if (!found && shared_) {
        RefreshCount();  // another process may have added records
        found = LoadFrom(recno_ + 1, 1);
      }
    }
    if (!found) SetEof();
    if (!problem.empty()) OutOfStep(*x, problem);
    return;
  }
  if (eof_) {
    GoBottom();
    bof_ = eof_;
    return;
  }
  bool found;
  if (x) {
    found = LoadEntry(StepIndex(*x, -1), -1);
    if (!found) problem = EndWalk(*x, -1);
  } else {
    found = LoadFrom(recno_ - 1, -1);
  }
  if (!found) {
    GoTop();
    bof_ = true;
  }
  if (!problem.empty()) OutOfStep(*x, problem);
}

void Table::Skip(long long n) {
  try {
    Flush();
    if (n == 0) {
      if (!eof_) ReadRecord(recno_);
      return;
    }
    int dir = n > 0 ? 1 : -1;
    for (long long i = 0; i < (n > 0 ? n : -n); ++i) {
      Step(dir);
      if ((dir > 0 && eof_) || (dir < 0 && bof_)) break;
    }
  } catch (...) {
    walk_ = Walk{};
    throw;
  }
}

void Table::GoTo(uint32_t n) {
  walk_ = Walk{};
  Flush();
  placed_ = false;
  if (n > count_) RefreshCount();
  if (n >= 1 && n <= count_)
    ReadRecord(n);
  else
    SetEof();
}

void Table::AddIndex(const std::string& path) {
  Flush();
  auto twice = [&] {
    Throw(DbErrorCode::Argument, "Index already open in this work area", path);
  };
  for (auto& o : indexes_)
    if (File::SamePath(o->Path(), path)) twice();
  auto x = std::make_unique<Index>(path, fields_, shared_, readOnly_);
  for (auto& o : indexes_)
    if (o->SameFile(*x)) twice();
  indexes_.push_back(std::move(x));
  if (order_ != 0) return;
  uint32_t rec = recno_;
  bool eof = eof_;
  order_ = 1;
  try {
    GoTop();
  } catch (...) {
    // An index that cannot be read is not kept: a retry would add it a second time.
    indexes_.pop_back();
    order_ = 0;
    try {
      if (eof)
        SetEof();
      else
        GoTo(rec);
    } catch (...) {
    }
    throw;
  }
}

void Table::CreateIndex(const std::string& path, const std::string& expression, bool unique) {
  NeedWritable();
  Flush();
  Index::Create(path, expression, fields_, unique);
  auto x = std::make_unique<Index>(path, fields_, shared_, readOnly_);
  RefreshCount();
  x->Begin();
  try {
    for (uint32_t r = 1; r <= count_; ++r) {
      f_.Read(RecordOffset(r), rec_.data(), rlen_);
      x->Insert(x->KeyOf(rec_.data()), r);
    }
  } catch (...) {
    x->Abort();
    rec_ = old_;
    throw;
  }
  rec_ = old_;
  x->Commit();
  x->Flush(false);
  indexes_.push_back(std::move(x));
  order_ = static_cast<int>(indexes_.size());
  GoTop();
}

void Table::SetOrder(int order) {
  if (order < 0 || order > static_cast<int>(indexes_.size()))
    Throw(DbErrorCode::NoOrder, "No index of order " + std::to_string(order), path_);
  Flush();
  order_ = order;
  placed_ = false;
  walk_ = Walk{};
}

int Table::OrderOf(const std::string& name) const {
  std::string n = Upper(name);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  for (size_t i = 0; i < indexes_.size(); ++i)
    if (indexes_[i]->Name() == n) return static_cast<int>(i + 1);
  return 0;
}

void Table::Flush() {
  if (!dirty_ && !newRec_) return;
  // Every index is locked before any is changed. Only the first lock is waited for: when a
  // further one is held elsewhere, all are let go and taken again, so that two processes
  // that opened the indexes in different orders never wait for each other.
  auto abortAll = [&] {
    for (auto& x : indexes_) x->Abort();
  };
  size_t committed = 0;
  try {
    for (size_t begun = 0; begun < indexes_.size();) {
      if (indexes_[begun]->Begin(begun == 0)) {
        ++begun;
      } else {
        abortAll();
        begun = 0;
        ::Sleep(1);
      }
    }
    // An index that already names the new record (or one past the table's end) holds an entry
    // left from damage. Records that other processes added after this one may be in the
    // indexes already; none is past the table's end.
    const std::function<bool(uint32_t)> stale = [&](uint32_t top) {
      RefreshCount();
      return top > count_ || count_ == recno_;
    };
    // Work out every index change first: a damaged index then stops the write before any
    // byte of the table or of another index has changed.
    for (auto& xp : indexes_) {
      Index& x = *xp;
      std::string key = x.KeyOf(rec_.data());
      if (newRec_) {
        x.Insert(key, recno_, stale);
      } else {
        std::string before = x.KeyOf(old_.data());
        if (before != key) {
          x.Remove(before, recno_);
          x.Insert(key, recno_);
        }
      }
    }
    if (dirty_) {
      for (size_t i = 0; i < fields_.size();) {
        if (!fieldDirty_[i]) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < fields_.size() && fieldDirty_[j]) ++j;  // neighbours go out in one write
        size_t from = size_t(fields_[i].offset);
        size_t to = size_t(fields_[j - 1].offset + fields_[j - 1].len);
        f_.Write(RecordOffset(recno_) + from, rec_.data() + from, to - from);
        i = j;
      }
    }
    for (auto& x : indexes_) {
      x->Commit();
      ++committed;
    }
  } catch (...) {
    abortAll();
    if (newRec_) {
      if (committed)
        Throw(DbErrorCode::Corrupt,
              "Table and index out of step: record " + std::to_string(recno_) +
                  " is in some of its indexes only",
              path_);
      UndoAppend();
    }
    throw;
  }
  old_ = rec_;
  std::fill(fieldDirty_.begin(), fieldDirty_.end(), 0);
  dirty_ = newRec_ = false;
  changed_ = true;
}

// A record appended whose keys could not be added: it is taken off the table again (the
// count and the file's length as before), when no other record has been added after it.
void Table::UndoAppend() {
  uint32_t n = recno_;
  newRec_ = dirty_ = false;
  std::fill(fieldDirty_.begin(), fieldDirty_.end(), 0);
  bool undone = false;
  try {
    AppendLock lock(f_, shared_, true);
    unsigned char b[4];
    f_.Read(4, b, 4);
    if (n == count_ && (!shared_ || U32(b) == n)) {
      const char mark = static_cast<char>(kEofMark);
      f_.Write(RecordOffset(n), &mark, 1);
      f_.SetSize(RecordOffset(n) + 1);
      count_ = n - 1;
      if (shared_)
        WriteHeaderCount();
      else
        headerDirty_ = true;
      undone = true;
    }
  } catch (...) {
  }
  auto it = std::find(recLocks_.begin(), recLocks_.end(), n);
  if (it != recLocks_.end()) {
    f_.Unlock(kLockBase + n, 1);
    recLocks_.erase(it);
  }
  SetEof();
  if (!undone)
    Throw(DbErrorCode::Corrupt,
          "Table and index out of step: record " + std::to_string(n) +
              " was added to the table but not to its indexes",
          path_);
}

void Table::WriteHeaderCount() {
  unsigned char h[7];
  Today(h);
  Put32(h + 3, count_);
  f_.Write(1, h, sizeof h);
  headerDirty_ = false;
}

bool Table::Append(bool releaseLocks) {
  NeedWritable();
  Flush();
  std::string rec = blank_;
  rec.push_back(static_cast<char>(kEofMark));
  uint32_t n;
  if (shared_) {
    AppendLock lock(f_, true, true);
    RefreshCount();
    n = count_ + 1;
    if (releaseLocks) ReleaseRecordLocks(std::nullopt);
    bool locked = false;
    if (!fileLock_) {
      if (!f_.Lock(kLockBase + n, 1, true, false)) return false;
      locked = true;
    }
    try {
      f_.Write(RecordOffset(n), rec.data(), rec.size());
      count_ = n;
      WriteHeaderCount();
    } catch (...) {
      if (locked) f_.Unlock(kLockBase + n, 1);
      throw;
    }
    if (locked) recLocks_.push_back(n);
  } else {
    n = count_ + 1;
    f_.Write(RecordOffset(n), rec.data(), rec.size());
    count_ = n;
    headerDirty_ = true;
  }
  rec_ = old_ = blank_;
  recno_ = n;
  placed_ = false;
  walk_ = Walk{};
  eof_ = bof_ = false;
  newRec_ = true;
  changed_ = true;
  return true;
}

void Table::Commit() {
  Flush();
  if (readOnly_) return;
  for (auto& x : indexes_) x->Flush(true);
  if (headerDirty_) WriteHeaderCount();
  f_.Flush();
}

void Table::ReleaseRecordLocks(std::optional<uint32_t> keep) {
  std::vector<uint32_t> kept;
  for (uint32_t r : recLocks_) {
    if (keep && r == *keep)
      kept.push_back(r);
    else if (f_.IsOpen())
      f_.Unlock(kLockBase + r, 1);
  }
  recLocks_ = std::move(kept);
}

bool Table::FLock() {
  if (!shared_) return true;
  Flush();
  if (fileLock_) return true;
  ReleaseRecordLocks(std::nullopt);
  if (!f_.Lock(kFileLockStart, kFileLockLength, true, false)) return false;
  fileLock_ = true;
  // What others committed before the lock is what this process must now see.
  RefreshCount();
  if (!eof_ && recno_ <= count_) ReadRecord(recno_);
  return true;
}

bool Table::RLock() {
  if (eof_) return false;
  if (!shared_) return true;
  Flush();
  if (fileLock_) {
    f_.Unlock(kFileLockStart, kFileLockLength);
    fileLock_ = false;
  }
  ReleaseRecordLocks(recno_);
  if (recLocks_.empty()) {
    if (!f_.Lock(kLockBase + recno_, 1, true, false)) return false;
    recLocks_.push_back(recno_);
  }
  RefreshCount();
  ReadRecord(recno_);
  return true;
}

bool Table::Unlock(std::optional<uint32_t> recno) {
  Flush();
  if (!shared_) return true;
  if (recno) {
    auto it = std::find(recLocks_.begin(), recLocks_.end(), *recno);
    if (it == recLocks_.end()) return false;
    f_.Unlock(kLockBase + *recno, 1);
    recLocks_.erase(it);
    return true;
  }
  ReleaseRecordLocks(std::nullopt);
  if (fileLock_) f_.Unlock(kFileLockStart, kFileLockLength);
  fileLock_ = false;
  return true;
}

}  // namespace rt::dbf

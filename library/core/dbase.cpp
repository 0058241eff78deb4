#include "quarnex/dbase.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "gui/msgbox.h"
#include "rt/errors.h"
#include "rt/files.h"
#include "rt/numbers.h"
#include "rt/seams.h"
#include "rt/strings.h"

namespace {

// The pause between two tries: it holds the thread and processes no messages.
void Pause() { rt::seams::Sleep(1000); }

// One try, then up to `retries` more (at least one), each after a pause. A try that sets
// `stop` ends the tries at once.
template <class Op>
bool WithRetries(int retries, Op op, const bool& stop = false) {
  if (op()) return true;
  for (int i = 0, n = std::max(retries, 1); i < n && !stop; ++i) {
    Pause();
    if (op()) return true;
  }
  return false;
}

void Box(const std::string& text, const char* caption) {
  gui::MsgBox(nullptr, text, caption, MB_OK | MB_ICONSTOP).Show();
}

void Fault(const std::string& description, const char* operation, int code) {
  rt::RaiseError(rt::Error{description, operation, "BASE", code, 0});
}

// The alias named by a string or a symbol; "" for anything else.
std::string AliasOf(const rt::Value& v) {
  if (v.IsString()) return v.AsString();
  if (v.IsSymbol()) return v.AsSymbol().Name();
  return {};
}

// The area named by alias or number that holds a table; 0 (with an error raised) otherwise.
int AreaOf(const rt::Value& v, const char* operation) {
  int n = 0;
  if (v.IsNumber()) {
    n = static_cast<int>(v.AsInteger());
    if (n > 0 && rt::Alias(n).empty()) n = 0;
  } else {
    n = rt::Select(AliasOf(v));
  }
  if (n <= 0) Fault("Alias does not exist", operation, 1002);
  return n;
}

// Selects an area for the length of a scope and then the one that was current.
class AreaScope {
 public:
  AreaScope() : before_(rt::Select()) {}
  ~AreaScope() { rt::DbSelectArea(before_); }
  AreaScope(const AreaScope&) = delete;
  AreaScope& operator=(const AreaScope&) = delete;

 private:
  int before_;
};

// The largest value of a key of that many digits: that many nines.
double Nines(int length) { return std::pow(10.0, std::clamp(length, 0, 18)) - 1; }

double NumberOf(const rt::Value& v) { return v.IsNumber() ? v.AsNumber() : rt::Val(v.AsString()); }

rt::Value NumberValue(double n) {
  if (n == std::floor(n) && std::fabs(n) < 9.0e15) return rt::Value(static_cast<long long>(n));
  return rt::Value(n);
}

// What FindKey needs of a work area or of a data server.
class KeyWalk {
 public:
  virtual ~KeyWalk() = default;
  virtual int IndexOrd() = 0;
  virtual bool SetOrder(const rt::Value& order) = 0;
  virtual void GoTop() = 0;
  virtual void GoBottom() = 0;
  virtual void Skip() = 0;
  virtual void GoTo(uint32_t recno) = 0;
  virtual uint32_t RecNo() = 0;
  virtual bool Eof() = 0;
  virtual rt::Value Key() = 0;
};

class AreaWalk : public KeyWalk {
 public:
  explicit AreaWalk(int pos) : pos_(pos) {}
  int IndexOrd() override { return rt::IndexOrd(); }
  bool SetOrder(const rt::Value& o) override {
    if (o.IsNumber()) return rt::DbSetOrder(static_cast<int>(o.AsInteger()));
    if (o.IsString() || o.IsSymbol()) return rt::DbSetOrder(AliasOf(o));
    return true;  // no order given: the current one
  }
  void GoTop() override { rt::DbGoTop(); }
  void GoBottom() override { rt::DbGoBottom(); }
  void Skip() override { rt::DbSkip(1); }
  void GoTo(uint32_t r) override { rt::DbGoto(r); }
  uint32_t RecNo() override { return rt::RecNo(); }
  bool Eof() override { return rt::Eof(); }
  rt::Value Key() override { return rt::FieldGet(pos_); }

 private:
  int pos_;
};

class ServerWalk : public KeyWalk {
 public:
  ServerWalk(rt::DbServer& s, std::string field) : s_(s), field_(std::move(field)) {}
  int IndexOrd() override { return s_.IndexOrd(); }
  bool SetOrder(const rt::Value& o) override {
    if (o.IsNumber()) return s_.SetOrder(static_cast<int>(o.AsInteger()));
    if (o.IsString() || o.IsSymbol()) return s_.SetOrder(AliasOf(o));
    return true;
  }
  void GoTop() override { s_.GoTop(); }
  void GoBottom() override { s_.GoBottom(); }
  void Skip() override { s_.Skip(1); }
  void GoTo(uint32_t r) override { s_.GoTo(r); }
  uint32_t RecNo() override { return s_.RecNo(); }
  bool Eof() override { return s_.Eof(); }
  rt::Value Key() override { return s_.FieldGet(field_); }

 private:
  rt::DbServer& s_;
  std::string field_;
};

rt::Value FreeKey(KeyWalk& w, int keyLength, const rt::Value& order) {
  int before = w.IndexOrd();
  if (!w.SetOrder(order)) return rt::Value();
  w.GoTop();
  const bool numeric = w.Key().IsNumber();
  const uint32_t first = w.RecNo();
  const double nines = Nines(keyLength);
  std::optional<double> free;
  w.GoTop();
  double low = NumberOf(w.Key());
  if (low > 1) {
    free = low - 1;
  } else {
    w.GoBottom();
    double high = NumberOf(w.Key());
    if (high < nines) {
      free = high + 1;
    } else {
      // Every value from 1 on is looked for in key order; a repeated key (or one below the
      // value sought) is passed over, so a value that is taken is never answered.
      w.GoTop();
      for (double k = 1; !w.Eof(); w.Skip()) {
        double key = NumberOf(w.Key());
        if (key > k) {
          free = k;
          break;
        }
        if (key == k) ++k;
      }
    }
  }
  w.GoTo(first);
  w.SetOrder(rt::Value(before));
  if (!free) return rt::Value();
  if (numeric) return NumberValue(*free);
  return rt::Value(rt::PadL(rt::AllTrim(rt::Str(NumberValue(*free), 20)), keyLength));
}

bool NeedServer(rt::DbServer* server, const char* operation) {
  if (server) return true;
  Fault("Argument error: no data server", operation, 1003);
  return false;
}

}  // namespace

extern "C" {

QX_API bool NetUse(const std::string& path, const std::string& alias, std::optional<bool> shared,
                   int retries, bool newArea, const std::string& driver) {
  bool failedOtherwise = false;
  return WithRetries(
      retries,
      [&] {
        if (rt::DbUseArea(newArea, driver, path, alias, shared, false)) return true;
        // Only another process holding the table is worth another try; any other failure has
        // been raised as an error and is answered at once.
        failedOtherwise = !rt::NetErr();
        return false;
      },
      failedOtherwise);
}

QX_API bool NetInd(const std::string& index, int tries) {
  for (int i = 0, n = std::max(tries, 2); i < n; ++i) {
    if (rt::DbSetIndex(index)) return true;
    Pause();
  }
  return false;
}

QX_API bool OpenDbf(const std::string& path, const std::optional<std::string>& alias,
                    const rt::Value& indexes, bool newArea, int retries,
                    const std::string& driver) {
  if (!rt::File(path + ".dbf")) {
    Box("Не найден файл:" + path + ".dbf", "Ошибка!");
    return false;
  }
  std::string name = alias.value_or(path.substr(path.rfind('\\') + 1));  // npos + 1 is 0
  if (rt::Select(name) > 0) {
    rt::DbSelectArea(name);
    rt::DbGoTop();
    return true;
  }
  // The files checked are the files opened, also when a name holds a dot of its own.
  if (!NetUse(path + ".dbf", name, retries != 0, retries, newArea, driver)) {
    Box("Блокировка  открытия файла:" + path + ".DBF", "Ошибка!");
    return false;
  }
  if (indexes.IsString()) {
    const std::string& index = indexes.AsString();
    if (!rt::File(index + ".ntx")) {
      Box("Не найден файл:" + index + ".ntx", "Ошибка");
      return false;
    }
    if (!NetInd(index + ".ntx", retries)) {
      Box("Блокировка при открытии файла:" + path + ".dbf", "Ошибка");
      return false;
    }
  } else if (indexes.IsArray() && indexes.AsArray()) {
    for (const rt::Value& v : *indexes.AsArray()) {
      if (!v.IsString()) {
        Fault("Argument error: index name is not a string", "OpenDbf", 1003);
        return false;
      }
      const std::string& index = v.AsString();
      if (!rt::File(index + ".ntx")) {
        Box("Не найден файл:" + index + ".ntx", "Ошибка!");
        return false;
      }
      if (!NetInd(index + ".ntx", retries)) {
        Box("Блокировка при открытии файла:" + index, "Ошибка!");
        return false;
      }
    }
  }
  return true;
}

QX_API bool AddRec(int retries) {
  bool failedOtherwise = false;
  return WithRetries(
      retries,
      [&] {
        if (rt::DbAppend()) return true;
        failedOtherwise = !rt::NetErr();  // raised as an error; not a record held elsewhere
        return false;
      },
      failedOtherwise);
}

QX_API bool AddRecSer(rt::DbServer* server, int retries) {
  if (!NeedServer(server, "AddRecSer")) return false;
  return WithRetries(retries, [&] { return server->Append(); });
}

QX_API bool FilLock(int retries) {
  return WithRetries(retries, [] { return rt::FLock(); });
}

QX_API bool FilLockSer(rt::DbServer* server, int retries) {
  if (!NeedServer(server, "FilLockSer")) return false;
  return WithRetries(retries, [&] { return server->FLock(); });
}

QX_API bool RecLock(int retries) {
  return WithRetries(retries, [] { return rt::RLock(); });
}

QX_API bool RecLockSer(rt::DbServer* server, int retries) {
  if (!NeedServer(server, "RecLockSer")) return false;
  return WithRetries(retries, [&] { return server->RLock(); });
}

QX_API bool ADSDBUNLOCK(std::optional<uint32_t> record) {
  bool released = false;
  std::optional<rt::Error> error = rt::Guarded([&] {
    released = rt::DbUnlock(record);
    if (!released) rt::RaiseError(rt::Error{"Unlock error", "ADSDBUNLOCK", "DBFNTX", 1022, 0});
  });
  return released && !error;
}

QX_API void App_Zap(const rt::Value& source, const rt::Value& target) {
  AreaScope keep;
  int from = AreaOf(source, "App_Zap");
  int to = AreaOf(target, "App_Zap");
  if (!from || !to) return;
  rt::DbSelectArea(from);
  for (int i = 1, n = rt::FCount(); i <= n; ++i) {
    rt::DbSelectArea(from);
    std::string name = rt::AllTrim(rt::FieldName(i));
    rt::Value v = rt::FieldGet(i);
    rt::DbSelectArea(to);
    if (int pos = rt::FieldPos(name)) rt::FieldPut(pos, v);
  }
}

QX_API void CloseArea(const rt::Value& alias) {
  AreaScope keep;
  int n = alias.IsNumber() ? static_cast<int>(alias.AsInteger()) : rt::Select(AliasOf(alias));
  if (n > 0 && !rt::Alias(n).empty()) {
    rt::DbSelectArea(n);
    rt::DbCloseArea();
  }
}

QX_API bool DbSelectAreaNoError(const rt::Value& area) {
  if (area.IsNumber()) {
    int64_t n = area.AsInteger();
    // The error-free selection: an area number outside the run time's range selects nothing.
    bool ok = false;
    rt::Guarded([&] { ok = n >= 0 && rt::DbSelectArea(static_cast<int>(n)); });
    return ok && rt::Select() > 0;
  }
  return rt::DbSelectAreaQuiet(AliasOf(area)) > 0;
}

QX_API rt::Value FindKey(const rt::Value& area, const std::string& keyField, int keyLength,
                         const rt::Value& order) {
  AreaScope keep;
  int n = AreaOf(area, "FindKey");
  if (!n) return rt::Value();
  rt::DbSelectArea(n);
  int pos = rt::FieldPos(keyField);
  if (!pos) {
    Fault("Variable does not exist: " + keyField, "FindKey", 1003);
    return rt::Value();
  }
  AreaWalk walk(pos);
  return FreeKey(walk, keyLength, order);
}

QX_API rt::Value FindKeySer(rt::DbServer* server, const std::string& keyField, int keyLength,
                            const rt::Value& order) {
  if (!NeedServer(server, "FindKeySer")) return rt::Value();
  ServerWalk walk(*server, keyField);
  return FreeKey(walk, keyLength, order);
}

QX_API int64_t NewID(const std::string& field, int length, const std::string& alias, bool lock) {
  AreaScope keep;
  // The counter alias not open: nothing is read or written anywhere.
  if (rt::DbSelectAreaQuiet(alias) == 0) return 0;
  int pos = rt::FieldPos(field);
  if (!pos) {
    Fault("Variable does not exist: " + field, "NewID", 1003);
    return 0;
  }
  if (length < 1 || length > 18) {
    Fault("Argument error: counter length " + std::to_string(length), "NewID", 1003);
    return 0;
  }
  bool locked = !lock;
  for (int round = 0; round < 6 && !locked; ++round) locked = RecLock(30);
  int64_t id = 0;
  if (locked) {
    double value = NumberOf(rt::FieldGet(pos));
    // A counter at (or, written with a longer length, above) its nines starts again at 1:
    // the next number must fit its width.
    id = value >= Nines(length) ? 1 : static_cast<int64_t>(value) + 1;
    rt::FieldPut(pos, rt::Value(rt::Str(rt::Value(id), length)));
    if (lock) rt::DbUnlock(rt::RecNo());
  }
  rt::DbCommit();
  return id;
}

}  // extern "C"

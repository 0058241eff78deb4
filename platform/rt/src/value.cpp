/*
 * Implements interned symbols, the typed accessors and comparisons of Value, and a registry of
 * class factories keyed by name. Symbols point into one process-wide set of upper-cased names, so
 * equal names share one string. Each accessor returns a neutral default when the Value holds
 * another type. The registry maps symbols to factories under its own lock.
 */
#include "rt/value.h"

#include <unordered_map>
#include <unordered_set>

#include "rt/classes.h"
#include "rt/settings.h"
#include "rt/strings.h"
#include "rt/threads.h"

namespace rt {

namespace {
struct SymbolTable {
  rt::SlimLock m;
  std::unordered_set<std::string> names;
};
SymbolTable& Symbols() {
  static SymbolTable* t = new SymbolTable;  // never freed: symbols outlive every static
  return *t;
}
const std::string& EmptyString() {
  static const std::string* e = new std::string;
  return *e;
}
}  // namespace

// Names are stored upper-cased, so "abc" and "ABC" share one string; references into an
// unordered_set survive rehashing, which keeps p_ valid as the table grows. An empty name interns
// nothing.
Symbol::Symbol(std::string_view name) {
  if (name.empty()) return;
  SymbolTable& t = Symbols();
  const rt::SlimLock::Guard g(t.m);
  p_ = &*t.names.insert(Upper(name)).first;
}

const std::string& Symbol::Name() const { return p_ ? *p_ : EmptyString(); }

Object::~Object() = default;

char Value::ValType() const {
  switch (type()) {
    case Type::Nil: return 'U';
    case Type::Integer:
    case Type::Float: return 'N';
    case Type::String: return 'C';
    case Type::Date: return 'D';
    case Type::Logical: return 'L';
    case Type::Array: return 'A';
    case Type::Object: return 'O';
    case Type::Symbol: return 'S';
  }
  return 'U';
}

double Value::AsNumber() const {
  if (auto p = std::get_if<int64_t>(&v_)) return static_cast<double>(*p);
  if (auto p = std::get_if<double>(&v_)) return *p;
  return 0;
}
int64_t Value::AsInteger() const {
  if (auto p = std::get_if<int64_t>(&v_)) return *p;
  if (auto p = std::get_if<double>(&v_)) {
    // Out-of-range and non-finite floats would make the conversion undefined.
    if (!(*p > -9.2e18)) return *p < 0 ? INT64_MIN : 0;
    if (!(*p < 9.2e18)) return INT64_MAX;
    return static_cast<int64_t>(*p);
  }
  return 0;
}
const std::string& Value::AsString() const {
  if (auto p = std::get_if<std::string>(&v_)) return *p;
  return EmptyString();
}
rt::Date Value::AsDate() const {
  if (auto p = std::get_if<rt::Date>(&v_)) return *p;
  return {};
}
bool Value::AsLogical() const {
  if (auto p = std::get_if<bool>(&v_)) return *p;
  return false;
}
const ArrayRef& Value::AsArray() const {
  static const ArrayRef null;
  if (auto p = std::get_if<ArrayRef>(&v_)) return *p;
  return null;
}
const ObjectRef& Value::AsObject() const {
  static const ObjectRef null;
  if (auto p = std::get_if<ObjectRef>(&v_)) return *p;
  return null;
}
rt::Symbol Value::AsSymbol() const {
  if (auto p = std::get_if<rt::Symbol>(&v_)) return *p;
  return {};
}

// A string of only spaces, tabs, CRs and LFs counts as empty, as do zero, false, and a null or
// zero-length array.
bool Value::Empty() const {
  switch (type()) {
    case Type::Nil: return true;
    case Type::Integer:
    case Type::Float: return AsNumber() == 0;
    case Type::String: return AsString().find_first_not_of(" \t\r\n") == std::string::npos;
    case Type::Date: return AsDate().empty();
    case Type::Logical: return !AsLogical();
    case Type::Array: return !AsArray() || AsArray()->empty();
    case Type::Object: return !AsObject();
    case Type::Symbol: return AsSymbol().IsNull();
  }
  return true;
}

bool Value::ExactlyEquals(const Value& o) const {
  // Numbers compare by value across integer and float, so 2 equals 2.0; after that, values of
  // differing types never match.
  if (IsNumber() && o.IsNumber()) return AsNumber() == o.AsNumber();
  if (type() != o.type()) return false;
  switch (type()) {
    case Type::Nil: return true;
    case Type::String: return AsString() == o.AsString();
    case Type::Date: return AsDate() == o.AsDate();
    case Type::Logical: return AsLogical() == o.AsLogical();
    case Type::Array: return AsArray() == o.AsArray();
    case Type::Object: return AsObject() == o.AsObject();
    case Type::Symbol: return AsSymbol() == o.AsSymbol();
    default: return false;
  }
}

bool Value::Equals(const Value& o) const {
  if (IsString() && o.IsString()) return StringEquals(AsString(), o.AsString());
  return ExactlyEquals(o);
}

bool StringEquals(std::string_view a, std::string_view b) {
  // With exact off, b need only begin a: "ABCD" equals "AB" but "AB" does not equal "ABCD", and an
  // empty b equals anything.
  if (GetExact()) return a == b;
  return a.substr(0, b.size()) == b;
}

// ---- class registry ----
namespace {
struct Registry {
  rt::SlimLock m;
  std::unordered_map<Symbol, ClassFactory> classes;
};
Registry& Reg() {
  static Registry* r = new Registry;
  return *r;
}
}  // namespace

bool RegisterClass(std::string_view name, ClassFactory factory) {
  if (name.empty() || !factory) return false;
  Registry& r = Reg();
  const rt::SlimLock::Guard g(r.m);
  // Registering a name again, in any letter case, replaces its factory.
  r.classes[Symbol(name)] = std::move(factory);
  return true;
}
bool IsClass(std::string_view name) {
  Registry& r = Reg();
  const rt::SlimLock::Guard g(r.m);
  return !name.empty() && r.classes.count(Symbol(name)) != 0;
}
ObjectRef CreateObject(std::string_view name) {
  if (name.empty()) return nullptr;
  ClassFactory f;
  {
    Registry& r = Reg();
    const rt::SlimLock::Guard g(r.m);
    auto it = r.classes.find(Symbol(name));
    if (it == r.classes.end()) return nullptr;
    f = it->second;
  }
  // The factory is copied out and called after the lock is released, so it may itself register or
  // create classes without locking the registry twice.
  return f();
}

}  // namespace rt

#pragma once
// Dynamic values: only where behaviour depends on the run-time type of an argument or field.
#include "rt/api.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

// A date as a Julian day number; 0 is the empty date.
struct Date {
  int32_t jd = 0;
  bool empty() const { return jd == 0; }
  friend bool operator==(Date a, Date b) { return a.jd == b.jd; }
  friend auto operator<=>(Date a, Date b) { return a.jd <=> b.jd; }
};

// Interned, case-insensitive name; compared by identity.
class RT_API Symbol {
 public:
  Symbol() = default;
  explicit Symbol(std::string_view name);  // interns the upper-cased name
  const std::string& Name() const;          // upper-case spelling; "" for the null symbol
  bool IsNull() const { return p_ == nullptr; }
  friend bool operator==(Symbol a, Symbol b) { return a.p_ == b.p_; }
  friend bool operator<(Symbol a, Symbol b) { return a.p_ < b.p_; }
  size_t Hash() const { return reinterpret_cast<size_t>(p_); }

 private:
  const std::string* p_ = nullptr;
};

// Base of every object that a Value can hold.
class RT_API Object {
 public:
  virtual ~Object();
  virtual const char* ClassName() const { return "OBJECT"; }
};

class Value;
using Array = std::vector<Value>;
using ArrayRef = std::shared_ptr<Array>;  // arrays are shared, mutable references
using ObjectRef = std::shared_ptr<Object>;

class RT_API Value {
 public:
  enum class Type { Nil, Integer, Float, String, Date, Logical, Array, Object, Symbol };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(int n) : v_(int64_t(n)) {}
  Value(long n) : v_(int64_t(n)) {}
  Value(long long n) : v_(int64_t(n)) {}
  Value(unsigned n) : v_(int64_t(n)) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(rt::Date d) : v_(d) {}
  Value(bool b) : v_(b) {}
  Value(ArrayRef a) : v_(std::move(a)) {}
  Value(ObjectRef o) : v_(std::move(o)) {}
  Value(rt::Symbol s) : v_(s) {}

  static Value NewArray(size_t n = 0) { return Value(std::make_shared<Array>(n)); }

  Type type() const { return static_cast<Type>(v_.index()); }
  // The run time's one-letter type: "U" "N" "C" "D" "L" "A" "O" "S".
  char ValType() const;

  bool IsNil() const { return type() == Type::Nil; }
  bool IsNumber() const { return type() == Type::Integer || type() == Type::Float; }
  bool IsInteger() const { return type() == Type::Integer; }
  bool IsString() const { return type() == Type::String; }
  bool IsDate() const { return type() == Type::Date; }
  bool IsLogical() const { return type() == Type::Logical; }
  bool IsArray() const { return type() == Type::Array; }
  bool IsObject() const { return type() == Type::Object; }
  bool IsSymbol() const { return type() == Type::Symbol; }

  // Accessors answer a neutral value (0, "", empty date, FALSE, null) for another type.
  double AsNumber() const;
  int64_t AsInteger() const;  // floats truncated toward zero
  const std::string& AsString() const;
  rt::Date AsDate() const;
  bool AsLogical() const;
  const ArrayRef& AsArray() const;
  const ObjectRef& AsObject() const;
  rt::Symbol AsSymbol() const;

  // The run time's Empty(): NIL, 0, blank string, empty date, FALSE, empty array.
  bool Empty() const;

  // "==": same type and the same contents (arrays and objects by identity).
  bool ExactlyEquals(const Value& o) const;
  // "=": strings follow the process-wide exact-comparison setting.
  bool Equals(const Value& o) const;

 private:
  std::variant<std::monostate, int64_t, double, std::string, rt::Date, bool, ArrayRef, ObjectRef,
               rt::Symbol>
      v_;
};

// String "=" of the run time under the current exact setting: off, a equals b when a
// begins with the whole of b (so "" on the right equals everything); on, they must be the same.
RT_API bool StringEquals(std::string_view a, std::string_view b);

}  // namespace rt

template <>
struct std::hash<rt::Symbol> {
  size_t operator()(rt::Symbol s) const noexcept { return s.Hash(); }
};

/*
 * Implements the run time's array functions over a shared ArrayRef: ordering values, scanning,
 * resizing, deleting and inserting in place, deep cloning and sorting. Positions passed to and
 * returned by the exported functions are 1-based. The helper Range turns a 1-based start and count
 * into the 0-based half-open span that AScan and ASort both use. CompareValues orders values by a
 * type rank first and only then within the type.
 */
#include "rt/arrays.h"

#include <map>

namespace rt {
namespace {

// Integers and floats share one rank, so they compare by value with each other. Any type not
// listed falls into the last rank, where CompareValues treats every two values as equal.
int TypeRank(const Value& v) {
  switch (v.type()) {
    case Value::Type::Nil: return 0;
    case Value::Type::Logical: return 1;
    case Value::Type::Integer:
    case Value::Type::Float: return 2;
    case Value::Type::Date: return 3;
    case Value::Type::String: return 4;
    default: return 5;
  }
}

template <class T>
int Cmp(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The 0-based range [from, to) of count elements from start on, within the array.
bool Range(const ArrayRef& a, int64_t start, int64_t count, size_t& from, size_t& to) {
  if (!a) return false;
  const int64_t n = static_cast<int64_t>(a->size());
  if (start < 1) start = 1;
  if (start > n) return false;
  // A negative count, or one that runs past the end, extends to the end. With 5 elements, start 2
  // and count 10 give [1, 5), and start 0 with count 2 is read as start 1 and gives [0, 2). A zero
  // count gives an empty range and FALSE.
  int64_t end = count < 0 || count > n - start + 1 ? n + 1 : start + count;
  from = static_cast<size_t>(start - 1);
  to = static_cast<size_t>(end - 1);
  return from < to;
}

// The map ties each source array to its copy, so an array reached twice is copied once and stays
// shared in the result. The copy is entered before its elements are visited, which keeps a cycle
// from recursing forever.
ArrayRef CloneInto(const ArrayRef& a, std::map<const Array*, ArrayRef>& done) {
  if (!a) return nullptr;
  auto it = done.find(a.get());
  if (it != done.end()) return it->second;
  auto copy = std::make_shared<Array>(*a);
  done[a.get()] = copy;
  for (Value& v : *copy) {
    if (v.IsArray()) v = Value(CloneInto(v.AsArray(), done));
  }
  return copy;
}

}  // namespace

int CompareValues(const Value& a, const Value& b) {
  int ra = TypeRank(a), rb = TypeRank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 1: return Cmp(a.AsLogical(), b.AsLogical());
    case 2:
      // Two integers are compared as integers rather than through AsNumber, so their exact values
      // decide.
      if (a.IsInteger() && b.IsInteger()) return Cmp(a.AsInteger(), b.AsInteger());
      return Cmp(a.AsNumber(), b.AsNumber());
    case 3: return Cmp(a.AsDate().jd, b.AsDate().jd);
    case 4: {
      // Bytes compared as unsigned: Cyrillic letters of 1251 come after Latin ones.
      const std::string &x = a.AsString(), &y = b.AsString();
      size_t n = x.size() < y.size() ? x.size() : y.size();
      for (size_t i = 0; i < n; ++i) {
        unsigned char cx = static_cast<unsigned char>(x[i]), cy = static_cast<unsigned char>(y[i]);
        if (cx != cy) return cx < cy ? -1 : 1;
      }
      // When one string is a prefix of the other, the shorter one sorts first.
      return Cmp(x.size(), y.size());
    }
    default: return 0;
  }
}

size_t AScan(const ArrayRef& a, const Value& v, int64_t start, int64_t count) {
  return AScan(a, [&v](const Value& e) { return e.Equals(v); }, start, count);
}

// Returns the 1-based position of the first element in the range that satisfies the predicate. It
// returns 0 when none does, when the predicate is empty or when the range is empty.
size_t AScan(const ArrayRef& a, const std::function<bool(const Value&)>& pred, int64_t start,
             int64_t count) {
  size_t from = 0, to = 0;
  if (!pred || !Range(a, start, count, from, to)) return 0;
  // The predicate may change the array: check the bound on every step.
  for (size_t i = from; i < to && i < a->size(); ++i) {
    // The element is copied, so the predicate holds a value that stays valid even if it resizes
    // the array.
    Value e = (*a)[i];
    if (pred(e)) return i + 1;
  }
  return 0;
}

void ASize(const ArrayRef& a, int64_t length) {
  if (!a) return;
  // A negative length empties the array; growing adds default Values.
  a->resize(length < 0 ? 0 : static_cast<size_t>(length));
}

Value AAdd(const ArrayRef& a, Value v) {
  if (a) a->push_back(v);
  return v;
}

// Removes the element and appends an empty Value, so the length is kept. A position outside
// 1..size does nothing.
void ADel(const ArrayRef& a, int64_t pos) {
  if (!a || pos < 1 || pos > static_cast<int64_t>(a->size())) return;
  a->erase(a->begin() + (pos - 1));
  a->push_back(Value());
}

// Drops the last element and inserts an empty Value at pos, so the length stays the same and the
// old last element is lost. The bounds check ensures the array is not empty here.
void AIns(const ArrayRef& a, int64_t pos) {
  if (!a || pos < 1 || pos > static_cast<int64_t>(a->size())) return;
  a->pop_back();
  a->insert(a->begin() + (pos - 1), Value());
}

ArrayRef AClone(const ArrayRef& a) {
  std::map<const Array*, ArrayRef> done;
  return CloneInto(a, done);
}

void ASort(const ArrayRef& a, int64_t start, int64_t count, const ValueLessFn& less) {
  size_t from = 0, to = 0;
  if (!Range(a, start, count, from, to)) return;
  auto lt = less ? less : ValueLessFn(ValueLess);
  // A stable bottom-up merge sort on a copy: it stays in bounds whatever the comparator
  // answers, and a comparator that changes the array cannot disturb it.
  std::vector<Value> v(a->begin() + from, a->begin() + to), buf(v.size());
  const size_t n = v.size();
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = lo + width < n ? lo + width : n;
      size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) buf[k++] = lt(v[j], v[i]) ? v[j++] : v[i++];
      while (i < mid) buf[k++] = v[i++];
      while (j < hi) buf[k++] = v[j++];
    }
    v.swap(buf);
  }
  // Elements are written back only while they fit in the array's current size.
  for (size_t i = 0; i < n && from + i < a->size(); ++i) (*a)[from + i] = std::move(v[i]);
}

}  // namespace rt

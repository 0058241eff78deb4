#pragma once
// Arrays of the run time (shared, mutable rt::ArrayRef) and the ordering of values.
// Positions count from 1. A null array reference counts as an empty array; positions
// outside the array change nothing.
#include <cstdint>
#include <functional>

#include "rt/api.h"
#include "rt/value.h"

namespace rt {

// The run time's order of values: numbers by value, strings by their bytes, dates by day
// (the empty date first), FALSE before TRUE. Values of different types are ordered by type:
// NIL, logical, number, date, string, then arrays, objects and symbols, which are never less
// than one another. Answers -1, 0 or 1.
RT_API int CompareValues(const Value& a, const Value& b);
inline bool ValueLess(const Value& a, const Value& b) { return CompareValues(a, b) < 0; }

// Position of the first element from start on (count elements, or to the end) that equals
// v by the "=" comparison (Value::Equals), or for which the predicate answers TRUE; 0 when
// there is none.
RT_API size_t AScan(const ArrayRef& a, const Value& v, int64_t start = 1, int64_t count = -1);
RT_API size_t AScan(const ArrayRef& a, const std::function<bool(const Value&)>& pred,
                    int64_t start = 1, int64_t count = -1);

// New length (new elements are NIL; a negative length counts as 0).
RT_API void ASize(const ArrayRef& a, int64_t length);
// Appends v and answers it.
RT_API Value AAdd(const ArrayRef& a, Value v);
// Removes the element at pos: the later ones move up, the last becomes NIL, the length stays.
RT_API void ADel(const ArrayRef& a, int64_t pos);
// Inserts NIL at pos: the later ones move down, the last is lost, the length stays.
RT_API void AIns(const ArrayRef& a, int64_t pos);
// A deep copy: nested arrays are copied too (an array met twice is copied once and shared the
// same way in the copy, so cycles are safe).
RT_API ArrayRef AClone(const ArrayRef& a);

// Sorts count elements from start on (all by default), ascending by CompareValues or by the
// comparator (a "less than"). Equal elements keep their order.
using ValueLessFn = std::function<bool(const Value&, const Value&)>;
RT_API void ASort(const ArrayRef& a, int64_t start = 1, int64_t count = -1,
                  const ValueLessFn& less = {});

}  // namespace rt

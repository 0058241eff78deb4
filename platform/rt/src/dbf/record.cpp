/*
 * Converts between a field's fixed-width bytes inside a record buffer and runtime values. Each
 * function works on the bytes at rec plus the field's offset, for the field's len, so rec must
 * hold the whole record. Decode chooses a conversion by field type, and Encode checks a value's
 * type and width before writing.
 */
#include "record.h"

#include <cstring>

#include "fail.h"
#include "rt/dates.h"
#include "rt/numbers.h"

namespace rt::dbf {

int32_t DecodeDate(const FieldDesc& f, const char* rec) {
  return SToD(std::string_view(rec + f.offset, static_cast<size_t>(f.len))).jd;
}

double DecodeNumber(const FieldDesc& f, const char* rec) {
  return Val(std::string_view(rec + f.offset, static_cast<size_t>(f.len)));
}

std::string DateText(int32_t jd) { return DToS(Date{jd}); }

Value Decode(const FieldDesc& f, const char* rec) {
  const char* p = rec + f.offset;
  switch (f.type) {
    case 'C':
      return Value(std::string(p, static_cast<size_t>(f.len)));
    case 'N': {
      double v = DecodeNumber(f, rec);
      // Only fields without decimals become integers, and only within ±9e15, where a double still
      // holds every integer exactly: "   42" gives 42.0, then Value(42LL).
      if (f.dec == 0 && v >= -9.0e15 && v <= 9.0e15) return Value(static_cast<long long>(v));
      return Value(v);
    }
    case 'D':
      return Value(rt::Date{DecodeDate(f, rec)});
    case 'L':
      // Any other byte, a blank included, reads as false.
      return Value(*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y');
  }
  // A field type other than C, N, D or L decodes to the empty Value.
  return Value();
}

void Encode(const FieldDesc& f, const Value& v, char* rec) {
  char* p = rec + f.offset;
  switch (f.type) {
    case 'C': {
      if (!v.IsString()) Throw(DbErrorCode::DataType, "Data type error: field " + f.name);
      const std::string& s = v.AsString();
      // Text is cut or padded with blanks to the field width: "ABC" in width 5 gives "ABC  ", and
      // "ABCDEFG" gives "ABCDE".
      size_t n = s.size() < static_cast<size_t>(f.len) ? s.size() : static_cast<size_t>(f.len);
      std::memcpy(p, s.data(), n);
      std::memset(p + n, ' ', static_cast<size_t>(f.len) - n);
      return;
    }
    case 'N': {
      if (!v.IsNumber()) Throw(DbErrorCode::DataType, "Data type error: field " + f.name);
      std::string t = Str(v, f.len, f.dec);
      // A result of another length, or one holding '*', means the number does not fit. The throw
      // comes before memcpy, so the field keeps its old bytes.
      if (t.size() != static_cast<size_t>(f.len) || t.find('*') != std::string::npos)
        Throw(DbErrorCode::DataWidth, "Data width error: field " + f.name);
      std::memcpy(p, t.data(), static_cast<size_t>(f.len));
      return;
    }
    case 'D': {
      if (!v.IsDate()) Throw(DbErrorCode::DataType, "Data type error: field " + f.name);
      std::string t = DateText(v.AsDate().jd);
      // Date fields are 8 bytes wide, which Table checks when it opens a file.
      std::memcpy(p, t.data(), 8);
      return;
    }
    case 'L': {
      if (!v.IsLogical()) Throw(DbErrorCode::DataType, "Data type error: field " + f.name);
      *p = v.AsLogical() ? 'T' : 'F';
      return;
    }
  }
}

}  // namespace rt::dbf

#include "record.h"

#include <cstring>

#include "fail.h"
#include "interim.h"

namespace rt::dbf {

int32_t DecodeDate(const FieldDesc& f, const char* rec) {
  const char* p = rec + f.offset;
  if (f.len < 8) return 0;
  int v[8];
  for (int i = 0; i < 8; ++i) {
    if (p[i] < '0' || p[i] > '9') return 0;
    v[i] = p[i] - '0';
  }
  int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
  int m = v[4] * 10 + v[5];
  int d = v[6] * 10 + v[7];
  if (y == 0 || m < 1 || m > 12 || d < 1 || d > 31) return 0;
  int32_t jd = interim::JulianDay(y, m, d);
  int yy, mm, dd;
  interim::CalendarDate(jd, yy, mm, dd);
  return (yy == y && mm == m && dd == d) ? jd : 0;
}

double DecodeNumber(const FieldDesc& f, const char* rec) {
  return interim::TextNumber(std::string_view(rec + f.offset, static_cast<size_t>(f.len)));
}

std::string DateText(int32_t jd) {
  if (jd == 0) return std::string(8, ' ');
  int y, m, d;
  interim::CalendarDate(jd, y, m, d);
  if (y < 0 || y > 9999) return std::string(8, ' ');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}

Value Decode(const FieldDesc& f, const char* rec) {
  const char* p = rec + f.offset;
  switch (f.type) {
    case 'C':
      return Value(std::string(p, static_cast<size_t>(f.len)));
    case 'N': {
      double v = DecodeNumber(f, rec);
      if (f.dec == 0 && v >= -9.0e15 && v <= 9.0e15) return Value(static_cast<long long>(v));
      return Value(v);
    }
    case 'D':
      return Value(rt::Date{DecodeDate(f, rec)});
    case 'L':
      return Value(*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y');
  }
  return Value();
}

void Encode(const FieldDesc& f, const Value& v, char* rec) {
  char* p = rec + f.offset;
  switch (f.type) {
    case 'C': {
      if (!v.IsString()) Throw(DbErrorCode::DataType, "Data type error: field " + f.name);
      const std::string& s = v.AsString();
      size_t n = s.size() < static_cast<size_t>(f.len) ? s.size() : static_cast<size_t>(f.len);
      std::memcpy(p, s.data(), n);
      std::memset(p + n, ' ', static_cast<size_t>(f.len) - n);
      return;
    }
    case 'N': {
      if (!v.IsNumber()) Throw(DbErrorCode::DataType, "Data type error: field " + f.name);
      auto t = interim::NumberText(v.AsNumber(), f.len, f.dec);
      if (!t) Throw(DbErrorCode::DataWidth, "Data width error: field " + f.name);
      std::memcpy(p, t->data(), static_cast<size_t>(f.len));
      return;
    }
    case 'D': {
      if (!v.IsDate()) Throw(DbErrorCode::DataType, "Data type error: field " + f.name);
      std::string t = DateText(v.AsDate().jd);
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

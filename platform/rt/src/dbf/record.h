#pragma once
// Field layout of a DBF record and the conversions between field bytes and values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rt/value.h"

namespace rt::dbf {

struct FieldDesc {
  std::string name;  // upper case as stored
  char type;         // C N D L
  int len;
  int dec;
  int offset;  // from the start of the record (the deleted flag is byte 0)
};

using Fields = std::vector<FieldDesc>;

// Field bytes to a value: C as they are, N a number (integer without decimals), D a date
// (empty when blank or not a date), L a logical.
Value Decode(const FieldDesc& f, const char* rec);
double DecodeNumber(const FieldDesc& f, const char* rec);
int32_t DecodeDate(const FieldDesc& f, const char* rec);  // Julian day, 0 when empty
// Writes a value into the field's bytes; throws DataType or DataWidth without changing them.
void Encode(const FieldDesc& f, const Value& v, char* rec);
// "YYYYMMDD", or eight blanks for the empty date.
std::string DateText(int32_t jd);

}  // namespace rt::dbf

#include "viewer/relayout/streams.h"

#include <cmath>

#include "rt/numbers.h"
#include "rt/strings.h"

namespace qx::viewer {

bool IsBlankText(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

namespace {
// A number as a whole: an optional sign, digits, an optional point and digits.
bool IsNumber(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  size_t digits = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  return digits > 0 && i == s.size();
}
}  // namespace

std::vector<int64_t> NumberList(std::string_view list) {
  std::vector<int64_t> out;
  std::string t = rt::AllTrim(list);
  if (t.empty()) return out;
  size_t from = 0;
  for (;;) {
    size_t comma = t.find(',', from);
    std::string piece = rt::AllTrim(std::string_view(t).substr(
        from, comma == std::string::npos ? std::string::npos : comma - from));
    double v = IsNumber(piece) ? rt::Val(piece) : 0;
    // Columns are whole numbers; anything beyond the range of a line is as good as its edge.
    if (!(v > -1e15)) v = -1e15;
    if (!(v < 1e15)) v = 1e15;
    out.push_back(static_cast<int64_t>(std::trunc(v)));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out;
}

}  // namespace qx::viewer

/*
 * Helpers over the runtime's dynamic arrays and strings: deleting an element and compacting,
 * joining elements into text, sorting a key array with parallel arrays following it, splitting a
 * delimited list, and converting bytes to and from two-digit uppercase hex. The functions are
 * independent and share only the hex digit table and the number width. Sort_Mas sorts a list of
 * positions once and then applies that permutation to each distinct array, so every array ends in
 * the same order.
 */
#include "quarnex/arrays.h"

#include <algorithm>

#include "rt/arrays.h"
#include "rt/dates.h"
#include "rt/errors.h"
#include "rt/numbers.h"
#include "rt/strings.h"

namespace {

// Indexed by a nibble from 0 to 15; the terminating NUL is never read.
const char kHexDigits[] = "0123456789ABCDEF";

// Wide enough for the whole part of any finite double, so the text is never "*".
constexpr int64_t kWideNumber = 330;

}  // namespace

// The caller's array itself goes to rt::ADel, so the caller sees that change too. The result is a
// new array holding only its non-nil values. A null reference gives an empty array, not null.
rt::ArrayRef AdelElem(const rt::ArrayRef& array, int64_t position) {
  auto result = std::make_shared<rt::Array>();
  if (!array) return result;
  rt::ADel(array, position);
  for (const rt::Value& v : *array) {
    if (!v.IsNil()) result->push_back(v);
  }
  return result;
}

// Only strings, numbers (two decimals) and dates add text, each trimmed. Other elements skip both
// text and separator. A separator follows any written element that is not at the last position, so
// {"a", nil} with "," gives "a,".
std::string MasStr(const rt::Value& array, const std::optional<std::string>& separator) {
  if (!array.IsArray() || !array.AsArray()) return {};
  const rt::Array& a = *array.AsArray();
  std::string r;
  for (size_t i = 0; i < a.size(); ++i) {
    const rt::Value& v = a[i];
    if (v.IsString()) r += rt::AllTrim(v.AsString());
    else if (v.IsNumber()) r += rt::AllTrim(rt::Str(v, kWideNumber, 2));
    else if (v.IsDate()) r += rt::AllTrim(rt::DToC(v.AsDate()));
    else continue;
    if (separator && i + 1 < a.size()) r += *separator;
  }
  return r;
}

void Sort_Mas(const rt::ArrayRef& keys, const std::vector<rt::ArrayRef>& parallel) {
  if (!keys || keys->size() < 2) return;
  const size_t n = keys->size();
  for (const rt::ArrayRef& p : parallel) {
    // Each parallel array is checked before anything moves, so an error leaves all arrays
    // unchanged. Elements past n in a longer array stay where they are.
    if (p && p->size() < n) {
      rt::RaiseError(rt::Error{"Bound error: array access", "Sort_Mas", "BASE", 1132, 0});
      return;
    }
  }
  // A stable sort of the positions gives the same order as exchanging neighbours while the
  // later key is less than the earlier one.
  const rt::Array key = *keys;
  auto order = std::make_shared<rt::Array>();
  // After sorting, order[i] is the old position of the value that belongs at i. For keys {3,1,2},
  // order becomes {1,2,0}.
  for (size_t i = 0; i < n; ++i) order->push_back(rt::Value(static_cast<int64_t>(i)));
  rt::ASort(order, 1, -1, [&key](const rt::Value& a, const rt::Value& b) {
    return rt::ValueLess(key[static_cast<size_t>(a.AsInteger())],
                         key[static_cast<size_t>(b.AsInteger())]);
  });
  auto apply = [&](rt::Array& arr) {
    // A copy is needed because arr[i] reads positions that earlier steps may already have
    // overwritten.
    rt::Array old(arr.begin(), arr.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = 0; i < n; ++i) arr[i] = old[static_cast<size_t>((*order)[i].AsInteger())];
  };
  // Each array moves once, even when it is passed twice or is the key array itself.
  std::vector<const rt::Array*> done{keys.get()};
  apply(*keys);
  for (const rt::ArrayRef& p : parallel) {
    if (!p || std::find(done.begin(), done.end(), p.get()) != done.end()) continue;
    done.push_back(p.get());
    apply(*p);
  }
}

std::vector<std::string> ListAsArray(const std::string& list, const std::string& delimiter) {
  std::vector<std::string> r;
  // An empty delimiter would be found at 'from' every time and never advance, so it returns no
  // pieces.
  if (delimiter.empty()) return r;
  size_t from = 0;
  for (size_t p; (p = list.find(delimiter, from)) != std::string::npos;
       from = p + delimiter.size()) {
    r.push_back(list.substr(from, p - from));
  }
  // The remainder is always added, so n delimiters give n+1 pieces: "a,,b" gives {"a","","b"}, and
  // "" gives {""}.
  r.push_back(list.substr(from));
  return r;
}

std::string CharToHex(const std::string& text) {
  std::string r;
  r.reserve(text.size() * 2);
  for (char c : text) {
    // Unsigned, so bytes above 127 index 8..F rather than a negative position. "AZ" gives "415A".
    unsigned char u = static_cast<unsigned char>(c);
    r += kHexDigits[u / 16];
    r += kHexDigits[u % 16];
  }
  return r;
}

int HexOrd(const std::string& ch) {
  // Only the first character counts, and an empty or non-hex character gives 0.
  if (ch.empty()) return 0;
  char c = ch[0];
  if (c >= '0' && c <= '9') return c - '0';
  c = rt::UpperChar(c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

std::string HexToChar(const std::string& hex) {
  // Odd lengths give empty text. Non-hex pairs still decode through HexOrd as 0, so use IsHex
  // first to reject them.
  if (hex.size() % 2 != 0) return {};
  std::string r;
  r.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2)
    r += static_cast<char>(16 * HexOrd(hex.substr(i, 1)) + HexOrd(hex.substr(i + 1, 1)));
  return r;
}

bool IsHex(const std::string& text) {
  // Empty text passes.
  if (text.size() % 2 != 0) return false;
  for (char c : text) {
    c = rt::UpperChar(c);
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

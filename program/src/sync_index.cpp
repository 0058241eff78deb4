#include "sync_index.h"

#include <windows.h>

#include <vector>

namespace mirvalt {
namespace {

// The invariant locale's upper case of every UTF-16 unit, made once. Surrogates and NUL map to
// themselves.
const std::vector<wchar_t>& UpperTable() {
  static const std::vector<wchar_t> table = [] {
    const int n = 65536;
    std::vector<wchar_t> in(n), out(n);
    for (int c = 0; c < n; ++c) {
      bool self = c == 0 || (c >= 0xD800 && c <= 0xDFFF);
      in[c] = self ? L' ' : static_cast<wchar_t>(c);
    }
    int got = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, in.data(), n, out.data(), n,
                            nullptr, nullptr, 0);
    if (got != n) {
      // Map one unit at a time when the whole table does not map one to one.
      for (int c = 0; c < n; ++c) {
        wchar_t u = in[c];
        if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &in[c], 1, &u, 1, nullptr,
                          nullptr, 0) != 1)
          u = in[c];
        out[c] = u;
      }
    }
    for (int c = 0; c < n; ++c)
      if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) out[c] = static_cast<wchar_t>(c);
    return out;
  }();
  return table;
}

}  // namespace

wchar_t FoldCase(wchar_t c) { return UpperTable()[static_cast<unsigned short>(c)]; }

bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  const wchar_t* t = UpperTable().data();
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] &&
        t[static_cast<unsigned short>(a[i])] != t[static_cast<unsigned short>(b[i])])
      return false;
  }
  return true;
}

size_t NameIndex::Hash::operator()(std::wstring_view s) const {
  const wchar_t* t = UpperTable().data();
  uint64_t h = 14695981039346656037ull;
  for (wchar_t c : s) {
    h ^= t[static_cast<unsigned short>(c)];
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h ^ (h >> 32));
}

void NameIndex::Add(std::wstring_view key, size_t pos) { map_.emplace(key, pos); }

size_t NameIndex::Find(std::wstring_view key) const {
  auto it = map_.find(key);
  return it == map_.end() ? npos : it->second;
}

}  // namespace mirvalt

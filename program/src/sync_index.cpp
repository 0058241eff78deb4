#include "sync_index.h"

#include <windows.h>

#include <algorithm>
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

// ASCII, which most names are, is folded here: the table, a quarter of a megabyte to make and
// to touch, is made for the first other character.
inline wchar_t Fold(wchar_t c) {
  if (c < 0x80) return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - (L'a' - L'A')) : c;
  return UpperTable()[static_cast<unsigned short>(c)];
}

}  // namespace

wchar_t FoldCase(wchar_t c) { return Fold(c); }

bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

uint32_t NameIndex::HashOf(std::wstring_view s) {
  uint64_t h = 14695981039346656037ull;
  for (wchar_t c : s) {
    h ^= Fold(c);
    h *= 1099511628211ull;
  }
  return static_cast<uint32_t>(h ^ (h >> 32));
}

void NameIndex::Reserve(size_t n) {
  items_.reserve(n);
  size_t want = 8;
  while (want * 3 < n * 4) want *= 2;
  if (want > slots_.size()) Grow(want);
}

void NameIndex::Grow(size_t slots) {
  slots_.assign(slots, Slot{0, 0});
  shift_ = 32;
  for (size_t s = slots; s > 1; s >>= 1) --shift_;
  const size_t mask = slots - 1;
  for (size_t i = 0; i < items_.size(); ++i) {
    uint32_t hash = HashOf(items_[i].key);
    size_t at = Home(hash);
    while (slots_[at].item) at = (at + 1) & mask;
    slots_[at] = Slot{hash, static_cast<uint32_t>(i + 1)};
  }
}

bool NameIndex::Add(std::wstring_view key, size_t pos, uint32_t hash) {
  if ((items_.size() + 1) * 4 > slots_.size() * 3) Grow(std::max<size_t>(8, slots_.size() * 2));
  const size_t mask = slots_.size() - 1;
  size_t at = Home(hash);
  for (; slots_[at].item; at = (at + 1) & mask) {
    const Slot& s = slots_[at];
    if (s.hash == hash && SameName(items_[s.item - 1].key, key)) return false;
  }
  items_.push_back(Item{key, pos});
  slots_[at] = Slot{hash, static_cast<uint32_t>(items_.size())};
  return true;
}

size_t NameIndex::Find(std::wstring_view key, uint32_t hash) const {
  if (slots_.empty()) return npos;
  const size_t mask = slots_.size() - 1;
  for (size_t at = Home(hash); slots_[at].item; at = (at + 1) & mask) {
    const Slot& s = slots_[at];
    if (s.hash == hash && SameName(items_[s.item - 1].key, key)) return items_[s.item - 1].pos;
  }
  return npos;
}

}  // namespace mirvalt

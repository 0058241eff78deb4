#pragma once
// Relative paths compared the way Windows file systems compare names: without regard to
// letter case. An index answers what a linear search for the first equal entry would.
#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace mirvalt {

// Upper case of one UTF-16 unit, independent of the machine's locale.
wchar_t FoldCase(wchar_t c);
// Equal when the two differ at most in letter case.
bool SameName(std::wstring_view a, std::wstring_view b);

class NameIndex {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);
  // Adds a key at a position; a key that is already there keeps its first position. The
  // characters of key must outlive the index.
  void Add(std::wstring_view key, size_t pos);
  // Position of the first key added that equals key, or npos.
  size_t Find(std::wstring_view key) const;
  bool Contains(std::wstring_view key) const { return Find(key) != npos; }
  void Reserve(size_t n) { map_.reserve(n); }

 private:
  struct Hash {
    size_t operator()(std::wstring_view s) const;
  };
  struct Eq {
    bool operator()(std::wstring_view a, std::wstring_view b) const { return SameName(a, b); }
  };
  std::unordered_map<std::wstring_view, size_t, Hash, Eq> map_;
};

}  // namespace mirvalt

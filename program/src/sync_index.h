#pragma once
// Relative paths compared the way Windows file systems compare names: without regard to
// letter case. An index answers what a linear search for the first equal entry would.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mirvalt {

// Upper case of one UTF-16 unit, independent of the machine's locale.
wchar_t FoldCase(wchar_t c);
// Equal when the two differ at most in letter case.
bool SameName(std::wstring_view a, std::wstring_view b);

// Open addressing over one flat table: a scan's tens of thousands of names cost a few pages,
// not an allocation each.
class NameIndex {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);
  // The same for names that differ only in case.
  static uint32_t HashOf(std::wstring_view key);
  // Adds a key at a position; a key that is already there keeps its first position. Answers
  // whether it was added. The characters of key must outlive the index.
  bool Add(std::wstring_view key, size_t pos) { return Add(key, pos, HashOf(key)); }
  bool Add(std::wstring_view key, size_t pos, uint32_t hash);
  // Position of the first key added that equals key, or npos.
  size_t Find(std::wstring_view key) const { return Find(key, HashOf(key)); }
  size_t Find(std::wstring_view key, uint32_t hash) const;
  bool Contains(std::wstring_view key) const { return Find(key) != npos; }
  void Reserve(size_t n);

 private:
  struct Slot {
    uint32_t hash;
    uint32_t item;  // 1 + index into items_, 0 when free
  };
  struct Item {
    std::wstring_view key;
    size_t pos;
  };
  size_t Home(uint32_t hash) const { return (hash * 2654435769u) >> shift_; }
  void Grow(size_t slots);
  std::vector<Slot> slots_;
  std::vector<Item> items_;
  int shift_ = 32;
};

}  // namespace mirvalt

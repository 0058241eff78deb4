#pragma once
// Names compared the way Windows file systems compare them, without regard to letter case,
// and the indexes that find a relative path of a scan by its name so compared. An index
// answers what a linear search for the first equal entry would.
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

// Positions of a side's files by relative path, answering as NameIndex does, with each file's
// hash and whether it is the first of the paths that differ only in case. The table holds
// positions alone (the keys are the files' own paths), and a rebuild reuses its memory: memory
// new to a process costs at its first touch, and a timer scans the same trees again and again.
template <class Entry>
class FileTable {
 public:
  static constexpr size_t npos = NameIndex::npos;

  void Build(const std::vector<Entry>& files) {
    hash_.resize(files.size());
    first_.assign(files.size(), true);
    size_t slots = 8;
    while (slots * 3 < files.size() * 4) slots *= 2;
    slots_.assign(slots, 0);
    shift_ = 32;
    for (size_t s = slots; s > 1; s >>= 1) --shift_;
    for (size_t i = 0; i < files.size(); ++i) {
      const uint32_t h = hash_[i] = NameIndex::HashOf(files[i].rel);
      size_t at = Home(h);
      for (; slots_[at]; at = (at + 1) & (slots - 1)) {
        if (Same(files, slots_[at] - 1, files[i].rel, h)) {
          first_[i] = false;
          break;
        }
      }
      if (first_[i]) slots_[at] = static_cast<uint32_t>(i + 1);
    }
  }

  // Whether it was built over that many files.
  bool Covers(size_t files) const { return hash_.size() == files && !slots_.empty(); }
  uint32_t Hash(size_t i) const { return hash_[i]; }
  bool First(size_t i) const { return first_[i]; }

  // Position of the first of files whose path equals rel, or npos; hash is rel's hash.
  size_t Find(const std::vector<Entry>& files, std::wstring_view rel, uint32_t hash) const {
    for (size_t at = Home(hash); slots_[at]; at = (at + 1) & (slots_.size() - 1))
      if (Same(files, slots_[at] - 1, rel, hash)) return slots_[at] - 1;
    return npos;
  }

 private:
  size_t Home(uint32_t hash) const { return (hash * 2654435769u) >> shift_; }
  bool Same(const std::vector<Entry>& files, size_t pos, std::wstring_view rel,
            uint32_t hash) const {
    return hash_[pos] == hash && SameName(files[pos].rel, rel);
  }
  std::vector<uint32_t> hash_;
  std::vector<bool> first_;
  std::vector<uint32_t> slots_;  // 1 + position, 0 when free
  int shift_ = 32;
};

}  // namespace mirvalt

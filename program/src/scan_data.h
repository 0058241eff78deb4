#pragma once
// What a folder scan finds: its entries, the store of their paths, the path lists of the
// program's state record, and one side of a scan with its index.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sync_index.h"

// One entry found by a scan, with the information the listing gave for it.
struct SyncEntry {
  std::wstring_view rel;    // path below the scanned root, no leading backslash (in its side's
                            // path store)
  uint32_t attributes = 0;  // FILE_ATTRIBUTE_* bits
  uint64_t size = 0;
  int64_t lastWrite = 0;  // UTC, 100-ns units since 1601
};

// The characters of a side's paths, in blocks that never move. A scan of tens of thousands of
// entries takes a few blocks instead of an allocation each, and the next scan reuses them.
class PathStore {
 public:
  PathStore() = default;
  PathStore(const PathStore&) = delete;
  PathStore& operator=(const PathStore&) = delete;
  // head followed by tail, kept until Clear.
  std::wstring_view Add(std::wstring_view head, std::wstring_view tail);
  // Forgets every path; the blocks stay for the next scan.
  void Clear();

 private:
  static constexpr size_t kBlock = 32 << 10;  // characters
  struct Block {
    std::unique_ptr<wchar_t[]> chars;
    size_t size = 0;
  };
  std::vector<Block> blocks_;
  size_t current_ = 0;  // the block being filled
  size_t used_ = 0;     // characters of it in use
};

// An array of paths (1251) in one character buffer: a scan's tens of thousands of paths cost a
// few allocations rather than one each, and clearing keeps the memory for the next scan.
class PathList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    const_iterator() = default;
    std::string_view operator*() const { return (*list_)[at_]; }
    std::string_view operator[](difference_type n) const { return (*list_)[at_ + n]; }
    const_iterator& operator++() { return ++at_, *this; }
    const_iterator operator++(int) { return {list_, at_++}; }
    const_iterator& operator--() { return --at_, *this; }
    const_iterator operator--(int) { return {list_, at_--}; }
    const_iterator& operator+=(difference_type n) { return at_ += n, *this; }
    const_iterator& operator-=(difference_type n) { return at_ -= n, *this; }
    friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
    friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
    friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const_iterator a, const_iterator b) {
      return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
    }
    friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
    friend bool operator!=(const_iterator a, const_iterator b) { return a.at_ != b.at_; }
    friend bool operator<(const_iterator a, const_iterator b) { return a.at_ < b.at_; }
    friend bool operator>(const_iterator a, const_iterator b) { return a.at_ > b.at_; }
    friend bool operator<=(const_iterator a, const_iterator b) { return a.at_ <= b.at_; }
    friend bool operator>=(const_iterator a, const_iterator b) { return a.at_ >= b.at_; }

   private:
    friend class PathList;
    const_iterator(const PathList* list, size_t at) : list_(list), at_(at) {}
    const PathList* list_ = nullptr;
    size_t at_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;
  using size_type = size_t;

  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](size_t i) const {
    const size_t from = i ? ends_[i - 1] : 0;
    return {chars_.data() + from, ends_[i] - from};
  }
  std::string_view back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  void push_back(std::string_view path) { Append(path, {}); }
  // Adds head followed by name, which is made 1251 here.
  void Append(std::string_view head, std::wstring_view name);
  // Clears the list but keeps its memory.
  void clear() {
    chars_.clear();
    ends_.clear();
  }
  // Room for as many paths as other holds, about as long.
  void Reserve(const PathList& other) {
    chars_.reserve(other.chars_.size());
    ends_.reserve(other.ends_.size());
  }

  friend bool operator==(const PathList& a, const std::vector<std::string>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator==(const std::vector<std::string>& a, const PathList& b) { return b == a; }

 private:
  std::string chars_;
  std::vector<size_t> ends_;  // where each path ends in chars_
};

// One side of a scan: the root it was made of and what was found below it, in the order of
// the side's folder and file lists.
struct SyncSide {
  PathStore paths;       // the characters of folders[].rel and files[].rel
  std::string root;      // root text (1251), as the scan was given it
  std::wstring base;     // the same folder as a full Win32 path
  std::wstring leftOut;  // folder below the root that the scan left out ("" for none)
  std::vector<SyncEntry> folders;
  std::vector<SyncEntry> files;
  mirvalt::FileTable<SyncEntry> fileTable;  // files by relative path, made by the scan
  // The engine's own temporary files found below the root (never listed as files): relative
  // path and the process that made each.
  struct Leftover {
    std::wstring rel;
    uint32_t process = 0;
    uint32_t attributes = 0;
  };
  std::vector<Leftover> leftovers;
  void Clear();
};

/*
 * Defines the program's state pointer and the path storage of scans: PathStore packs path
 * characters into reusable blocks, and SyncSide::Clear empties a side but keeps them.
 */
#include "Global.h"

#include <algorithm>

std::shared_ptr<GSTRU> oGlobalState;

std::wstring_view PathStore::Add(std::wstring_view head, std::wstring_view tail) {
  const size_t n = head.size() + tail.size();
  // Moves on through blocks, reused after Clear, until one has room; a path longer than kBlock
  // gets a new block of its own length.
  while (current_ < blocks_.size() && used_ + n > blocks_[current_].size) {
    ++current_;
    used_ = 0;
  }
  if (current_ == blocks_.size()) {
    Block b;
    b.size = std::max(kBlock, n);
    b.chars.reset(new wchar_t[b.size]);
    blocks_.push_back(std::move(b));
    used_ = 0;
  }
  wchar_t* at = blocks_[current_].chars.get() + used_;
  std::copy(head.begin(), head.end(), at);
  std::copy(tail.begin(), tail.end(), at + head.size());
  used_ += n;
  return {at, n};
}

void PathStore::Clear() {
  current_ = 0;
  used_ = 0;
}

void SyncSide::Clear() {
  paths.Clear();
  root.clear();
  base.clear();
  leftOut.clear();
  folders.clear();
  files.clear();
  leftovers.clear();
}

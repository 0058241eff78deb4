/*
 * Fills a side's path store block by block, adds paths to a list as 1251 text, and empties a scan
 * side while its buffers keep their memory for the next scan.
 */
#include "scan_data.h"

#include <algorithm>

#include "rt/codepage.h"

std::wstring_view PathStore::Add(std::wstring_view head, std::wstring_view tail) {
  const size_t n = head.size() + tail.size();
  // Skips blocks without room for all n characters; their unused tail is lost until Clear. For
  // example, with 32760 of 32768 used and n = 20, filling moves to the next block.
  while (current_ < blocks_.size() && used_ + n > blocks_[current_].size) {
    ++current_;
    used_ = 0;
  }
  if (current_ == blocks_.size()) {
    Block b;
    // A path longer than a block gets a block of its own exact length.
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

void PathList::Append(std::string_view head, std::wstring_view name) {
  // Names are mostly ASCII, which 1251 keeps as it is.
  bool ascii = true;
  for (wchar_t c : name) ascii = ascii && c < 0x80;
  chars_.append(head);
  if (ascii) {
    size_t at = chars_.size();
    chars_.resize(at + name.size());
    for (wchar_t c : name) chars_[at++] = static_cast<char>(c);
  } else {
    chars_.append(rt::FromWideExact(name));
  }
  // Each entry marks where its path ends; operator[] starts a path at the previous end.
  ends_.push_back(chars_.size());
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

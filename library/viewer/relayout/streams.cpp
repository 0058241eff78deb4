/*
 * Supplies the blank-line test and the comma-list parsing, plus LineStore, which keeps lines in
 * order in one memory buffer up to a byte limit and then as length-prefixed records in a temporary
 * file. Add decides where each line goes, Spill gathers records, and FlushSpill writes them out in
 * blocks of 1 MiB. A Cursor first flushes what is gathered, then reads the memory lines by index
 * and the file one block at a time. The first file error is kept in error_ and makes every later
 * spill, flush or read fail.
 */
#include "viewer/relayout/streams.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "rt/codepage.h"
#include "rt/file_at.h"
#include "rt/numbers.h"
#include "rt/seams.h"
#include "rt/strings.h"
#include "rt/temp_files.h"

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
  // Digits on both sides of the point count together: ".5" and "5." pass, while ".", "-" and an
  // exponent such as "1e3" do not.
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
    // Example: " 10, ,x,20," gives 10, 0, 0, 20, 0.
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

// --- LineStore ---

namespace {

constexpr size_t kSpillBlock = 1u << 20;

}  // namespace

LineStore::LineStore(size_t memoryLimit) : limit_(memoryLimit) {}

LineStore::~LineStore() = default;

void LineStore::Clear() {
  bytes_.clear();
  ends_.clear();
  count_ = 0;
  out_.clear();
  fileBytes_ = 0;
  flushed_ = 0;
}

bool LineStore::Add(std::string_view line) {
  // The budget counts the line's bytes plus one index entry per line, and lines stay in memory
  // only while every earlier one did.
  if (count_ == InMemory() &&
      bytes_.size() + line.size() + (ends_.size() + 1) * sizeof(size_t) <= limit_) {
    // Grown by doubling, but never past the limit.
    if (bytes_.size() + line.size() > bytes_.capacity())
      bytes_.reserve(std::min(limit_, std::max(bytes_.size() + line.size(), 2 * bytes_.capacity())));
    bytes_.append(line);
    ends_.push_back(bytes_.size());
    ++count_;
    return true;
  }
  // Once a line is in the file, the ones after it go there too: the order is kept.
  if (!Spill(line)) return false;
  ++count_;
  return true;
}

bool LineStore::Spill(std::string_view line) {
  if (error_) return false;
  if (!file_.Valid()) {
    // A file of its own, never one that was there, gone when it is closed.
    const std::wstring dir = rt::UserTempFolder();
    if (dir.empty()) {
      error_ = GetLastError();
      return false;
    }
    std::wstring path;
    if ((error_ = rt::CreateTempFile(rt::TempKind::Spill, dir, GENERIC_READ | GENERIC_WRITE,
                                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, &file_,
                                     &path)) != 0)
      return false;
    name_ = rt::FromWide(path);
  }
  // Each record is a 4-byte length in the machine's byte order followed by the line's bytes.
  const uint32_t length = static_cast<uint32_t>(line.size());
  char head[4];
  std::memcpy(head, &length, 4);
  out_.append(head, 4);
  out_.append(line);
  fileBytes_ += 4 + line.size();
  // Records are gathered in out_ and written once the gathered bytes reach a block.
  return out_.size() < kSpillBlock || FlushSpill();
}

bool LineStore::FlushSpill() {
  if (error_) return false;
  if (out_.empty()) return true;
  // rt::seams::FileFault may supply an error in place of the write; either way error_ keeps it.
  if (unsigned long e = rt::seams::FileFault(rt::seams::FileOp::Write, name_, flushed_, out_.size()))
    error_ = e;
  else if (!rt::WriteAt(file_.Get(), flushed_, out_.data(), out_.size()))
    error_ = GetLastError();
  if (error_) return false;
  flushed_ += out_.size();
  out_.clear();
  return true;
}

bool LineStore::ReadSpill(uint64_t offset, char* to, size_t size) {
  if (error_) return false;
  size_t got = 0;
  if (unsigned long e = rt::seams::FileFault(rt::seams::FileOp::Read, name_, offset, size))
    error_ = e;
  else if (!rt::ReadAt(file_.Get(), offset, to, size, got))
    error_ = GetLastError();
  else if (got < size)
    error_ = ERROR_HANDLE_EOF;
  return error_ == 0;
}

LineStore::Cursor::Cursor(LineStore& store) : s_(store) {
  // The gathered tail must be in the file before any reading; a failed flush shows later through
  // error_.
  if (s_.count_ > s_.InMemory()) s_.FlushSpill();
}

bool LineStore::Cursor::Fill(size_t need) {
  if (to_ - from_ >= need) return true;
  if (!s_.in_) s_.in_.reset(new char[kSpillBlock]);
  // Bytes already consumed are dropped by moving the file position past them, so a record cut at
  // the block's edge is read again whole at the start of the new block.
  fileAt_ += from_;
  const size_t size = static_cast<size_t>(std::min<uint64_t>(kSpillBlock, s_.fileBytes_ - fileAt_));
  from_ = 0;
  to_ = 0;
  // Fewer bytes left in the file than a record needs is reported as end of file.
  if (size < need || !s_.ReadSpill(fileAt_, s_.in_.get(), size)) {
    if (!s_.error_) s_.error_ = ERROR_HANDLE_EOF;
    return false;
  }
  to_ = size;
  return true;
}

bool LineStore::Cursor::Next(std::string_view& line) {
  if (at_ >= s_.count_) return false;
  if (at_ < s_.InMemory()) {
    line = s_.At(at_++);
    return true;
  }
  if (s_.error_ || !Fill(4)) return false;
  uint32_t length = 0;
  std::memcpy(&length, s_.in_.get() + from_, 4);
  // A record that fits a block is given as a view into the buffer, valid until the next Fill.
  if (length + 4 <= kSpillBlock) {
    if (!Fill(4 + length)) return false;
    line = std::string_view(s_.in_.get() + from_ + 4, length);
    from_ += 4 + length;
  } else {
    // Longer than a block: what the block holds of it, and the rest read apart.
    long_.resize(length);
    const size_t have = std::min<size_t>(length, to_ - from_ - 4);
    std::memcpy(long_.data(), s_.in_.get() + from_ + 4, have);
    if (!s_.ReadSpill(fileAt_ + from_ + 4 + have, long_.data() + have, length - have))
      return false;
    // The buffer is emptied and the position moved past the record, so the next Fill reads from
    // the record after it.
    fileAt_ += from_ + 4 + length;
    from_ = to_ = 0;
    line = long_;
  }
  ++at_;
  return true;
}

}  // namespace qx::viewer

#include "viewer/docview/line_index.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rt/codepage.h"
#include "rt/file_at.h"
#include "rt/files.h"
#include "rt/temp_files.h"
#include "rt/threads.h"

namespace qx::viewer {

namespace {

// Large blocks keep the number of system calls per gigabyte in the hundreds.
constexpr size_t kWriteBlock = 1u << 20;

uint64_t Limit(int digits) {
  uint64_t v = 1;
  for (int i = 0; i < digits; ++i) v *= 10;
  return v - 1;
}

const char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes v right-aligned into a field of `width` blanks.
inline void PutField(char* field, int width, uint64_t v) {
  std::memset(field, ' ', width);
  char* p = field + width;
  while (v >= 100) {
    uint64_t q = v / 100;
    p -= 2;
    std::memcpy(p, kPairs + 2 * (v - q * 100), 2);
    v = q;
  }
  if (v >= 10) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * v, 2);
  } else {
    *--p = static_cast<char>('0' + v);
  }
}


// The bytes read at offset, or -1 on a failure: fewer than count only where the file ends.
int64_t ReadAt(HANDLE h, uint64_t offset, void* buffer, size_t count) {
  size_t got = 0;
  return rt::ReadAt(h, offset, buffer, count, got) ? static_cast<int64_t>(got) : -1;
}

// Calls on(i) for the index i of every CR and LF of p[0 .. n), in order. Sixty-four bytes at
// a time: the C run time's memchr is slow here and looks for one byte only.
template <class F>
inline void ForEachLineEnd(const char* p, size_t n, F&& on) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  auto bits = [&](size_t at) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    return static_cast<uint64_t>(static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))));
  };
  for (; i + 64 <= n; i += 64) {
    uint64_t mask = bits(i) | bits(i + 16) << 16 | bits(i + 32) << 32 | bits(i + 48) << 48;
    while (mask) {
      on(i + static_cast<size_t>(__builtin_ctzll(mask)));
      mask &= mask - 1;
    }
  }
#endif
  for (; i < n; ++i)
    if (p[i] == '\r' || p[i] == '\n') on(i);
}

}  // namespace

bool StampOf(HANDLE file, FileStamp& stamp) {
  stamp = FileStamp();
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return false;
  stamp.volume = info.dwVolumeSerialNumber;
  stamp.file = static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  stamp.size = static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
  stamp.lastWrite = static_cast<int64_t>(static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime)
                                             << 32 |
                                         info.ftLastWriteTime.dwLowDateTime);
  FILE_BASIC_INFO basic;
  if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic))
    stamp.changed = basic.ChangeTime.QuadPart;
  stamp.known = true;
  return true;
}

// --- LineIndex ---

namespace {

struct Block {
  std::unique_ptr<char[]> bytes;
  int64_t size = 0;  // bytes held; 0 at the end of the document, -1 after a read failure
  uint64_t offset = 0;
};

// Reads the document a block ahead of the scan, on a thread of its own (without one, each
// block when it is asked for).
class Reader {
 public:
  explicit Reader(HANDLE document) : document_(document) {
    for (Block& b : blocks_) b.bytes.reset(new char[kReadBlock]);
    Ahead();
  }
  // The next block, valid until the next call.
  const Block& Next() {
    Block& b = blocks_[next_];
    if (pending_) {
      thread_.Join();
      pending_ = false;
    } else {
      b.offset = offset_;
      Read(b);
    }
    offset_ = b.offset + static_cast<uint64_t>(std::max<int64_t>(0, b.size));
    next_ ^= 1;
    if (b.size > 0) Ahead();
    return b;
  }

 private:
  void Ahead() {
    Block& b = blocks_[next_];
    b.offset = offset_;
    pending_ = thread_.Start([this, &b] { Read(b); });
  }
  void Read(Block& b) { b.size = ReadAt(document_, b.offset, b.bytes.get(), kReadBlock); }

  HANDLE document_;
  Block blocks_[2];
  int next_ = 0;            // the block that Next gives
  uint64_t offset_ = 0;     // where the block after the last one given begins
  bool pending_ = false;    // the thread reads blocks_[next_]
  rt::WorkerThread thread_;  // declared last: it ends before what its job writes
};

// Writes the index's blocks on a thread of its own while the next is filled (without one, each
// block as it is handed over).
class BlockWriter {
 public:
  explicit BlockWriter(HANDLE file) : file_(file), spare_(new char[kWriteBlock]) {}
  // Hands over `bytes` to be written at offset; bytes gets an empty buffer in its place.
  void Write(std::unique_ptr<char[]>& bytes, size_t size, uint64_t offset) {
    if (!Drain()) return;
    bytes.swap(spare_);
    size_ = size;
    offset_ = offset;
    if (!thread_.Start([this] { Put(); })) Put();
  }
  // Waits until every block handed over is written; FALSE when a write failed.
  bool Drain() {
    thread_.Join();
    return !failed_;
  }

 private:
  void Put() {
    if (!rt::WriteAt(file_, offset_, spare_.get(), size_)) failed_ = true;
  }
  HANDLE file_;
  std::unique_ptr<char[]> spare_;  // the block being written
  size_t size_ = 0;
  uint64_t offset_ = 0;
  bool failed_ = false;  // read after Join only
  rt::WorkerThread thread_;  // declared last: it ends before what its job writes
};

}  // namespace

// Formats the records into blocks for the writing thread, and widens the whole index the first
// time a value does not fit its record.
class LineIndex::Writer {
 public:
  explicit Writer(LineIndex& index)
      : ix_(index), out_(index.file_.Get()), block_(new char[kWriteBlock]) {}

  bool Line(uint64_t offset, uint64_t length) {
    while (length > kMaxLineLength) {
      if (!Record(offset, kMaxLineLength)) return false;
      offset += kMaxLineLength;
      length -= kMaxLineLength;
    }
    return Record(offset, static_cast<uint32_t>(length));
  }

  // Hands over what is formatted and waits until all of it is written.
  bool Finish() { return Flush() && out_.Drain(); }

 private:
  // Hands over what is formatted; FALSE when a block handed over before failed.
  bool Flush() {
    if (used_ == 0) return true;
    if (!out_.Drain()) return false;
    out_.Write(block_, used_, written_);
    written_ += used_;
    used_ = 0;
    return true;
  }

  bool Record(uint64_t offset, uint32_t length) {
    if ((offset > offsetLimit_ || length > lengthLimit_) && !Widen()) return false;
    const RecordLayout& w = *ix_.layout_;
    if (used_ + w.Size() > kWriteBlock && !Flush()) return false;
    char* p = block_.get() + used_;
    PutField(p, w.offsetDigits, offset);
    PutField(p + w.offsetDigits, w.lengthDigits, length);
    used_ += w.Size();
    ++ix_.count_;
    if (length > ix_.longest_) ix_.longest_ = length;
    return true;
  }

  // Rewrites the records written so far in the wide layout, in place and from the end, so
  // that a wide record never lands on a narrow one not yet read.
  bool Widen() {
    if (ix_.layout_ == &kWideRecord || !Finish()) return false;
    const int n = kNarrowRecord.Size(), w = kWideRecord.Size();
    const int64_t chunk = 65536;
    std::vector<char> in(static_cast<size_t>(chunk * n)), out(static_cast<size_t>(chunk * w));
    for (int64_t end = ix_.count_; end > 0;) {
      int64_t first = std::max<int64_t>(0, end - chunk), k = end - first;
      if (ReadAt(ix_.file_.Get(), static_cast<uint64_t>(first) * n, in.data(),
                 static_cast<size_t>(k * n)) != k * n)
        return false;
      for (int64_t i = 0; i < k; ++i) {
        uint64_t offset = 0, length = 0;
        if (!GetRecord(&in[i * n], kNarrowRecord, offset, length)) return false;
        PutField(&out[i * w], kWideRecord.offsetDigits, offset);
        PutField(&out[i * w + kWideRecord.offsetDigits], kWideRecord.lengthDigits, length);
      }
      if (!rt::WriteAt(ix_.file_.Get(), static_cast<uint64_t>(first) * w, out.data(),
                       static_cast<size_t>(k * w)))
        return false;
      end = first;
    }
    written_ = static_cast<uint64_t>(ix_.count_) * w;
    ix_.layout_ = &kWideRecord;
    offsetLimit_ = Limit(kWideRecord.offsetDigits);
    lengthLimit_ = Limit(kWideRecord.lengthDigits);
    return true;
  }

  LineIndex& ix_;
  BlockWriter out_;
  std::unique_ptr<char[]> block_;  // the block being formatted
  size_t used_ = 0;
  uint64_t written_ = 0;
  uint64_t offsetLimit_ = Limit(kNarrowRecord.offsetDigits);
  uint64_t lengthLimit_ = Limit(kNarrowRecord.lengthDigits);
};

LineIndex::LineIndex() = default;
LineIndex::~LineIndex() { Close(); }

void LineIndex::Close() {
  file_.Reset(INVALID_HANDLE_VALUE);
  path_.clear();
  layout_ = &kNarrowRecord;
  count_ = 0;
  longest_ = 0;
  for (Page& p : pages_) p.number = -1;
}

// A new file of its own in the user's temp folder: never a file that was there before (a
// document named like an index, another viewer's index), and gone when it is closed.
bool LineIndex::MakeFile() {
  const std::wstring dir = rt::UserTempFolder();
  return !dir.empty() &&
         rt::CreateTempFile(rt::TempKind::Index, dir, GENERIC_READ | GENERIC_WRITE,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, &file_,
                            &path_) == 0;
}

// One pass over the document: a thread reads ahead, this one finds the line ends and formats
// the records, another writes them; the three overlap, and memory stays a few blocks. Without
// threads to be had, this one does all three in turn.
bool LineIndex::Build(HANDLE document) {
  Close();
  if (!MakeFile()) return false;
  bool ok = true;
  try {
    Writer out(*this);
    Reader in(document);
    uint64_t lineStart = 0;         // offset of the line being read
    uint64_t afterCr = UINT64_MAX;  // just after a CR that ended a line: an LF there is its pair
    uint64_t end = 0;
    while (ok) {
      const Block& b = in.Next();
      if (b.size <= 0) {
        ok = b.size == 0;
        break;
      }
      const char* bytes = b.bytes.get();
      const uint64_t base = b.offset;
      ForEachLineEnd(bytes, static_cast<size_t>(b.size), [&](size_t i) {
        if (!ok) return;
        const uint64_t at = base + i;
        if (bytes[i] == '\n' && at == afterCr) {
          lineStart = at + 1;
          return;
        }
        ok = out.Line(lineStart, at - lineStart);
        lineStart = at + 1;
        if (bytes[i] == '\r') afterCr = at + 1;
      });
      end = base + static_cast<uint64_t>(b.size);
    }
    if (ok && lineStart < end) ok = out.Line(lineStart, end - lineStart);
    if (ok) ok = out.Finish();
  } catch (const std::exception&) {
    ok = false;  // no memory for the buffers
  }
  if (!ok) Close();
  return ok;
}

bool LineIndex::LoadPage(int64_t page, int slot) {
  Page& p = pages_[slot];
  const int size = layout_->Size();
  if (!p.bytes) p.bytes.reset(new char[kPageRecords * kWideRecord.Size()]);
  int64_t first = page * kPageRecords;
  int64_t k = std::min<int64_t>(kPageRecords, count_ - first);
  p.number = -1;
  ++indexReads_;
  if (ReadAt(file_.Get(), static_cast<uint64_t>(first) * size, p.bytes.get(),
             static_cast<size_t>(k * size)) != k * size)
    return false;
  p.number = page;
  return true;
}

bool LineIndex::Span(int64_t line, LineSpan& span) {
  if (!file_.Valid() || line < 1 || line > count_) return false;
  const int64_t page = (line - 1) / kPageRecords;
  int slot = 0;
  while (slot < kPages && pages_[slot].number != page) ++slot;
  if (slot == kPages) {
    slot = 0;
    for (int i = 1; i < kPages; ++i)
      if (pages_[i].used < pages_[slot].used) slot = i;
    if (!LoadPage(page, slot)) return false;
  }
  pages_[slot].used = ++uses_;
  const RecordLayout& r = *layout_;
  const char* rec = pages_[slot].bytes.get() + ((line - 1) % kPageRecords) * r.Size();
  uint64_t offset = 0, length = 0;
  if (!GetRecord(rec, r, offset, length)) return false;
  span.offset = offset;
  span.length = static_cast<uint32_t>(length);
  return true;
}

// --- DocumentLines ---

DocumentLines::DocumentLines() = default;
DocumentLines::~DocumentLines() { CloseFile(); }

void DocumentLines::CloseFile() {
  index_.Close();
  document_.Reset(INVALID_HANDLE_VALUE);
}

bool DocumentLines::PodMas(const std::string& cDocFile, const std::string& cDocDir) {
  CloseFile();
  lenFile_ = 0;
  stamp_ = FileStamp();
  fullName_ = (cDocDir.empty() ? rt::WorkDir() : cDocDir) + cDocFile;
  bool ok = false;
  // Others may go on reading and writing the report; the viewer only reads it.
  document_.Reset(
      CreateFileW(rt::ToWide(fullName_).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (document_.Valid()) {
    // Taken before the index is built, so that a change made while it is built tells too.
    StampOf(document_.Get(), stamp_);
    ok = index_.Build(document_.Get());
  }
  lenFile_ = std::max<int64_t>(1, index_.Count());
  return ok;
}

std::string DocumentLines::ReadStr(int64_t line, bool formFeedAsBlank) {
  if (line < 1 || line > lenFile_) return " ";
  // The one line of an empty or unreadable document is empty.
  LineSpan span;
  if (!index_.Span(line, span)) return std::string();
  std::string s(span.length, ' ');
  if (span.length > 0) {
    ++documentReads_;
    int64_t got = ReadAt(document_.Get(), span.offset, s.data(), span.length);
    // A report cut short since it was indexed shows what is left of the line.
    s.resize(static_cast<size_t>(std::max<int64_t>(0, got)));
  }
  for (char& c : s) {
    if ((c == '\f' && formFeedAsBlank) || c == '\r' || c == '\n') c = ' ';
  }
  return s;
}

}  // namespace qx::viewer

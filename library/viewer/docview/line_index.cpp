#include "viewer/docview/line_index.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rt/codepage.h"
#include "rt/files.h"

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


OVERLAPPED At(uint64_t offset) {
  OVERLAPPED ov{};
  ov.Offset = static_cast<DWORD>(offset);
  ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return ov;
}

// One positioned read: one system call whatever the file's position. Answers the bytes read,
// or -1 on failure; the end of the file reads as 0 bytes.
int64_t ReadAt(HANDLE h, uint64_t offset, void* buffer, DWORD count) {
  OVERLAPPED ov = At(offset);
  DWORD got = 0;
  if (!ReadFile(h, buffer, count, &got, &ov)) return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  return got;
}

bool WriteAt(HANDLE h, uint64_t offset, const void* data, size_t count) {
  const char* p = static_cast<const char*>(data);
  while (count > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(count, 1u << 30));
    OVERLAPPED ov = At(offset);
    DWORD put = 0;
    if (!WriteFile(h, p, chunk, &put, &ov) || put == 0) return false;
    p += put;
    offset += put;
    count -= put;
  }
  return true;
}

std::atomic<unsigned> nameCounter{0};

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

// A queue between two threads of the index build; Take waits for an item, and answers FALSE
// once the queue is closed.
template <class T>
class Channel {
 public:
  void Put(T v) {
    {
      std::lock_guard<std::mutex> l(m_);
      q_.push_back(std::move(v));
    }
    cv_.notify_one();
  }
  bool Take(T& v) {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [&] { return !q_.empty() || closed_; });
    if (closed_) return false;
    v = std::move(q_.front());
    q_.pop_front();
    return true;
  }
  void Close() {
    {
      std::lock_guard<std::mutex> l(m_);
      closed_ = true;
    }
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<T> q_;
  bool closed_ = false;
};

struct Block {
  std::unique_ptr<char[]> bytes;
  int64_t size = 0;  // bytes held; 0 at the end of the document, -1 after a read failure
  uint64_t offset = 0;
};

// Reads the document ahead of the scan in a thread of its own, through a few buffers.
class Reader {
 public:
  Reader(HANDLE document, int buffers) {
    for (int i = 0; i < buffers; ++i)
      free_.Put(Block{std::unique_ptr<char[]>(new char[kReadBlock])});
    thread_ = std::thread([this, document] { Run(document); });
  }
  ~Reader() {
    free_.Close();
    thread_.join();
  }
  bool Next(Block& b) { return full_.Take(b); }
  void Done(Block b) { free_.Put(std::move(b)); }

 private:
  void Run(HANDLE document) {
    uint64_t offset = 0;
    Block b;
    while (free_.Take(b)) {
      b.offset = offset;
      b.size = ReadAt(document, offset, b.bytes.get(), kReadBlock);
      const bool more = b.size > 0;
      offset += more ? static_cast<uint64_t>(b.size) : 0;
      full_.Put(std::move(b));
      if (!more) break;
    }
  }
  Channel<Block> free_, full_;
  std::thread thread_;
};

// Writes the index's blocks in a thread of its own.
class BlockWriter {
 public:
  BlockWriter(HANDLE file, int buffers) : file_(file), buffers_(buffers) {
    for (int i = 0; i < buffers; ++i)
      free_.Put(Block{std::unique_ptr<char[]>(new char[kWriteBlock])});
    thread_ = std::thread([this] { Run(); });
  }
  ~BlockWriter() {
    full_.Close();
    thread_.join();
  }
  // An empty buffer to fill.
  bool Get(Block& b) { return free_.Take(b); }
  void Write(Block b) { full_.Put(std::move(b)); }
  // Waits until every block given is written (the caller holds one buffer, the one it
  // fills); FALSE when a write failed.
  bool Drain() {
    std::vector<Block> all(static_cast<size_t>(buffers_ - 1));
    for (Block& b : all) free_.Take(b);
    for (Block& b : all) free_.Put(std::move(b));
    return !failed_;
  }
  bool Failed() const { return failed_; }

 private:
  void Run() {
    Block b;
    while (full_.Take(b)) {
      if (!failed_ && !WriteAt(file_, b.offset, b.bytes.get(), static_cast<size_t>(b.size)))
        failed_ = true;
      free_.Put(std::move(b));
    }
  }
  HANDLE file_;
  int buffers_;
  std::atomic<bool> failed_{false};
  Channel<Block> free_, full_;
  std::thread thread_;
};

}  // namespace

// Formats the records into blocks for the writing thread, and widens the whole index the first
// time a value does not fit its record.
class LineIndex::Writer {
 public:
  explicit Writer(LineIndex& index) : ix_(index), out_(index.file_, 3) { out_.Get(block_); }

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
  bool Flush() {
    if (used_ == 0) return !out_.Failed();
    block_.size = static_cast<int64_t>(used_);
    block_.offset = written_;
    written_ += used_;
    used_ = 0;
    out_.Write(std::move(block_));
    return out_.Get(block_) && !out_.Failed();
  }

  bool Record(uint64_t offset, uint32_t length) {
    if ((offset > offsetLimit_ || length > lengthLimit_) && !Widen()) return false;
    const RecordLayout& w = *ix_.layout_;
    if (used_ + w.Size() > kWriteBlock && !Flush()) return false;
    char* p = block_.bytes.get() + used_;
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
      if (ReadAt(ix_.file_, static_cast<uint64_t>(first) * n, in.data(),
                 static_cast<DWORD>(k * n)) != k * n)
        return false;
      for (int64_t i = 0; i < k; ++i) {
        uint64_t offset = 0, length = 0;
        if (!GetRecord(&in[i * n], kNarrowRecord, offset, length)) return false;
        PutField(&out[i * w], kWideRecord.offsetDigits, offset);
        PutField(&out[i * w + kWideRecord.offsetDigits], kWideRecord.lengthDigits, length);
      }
      if (!WriteAt(ix_.file_, static_cast<uint64_t>(first) * w, out.data(),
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
  Block block_;
  size_t used_ = 0;
  uint64_t written_ = 0;
  uint64_t offsetLimit_ = Limit(kNarrowRecord.offsetDigits);
  uint64_t lengthLimit_ = Limit(kNarrowRecord.lengthDigits);
};

LineIndex::LineIndex() = default;
LineIndex::~LineIndex() { Close(); }

void LineIndex::Close() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  path_.clear();
  layout_ = &kNarrowRecord;
  count_ = 0;
  longest_ = 0;
  for (Page& p : pages_) p.number = -1;
}

// A new file of its own in the user's temp folder: never a file that was there before (a
// document named like an index, another viewer's index), and gone when it is closed.
bool LineIndex::MakeFile() {
  wchar_t dir[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, dir);
  if (n == 0 || n > MAX_PATH) return false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t name[64];
    unsigned salt = static_cast<unsigned>(GetTickCount64() * 2654435761u);
    swprintf(name, 64, L"qxv%lx-%x-%x.TMP", GetCurrentProcessId(), nameCounter++, salt);
    std::wstring path = std::wstring(dir, n) + name;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      file_ = h;
      path_ = path;
      return true;
    }
    DWORD e = GetLastError();
    if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS && e != ERROR_ACCESS_DENIED)
      return false;
  }
  return false;
}

// One pass over the document: a thread reads ahead, this one finds the line ends and formats
// the records, another writes them; the three overlap, and memory stays a few blocks.
bool LineIndex::Build(HANDLE document) {
  Close();
  if (!MakeFile()) return false;
  bool ok = true;
  try {
    Writer out(*this);
    Reader in(document, 3);
    uint64_t lineStart = 0;         // offset of the line being read
    uint64_t afterCr = UINT64_MAX;  // just after a CR that ended a line: an LF there is its pair
    uint64_t end = 0;
    Block b;
    while (ok && in.Next(b)) {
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
      in.Done(std::move(b));
    }
    if (ok && lineStart < end) ok = out.Line(lineStart, end - lineStart);
    if (ok) ok = out.Finish();
  } catch (const std::exception&) {
    ok = false;  // no thread or no memory for the buffers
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
  if (ReadAt(file_, static_cast<uint64_t>(first) * size, p.bytes.get(),
             static_cast<DWORD>(k * size)) != k * size)
    return false;
  p.number = page;
  return true;
}

bool LineIndex::Span(int64_t line, LineSpan& span) {
  if (file_ == INVALID_HANDLE_VALUE || line < 1 || line > count_) return false;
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
  if (document_ != INVALID_HANDLE_VALUE) CloseHandle(document_);
  document_ = INVALID_HANDLE_VALUE;
}

bool DocumentLines::PodMas(const std::string& cDocFile, const std::string& cDocDir) {
  CloseFile();
  lenFile_ = 0;
  stamp_ = FileStamp();
  fullName_ = (cDocDir.empty() ? rt::WorkDir() : cDocDir) + cDocFile;
  bool ok = false;
  // Others may go on reading and writing the report; the viewer only reads it.
  document_ =
      CreateFileW(rt::ToWide(fullName_).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (document_ != INVALID_HANDLE_VALUE) {
    // Taken before the index is built, so that a change made while it is built tells too.
    StampOf(document_, stamp_);
    ok = index_.Build(document_);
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
    int64_t got = ReadAt(document_, span.offset, s.data(), span.length);
    // A report cut short since it was indexed shows what is left of the line.
    s.resize(static_cast<size_t>(std::max<int64_t>(0, got)));
  }
  for (char& c : s) {
    if ((c == '\f' && formFeedAsBlank) || c == '\r' || c == '\n') c = ' ';
  }
  return s;
}

}  // namespace qx::viewer

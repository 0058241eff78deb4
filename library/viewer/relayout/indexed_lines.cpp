#include "viewer/relayout/indexed_lines.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rt/file_at.h"
#include "rt/seams.h"
#include "rt/threads.h"

namespace qx::viewer {

namespace {

using rt::seams::FileFault;
using rt::seams::FileOp;

constexpr size_t kDocumentBlock = 1u << 20;
constexpr int64_t kRecordBlock = 1 << 14;

// Reads `size` bytes at `offset` unless the file ends first; FALSE on a failure.
bool ReadAt(HANDLE h, const std::string& name, uint64_t offset, char* to, size_t size,
            size_t& got) {
  got = 0;
  if (unsigned long e = FileFault(FileOp::Read, name, offset, size)) {
    SetLastError(e);
    return false;
  }
  return rt::ReadAt(h, offset, to, size, got);
}

}  // namespace

// Reads the block after the one in use in a thread of its own, while the lines of the one in
// use are worked on. Only the reading happens there: the block is checked on the caller's thread
// when it is taken.
class IndexedLines::ReadAhead {
 public:
  explicit ReadAhead(HANDLE file) : file_(file) {}
  bool Started() const { return thread_.Started(); }

  void Start(uint64_t offset, char* to, size_t size) {
    offset_ = offset;
    to_ = to;
    size_ = size;
    thread_.Start([this] { Read(); });
  }
  // Waits for the read in hand: FALSE when it failed (error() tells why); got: its bytes.
  bool Wait(size_t* got = nullptr) {
    thread_.Join();
    if (got) *got = got_;
    return error_ == 0;
  }
  unsigned long error() const { return error_; }

 private:
  void Read() {
    size_t got = 0;
    error_ = rt::ReadAt(file_, offset_, to_, size_, got) ? 0 : GetLastError();
    got_ = got;
  }

  HANDLE file_;
  uint64_t offset_ = 0;
  char* to_ = nullptr;
  size_t size_ = 0;
  size_t got_ = 0;
  unsigned long error_ = 0;
  rt::WorkerThread thread_;  // declared last: it ends before what its job writes
};

IndexedLines::IndexedLines(DocumentLines& doc, LineEndInLine lineEnd)
    : doc_(doc), lineEnd_(lineEnd) {}
IndexedLines::~IndexedLines() = default;

// Where the next block lands: after room for the end of the line that the block in use cuts.
constexpr size_t kCarry = kMaxLineLength;

bool IndexedLines::Fill(uint64_t offset, uint32_t length) {
  if (!block_) {
    block_.reset(new char[kCarry + kDocumentBlock]);
    ahead_.reset(new char[kCarry + kDocumentBlock]);
    reader_ = std::make_unique<ReadAhead>(doc_.Document());
    if (!reader_->Started()) reader_.reset();
  }
  const uint64_t end = blockOffset_ + blockBytes_;
  if (aheadPending_) {
    aheadPending_ = false;
    size_t got = 0;
    const bool ok = reader_->Wait(&got);
    // The document read on: the block after the one in use, with the end of the line that
    // crosses into it carried over.
    const bool carried = offset >= blockOffset_ && offset < end && end - offset <= kCarry;
    if ((carried || offset >= end) && length <= kDocumentBlock) {
      if (unsigned long e = FileFault(FileOp::Read, doc_.FullName(), end, kDocumentBlock)) {
        SetLastError(e);
        return false;
      }
      if (!ok) {
        SetLastError(reader_->error());
        return false;
      }
      if (carried || offset - end < got) {
        block_.swap(ahead_);
        if (carried) {
          const size_t carry = static_cast<size_t>(end - offset);
          std::memcpy(block_.get() + kCarry - carry, data_ + (offset - blockOffset_), carry);
          data_ = block_.get() + kCarry - carry;
          blockBytes_ = carry + got;
        } else {
          data_ = block_.get() + kCarry + (offset - end);
          blockBytes_ = got - static_cast<size_t>(offset - end);
        }
        blockOffset_ = offset;
        if (got == kDocumentBlock) Ahead();
        // A document cut short since it was indexed cannot give its lines whole.
        return blockBytes_ >= length;
      }
    }
  }
  // Anywhere else: read there, and on from there.
  const size_t want = std::max<size_t>(kDocumentBlock, length);
  if (want > kDocumentBlock) {
    // A line longer than a block (a document changed since it was indexed) is read apart.
    if (!long_ || longCapacity_ < want) {
      long_.reset(new char[want]);
      longCapacity_ = want;
    }
  }
  char* to = want > kDocumentBlock ? long_.get() : block_.get() + kCarry;
  blockBytes_ = 0;
  blockOffset_ = offset;
  data_ = to;
  size_t got = 0;
  if (!ReadAt(doc_.Document(), doc_.FullName(), offset, to, want, got)) return false;
  blockBytes_ = got;
  if (want == kDocumentBlock && got == kDocumentBlock) Ahead();
  return got >= length;
}

void IndexedLines::Ahead() {
  if (!reader_) return;
  reader_->Start(blockOffset_ + blockBytes_, ahead_.get() + kCarry, kDocumentBlock);
  aheadPending_ = true;
}

namespace {

// Whether a line holds a byte that the view shows as a blank: a form feed, or a line end of a
// document that changed since it was indexed. Sixteen bytes at a time.
inline bool HasControl(const char* p, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i ff = _mm_set1_epi8('\f'), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, ff), _mm_cmpeq_epi8(v, cr)),
                                     _mm_cmpeq_epi8(v, lf));
    if (_mm_movemask_epi8(hit)) return true;
  }
#endif
  for (; i < n; ++i)
    if (p[i] == '\f' || p[i] == '\r' || p[i] == '\n') return true;
  return false;
}

}  // namespace

bool IndexedLines::Bytes(int64_t n, std::string_view& line) {
  if (n < 1 || n > doc_.LenFile()) {
    line = " ";
    return true;
  }
  line = {};
  // The one line of an empty document.
  if (doc_.Index().Count() == 0) return true;
  LineSpan span;
  if (!SpanOf(n, span)) return false;
  if (span.length == 0) return true;
  if (span.offset < blockOffset_ || span.offset + span.length > blockOffset_ + blockBytes_) {
    if (!Fill(span.offset, span.length)) return false;
  }
  line = std::string_view(data_ + (span.offset - blockOffset_), span.length);
  return true;
}

// The index never puts a line end inside a line: one there is a document rewritten since.
bool IndexedLines::LineEndMet(std::string_view line) {
  if (lineEnd_ != LineEndInLine::Changed || line.find_first_of("\r\n") == line.npos)
    return false;
  changed_ = true;
  return true;
}

bool IndexedLines::Read(int64_t n, std::string& line, bool formFeedAsBlank) {
  std::string_view bytes;
  if (!Bytes(n, bytes) || (HasControl(bytes.data(), bytes.size()) && LineEndMet(bytes))) {
    line.clear();
    return false;
  }
  line.assign(bytes);
  if (HasControl(line.data(), line.size()))
    for (char& c : line)
      if ((c == '\f' && formFeedAsBlank) || c == '\r' || c == '\n') c = ' ';
  return true;
}

bool IndexedLines::View(int64_t n, std::string_view& line, std::string& scratch) {
  if (!Bytes(n, line)) return false;
  if (HasControl(line.data(), line.size())) {
    if (LineEndMet(line)) return false;
    scratch.assign(line);
    for (char& c : scratch)
      if (c == '\f' || c == '\r' || c == '\n') c = ' ';
    line = scratch;
  }
  return true;
}

namespace {

// Decodes a block of records of one layout; answers how many decoded before the first that
// does not (all of them when all do). The layout a constant, each field's loop is unrolled.
template <int OffsetDigits, int LengthDigits>
int64_t DecodeRecords(const char* records, int64_t count, uint64_t* offsets, uint32_t* lengths) {
  constexpr RecordLayout layout{OffsetDigits, LengthDigits};
  for (int64_t i = 0; i < count; ++i) {
    uint64_t offset = 0, length = 0;
    if (!GetRecord(records + i * layout.Size(), layout, offset, length)) return i;
    offsets[i] = offset;
    lengths[i] = static_cast<uint32_t>(length);
  }
  return count;
}

}  // namespace

bool IndexedLines::SpanOf(int64_t n, LineSpan& span) {
  if (n < recordFirst_ || n >= recordFirst_ + recordCount_) {
    LineIndex& index = doc_.Index();
    const RecordLayout& layout = index.Layout();
    const int size = layout.Size();
    if (!records_) {
      records_.reset(new char[kRecordBlock * kWideRecord.Size()]);
      offsets_.reset(new uint64_t[kRecordBlock]);
      lengths_.reset(new uint32_t[kRecordBlock]);
    }
    recordFirst_ = 0;
    const int64_t count = std::min<int64_t>(kRecordBlock, index.Count() - n + 1);
    if (count < 1) return false;
    size_t got = 0;
    if (!ReadAt(index.File(), doc_.FullName(), static_cast<uint64_t>(n - 1) * size,
                records_.get(), static_cast<size_t>(count * size), got) ||
        got != static_cast<size_t>(count * size))
      return false;
    if (layout.offsetDigits == kNarrowRecord.offsetDigits &&
        layout.lengthDigits == kNarrowRecord.lengthDigits) {
      recordGood_ = DecodeRecords<kNarrowRecord.offsetDigits, kNarrowRecord.lengthDigits>(
          records_.get(), count, offsets_.get(), lengths_.get());
    } else {
      recordGood_ = DecodeRecords<kWideRecord.offsetDigits, kWideRecord.lengthDigits>(
          records_.get(), count, offsets_.get(), lengths_.get());
    }
    recordFirst_ = n;
    recordCount_ = count;
  }
  // A record that does not decode fails its own line only.
  const int64_t i = n - recordFirst_;
  if (i >= recordGood_) return false;
  span.offset = offsets_[i];
  span.length = lengths_[i];
  return true;
}

}  // namespace qx::viewer

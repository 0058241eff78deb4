#include "viewer/relayout/document_files.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rt/codepage.h"
#include "rt/files.h"
#include "rt/handles.h"
#include "rt/seams.h"
#include "rt/threads.h"
#include "rt/temp_files.h"

namespace qx::viewer {

namespace {

using rt::seams::FileFault;
using rt::seams::FileOp;

constexpr size_t kBlock = 1u << 20;
constexpr size_t kDocumentBlock = 1u << 20;
constexpr int64_t kRecordBlock = 1 << 14;


// Reads exactly `size` bytes at `offset` unless the file ends first; FALSE on a failure.
bool ReadAt(HANDLE h, const std::string& name, uint64_t offset, char* to, size_t size,
            size_t& got) {
  got = 0;
  if (unsigned long e = FileFault(FileOp::Read, name, offset, size)) {
    SetLastError(e);
    return false;
  }
  while (got < size) {
    OVERLAPPED at{};
    const uint64_t pos = offset + got;
    at.Offset = static_cast<DWORD>(pos);
    at.OffsetHigh = static_cast<DWORD>(pos >> 32);
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - got, 1u << 30)), done = 0;
    if (!ReadFile(h, to + got, chunk, &done, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return false;
    }
    if (done == 0) break;
    got += done;
  }
  return true;
}

}  // namespace

// --- IndexedLines ---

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
    const uint64_t offset = offset_;
    char* const to = to_;
    const size_t size = size_;
    size_t got = 0;
    unsigned long e = 0;
    while (got < size) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset + got);
      at.OffsetHigh = static_cast<DWORD>((offset + got) >> 32);
      DWORD done = 0;
      if (!ReadFile(file_, to + got, static_cast<DWORD>(size - got), &done, &at)) {
        if (GetLastError() != ERROR_HANDLE_EOF) e = GetLastError();
        break;
      }
      if (done == 0) break;
      got += done;
    }
    got_ = got;
    error_ = e;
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

// --- HandleBytes ---

bool HandleBytes::Rewind() {
  at_ = 0;
  LARGE_INTEGER zero{};
  return SetFilePointerEx(file_, zero, nullptr, FILE_BEGIN) != FALSE;
}

bool HandleBytes::Read(char* buffer, size_t size, size_t& got) {
  got = 0;
  if (unsigned long e = FileFault(FileOp::Read, name_, at_, size)) {
    SetLastError(e);
    return false;
  }
  DWORD done = 0;
  if (!ReadFile(file_, buffer, static_cast<DWORD>(std::min<size_t>(size, 1u << 30)), &done,
                nullptr))
    return GetLastError() == ERROR_HANDLE_EOF;
  got = done;
  at_ += done;
  return true;
}

// --- NewFile ---

// Writes the blocks handed to it, in order, in a thread of its own: one block is written while
// the next is filled.
class NewFile::Writer {
 public:
  explicit Writer(HANDLE file) : file_(file) {}
  bool Started() const { return thread_.Started(); }

  // Waits until the block in hand is written; its error, 0 when none.
  unsigned long Wait() {
    thread_.Join();
    return error_;
  }
  // Hands over a block, after Wait; the bytes stay untouched until the next Wait. After a
  // failure nothing more is written.
  void Start(const char* bytes, size_t size) {
    bytes_ = bytes;
    size_ = size;
    thread_.Start([this] {
      if (!error_) error_ = WriteAll(file_, bytes_, size_);
    });
  }

 private:
  HANDLE file_;
  const char* bytes_ = nullptr;
  size_t size_ = 0;
  unsigned long error_ = 0;
  rt::WorkerThread thread_;  // declared last: it ends before what its job writes
};

unsigned long NewFile::WriteAll(HANDLE h, const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    DWORD put = 0;
    if (!WriteFile(h, bytes + done, static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30)),
                   &put, nullptr) ||
        put == 0) {
      const unsigned long e = GetLastError();
      return e ? e : ERROR_WRITE_FAULT;
    }
    done += put;
  }
  return 0;
}

NewFile::NewFile() = default;
NewFile::~NewFile() {
  if (!kept_) Discard();
}

unsigned long NewFile::Open(const std::string& path, DWORD attributes) {
  if (unsigned long e = FileFault(FileOp::Create, path)) return e;
  HANDLE h = CreateFileW(rt::ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         attributes | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError();
  h_ = h;
  path_ = path;
  error_ = 0;
  written_ = 0;
  used_ = 0;
  if (!buffer_) buffer_.reset(new char[kBlock]);
  // Without a thread of its own it writes each block as it is full.
  writer_ = std::make_unique<Writer>(h_);
  if (writer_->Started()) {
    if (!spare_) spare_.reset(new char[kBlock]);
  } else {
    writer_.reset();
  }
  return 0;
}

unsigned long NewFile::CreateIn(const std::string& folder) {
  static std::atomic<uint32_t> counter{0};
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/' && dir.back() != ':') dir += '\\';
  unsigned long e = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const uint32_t n = ++counter + static_cast<uint32_t>(GetTickCount64() * 7919u);
    const std::wstring name = rt::TempFileName(rt::TempKind::Relayout, GetCurrentProcessId(), n);
    e = Open(dir + rt::FromWide(name), FILE_ATTRIBUTE_HIDDEN);
    if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) return e;
  }
  return e;
}

unsigned long NewFile::CreateAt(const std::string& path) { return Open(path); }

// Hands the gathered block to the writing thread (or writes it); a failure of an earlier
// block, or of this one's handing over, fails the file.
bool NewFile::Flush() {
  if (error_) return false;
  if (h_ == INVALID_HANDLE_VALUE) {
    error_ = ERROR_INVALID_HANDLE;
    return false;
  }
  if (used_ == 0) return true;
  if (unsigned long e = FileFault(FileOp::Write, path_, written_, used_)) {
    error_ = e;
    return false;
  }
  if (writer_) {
    if ((error_ = writer_->Wait()) != 0) return false;
    writer_->Start(buffer_.get(), used_);
    buffer_.swap(spare_);
  } else if ((error_ = WriteAll(h_, buffer_.get(), used_)) != 0) {
    return false;
  }
  written_ += used_;
  used_ = 0;
  return true;
}

// Every block handed over is written; 0 or the first error.
unsigned long NewFile::Drain() {
  if (!error_ && writer_) error_ = writer_->Wait();
  return error_;
}

bool NewFile::Write(std::string_view bytes) {
  if (error_) return false;
  if (!buffer_) {
    error_ = ERROR_INVALID_HANDLE;
    return false;
  }
  if (used_ + bytes.size() > kBlock) {
    if (!Flush()) return false;
    // More than a block: straight to the file, after what was handed over.
    if (bytes.size() > kBlock) {
      if (unsigned long e = FileFault(FileOp::Write, path_, written_, bytes.size())) {
        error_ = e;
        return false;
      }
      if (Drain() != 0 || (error_ = WriteAll(h_, bytes.data(), bytes.size())) != 0) return false;
      written_ += bytes.size();
      return true;
    }
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
  return true;
}

bool NewFile::WriteLine(std::string_view text) {
  if (error_ || !buffer_ || used_ + text.size() + 2 > kBlock) return Write(text) && Write("\r\n");
  char* p = buffer_.get() + used_;
  std::memcpy(p, text.data(), text.size());
  p[text.size()] = '\r';
  p[text.size() + 1] = '\n';
  used_ += text.size() + 2;
  return true;
}

unsigned long NewFile::Finish(bool durable) {
  if (h_ == INVALID_HANDLE_VALUE) return error_ ? error_ : ERROR_INVALID_HANDLE;
  Flush();
  Drain();
  writer_.reset();
  if (durable && !error_) {
    error_ = FileFault(FileOp::Flush, path_);
    if (!error_ && !FlushFileBuffers(h_)) error_ = GetLastError();
  }
  if (!error_) error_ = FileFault(FileOp::Close, path_);
  if (!CloseHandle(h_) && !error_) error_ = GetLastError();
  h_ = INVALID_HANDLE_VALUE;
  return error_;
}

void NewFile::Discard() {
  writer_.reset();
  if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  h_ = INVALID_HANDLE_VALUE;
  if (!path_.empty()) DeleteFileW(rt::ToWide(path_).c_str());
  path_.clear();
}

// --- work files ---

int RemoveStaleWorkFiles(const std::string& folder) {
  if (FileFault(FileOp::List, folder)) return 0;
  const std::wstring dir = rt::ToWide(folder);
  WIN32_FIND_DATAW d;
  const rt::ScopedFind find(FindFirstFileExW((dir + L"~rz*.tmp").c_str(), FindExInfoBasic, &d,
                                             FindExSearchNameMatch, nullptr, 0));
  if (!find.Valid()) return 0;
  int removed = 0;
  do {
    uint32_t pid = 0;
    if (!rt::IsOwnTempFile(rt::TempKind::Relayout, d.cFileName, d.dwFileAttributes, &pid) ||
        rt::ProcessRunning(pid))
      continue;
    const std::wstring path = dir + d.cFileName;
    if (!FileFault(FileOp::Delete, rt::FromWide(path)) && DeleteFileW(path.c_str())) ++removed;
  } while (FindNextFileW(find.Get(), &d));
  return removed;
}

// --- the re-layout of a document ---

namespace {

// The document as it is now at its name, held against writers from the look until it is let
// go for the replace.
class HeldDocument {
 public:
  ~HeldDocument() { Release(); }
  // 0 when it is held; otherwise the reason it cannot be.
  unsigned long Hold(const std::string& path, FileStamp& now) {
    if (unsigned long e = FileFault(FileOp::Open, path)) return e;
    h_ = CreateFileW(rt::ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                     OPEN_EXISTING, 0, nullptr);
    if (h_ == INVALID_HANDLE_VALUE) return GetLastError();
    if (!StampOf(h_, now)) return GetLastError();
    return 0;
  }
  void Release() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_ = INVALID_HANDLE_VALUE;
};

bool Gone(unsigned long e) { return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND; }

}  // namespace

RelayoutRun RelayoutDocument(LineSource& in, const std::string& document, const FileStamp& read,
                             const SheetLayout& layout, const std::function<void()>& release) {
  RelayoutRun run;
  const size_t slash = document.find_last_of("\\/:");
  const std::string folder = slash == std::string::npos ? rt::WorkDir()
                                                        : document.substr(0, slash + 1);
  RemoveStaleWorkFiles(folder);
  NewFile work;
  // Beside the document, so that the replace stays on one volume and happens in one step.
  if ((run.error = work.CreateIn(folder)) != 0) {
    run.outcome = RelayoutOutcome::CannotCreate;
    return run;
  }
  SheetResult r = WriteSheets(in, work, layout);
  run.sheets = r.sheets;
  if (r.writeFailed) {
    run.outcome = RelayoutOutcome::WriteFailed;
    run.error = work.Error();
    return run;
  }
  if (r.readFailed) {
    run.outcome = in.Changed() ? RelayoutOutcome::Changed : RelayoutOutcome::ReadFailed;
    run.error = GetLastError();
    return run;
  }
  if (!r.ok) {
    // An empty result would stand for a document that was lost.
    run.outcome = RelayoutOutcome::NoSheets;
    return run;
  }
  // On the disk before it takes the document's name: a power failure leaves one or the other.
  if ((run.error = work.Finish(true)) != 0) {
    run.outcome = RelayoutOutcome::WriteFailed;
    return run;
  }
  // Only the file whose lines were read is replaced: not one appended to, rewritten, put in
  // its place or removed since it was indexed. Held from the look until just before the replace.
  HeldDocument held;
  FileStamp now;
  if (unsigned long e = held.Hold(document, now)) {
    run.error = e;
    run.outcome = Gone(e) ? RelayoutOutcome::Changed : RelayoutOutcome::ReplaceFailed;
    return run;
  }
  if (now != read) {
    run.outcome = RelayoutOutcome::Changed;
    return run;
  }
  if (release) release();
  held.Release();
  // Into place in one step: the document is either the old one or the complete new one. It
  // takes the attributes of a new file, not those that mark the work file.
  if (!rt::SetFAttr(work.Path(), rt::FC_ARCHIVE) || !rt::FReplace(work.Path(), document)) {
    run.error = rt::FError();
    run.outcome = RelayoutOutcome::ReplaceFailed;
    return run;
  }
  work.Keep();
  run.outcome = RelayoutOutcome::Replaced;
  return run;
}

std::string RelayoutMessage(RelayoutOutcome outcome) {
  switch (outcome) {
    case RelayoutOutcome::Replaced:
      return {};
    case RelayoutOutcome::NoSheets:
      return "Нет строк документа после шапки: документ не изменён!";
    case RelayoutOutcome::CannotCreate:
      return "Не удалось создать файл в папке документа: документ не изменён!";
    case RelayoutOutcome::ReadFailed:
      return "Ошибка чтения документа: документ не изменён!";
    case RelayoutOutcome::WriteFailed:
      return "Ошибка записи на диск: документ не изменён!";
    case RelayoutOutcome::ReplaceFailed:
      return "Не удалось заменить документ: документ не изменён!";
    case RelayoutOutcome::Changed:
      return "Документ изменён другой программой, пока был открыт; переразметка отменена.";
  }
  return {};
}

// --- the page file ---

bool WritePageFile(HANDLE document, const std::string& documentName, const std::string& pageFile,
                   bool oem) {
  HandleBytes in(document, documentName);
  if (!in.Rewind()) return false;
  NewFile out;
  if (out.CreateAt(pageFile) != 0) return false;
  if (!CopyPageFile(in, out, oem)) return false;
  if (out.Finish() != 0) return false;
  out.Keep();
  return true;
}

}  // namespace qx::viewer

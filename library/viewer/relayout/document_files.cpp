#include "viewer/relayout/document_files.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "rt/codepage.h"
#include "rt/files.h"
#include "rt/seams.h"

namespace qx::viewer {

namespace {

using rt::seams::FileOp;

unsigned long Fault(FileOp op, const std::string& path, uint64_t offset = 0, uint64_t size = 0) {
  if (!rt::seams::FileFaultHooked()) return 0;
  return rt::seams::FileFault({op, path, offset, size});
}

constexpr size_t kBlock = 1u << 20;
constexpr size_t kDocumentBlock = 4u << 20;
constexpr int64_t kRecordBlock = 1 << 16;


// Reads exactly `size` bytes at `offset` unless the file ends first; FALSE on a failure.
bool ReadAt(HANDLE h, const std::string& name, uint64_t offset, char* to, size_t size,
            size_t& got) {
  got = 0;
  if (unsigned long e = Fault(FileOp::Read, name, offset, size)) {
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

IndexedLines::IndexedLines(DocumentLines& doc) : doc_(doc) {}

bool IndexedLines::Fill(uint64_t offset, uint32_t length) {
  const size_t want = std::max<size_t>(kDocumentBlock, length);
  if (capacity_ < want) {
    block_.reset(new char[want]);
    capacity_ = want;
  }
  blockBytes_ = 0;
  blockOffset_ = offset;
  size_t got = 0;
  if (!ReadAt(doc_.Document(), doc_.FullName(), offset, block_.get(), want, got)) return false;
  blockBytes_ = got;
  // A document cut short since it was indexed cannot give its lines whole.
  return got >= length;
}

bool IndexedLines::Read(int64_t n, std::string& line, bool formFeedAsBlank) {
  line.clear();
  if (n < 1 || n > doc_.LenFile()) {
    line = " ";
    return true;
  }
  // The one line of an empty document.
  if (doc_.Index().Count() == 0) return true;
  LineSpan span;
  if (!SpanOf(n, span)) return false;
  if (span.length == 0) return true;
  if (span.offset < blockOffset_ || span.offset + span.length > blockOffset_ + blockBytes_) {
    if (!Fill(span.offset, span.length)) return false;
  }
  line.assign(block_.get() + (span.offset - blockOffset_), span.length);
  for (char& c : line)
    if ((c == '\f' && formFeedAsBlank) || c == '\r' || c == '\n') c = ' ';
  return true;
}

bool IndexedLines::SpanOf(int64_t n, LineSpan& span) {
  LineIndex& index = doc_.Index();
  const RecordLayout& layout = index.Layout();
  const int size = layout.Size();
  if (n < recordFirst_ || n >= recordFirst_ + recordCount_) {
    if (!records_) records_.reset(new char[kRecordBlock * kWideRecord.Size()]);
    recordFirst_ = 0;
    const int64_t count = std::min<int64_t>(kRecordBlock, index.Count() - n + 1);
    if (count < 1) return false;
    size_t got = 0;
    if (!ReadAt(index.File(), doc_.FullName(), static_cast<uint64_t>(n - 1) * size,
                records_.get(), static_cast<size_t>(count * size), got) ||
        got != static_cast<size_t>(count * size))
      return false;
    recordFirst_ = n;
    recordCount_ = count;
  }
  const char* rec = records_.get() + (n - recordFirst_) * size;
  uint64_t offset = 0, length = 0;
  if (!GetRecord(rec, layout, offset, length)) return false;
  span.offset = offset;
  span.length = static_cast<uint32_t>(length);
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
  if (unsigned long e = Fault(FileOp::Read, name_, at_, size)) {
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

NewFile::NewFile() = default;
NewFile::~NewFile() {
  if (!kept_) Discard();
}

unsigned long NewFile::Open(const std::string& path) {
  if (unsigned long e = Fault(FileOp::Create, path)) return e;
  HANDLE h = CreateFileW(rt::ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError();
  h_ = h;
  path_ = path;
  error_ = 0;
  written_ = 0;
  buffer_.clear();
  buffer_.reserve(kBlock);
  return 0;
}

unsigned long NewFile::CreateIn(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/' && dir.back() != ':') dir += '\\';
  unsigned long e = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "~rz%lx-%x.tmp", GetCurrentProcessId(),
                  static_cast<unsigned>(++counter + GetTickCount64() * 7919u));
    e = Open(dir + name);
    if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) return e;
  }
  return e;
}

unsigned long NewFile::CreateAt(const std::string& path) { return Open(path); }

bool NewFile::Flush() {
  if (error_) return false;
  if (h_ == INVALID_HANDLE_VALUE) {
    error_ = ERROR_INVALID_HANDLE;
    return false;
  }
  size_t done = 0;
  while (done < buffer_.size()) {
    const size_t want = buffer_.size() - done;
    if (unsigned long e = Fault(FileOp::Write, path_, written_, want)) {
      error_ = e;
      return false;
    }
    DWORD put = 0;
    if (!WriteFile(h_, buffer_.data() + done, static_cast<DWORD>(want), &put, nullptr) ||
        put == 0) {
      error_ = GetLastError();
      if (!error_) error_ = ERROR_WRITE_FAULT;
      return false;
    }
    done += put;
    written_ += put;
  }
  buffer_.clear();
  return true;
}

bool NewFile::Write(std::string_view bytes) {
  if (error_) return false;
  buffer_.append(bytes);
  return buffer_.size() < kBlock || Flush();
}

unsigned long NewFile::Finish() {
  if (h_ == INVALID_HANDLE_VALUE) return error_ ? error_ : ERROR_INVALID_HANDLE;
  Flush();
  if (!error_) error_ = Fault(FileOp::Close, path_);
  if (!CloseHandle(h_) && !error_) error_ = GetLastError();
  h_ = INVALID_HANDLE_VALUE;
  return error_;
}

void NewFile::Discard() {
  if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  h_ = INVALID_HANDLE_VALUE;
  if (!path_.empty()) DeleteFileW(rt::ToWide(path_).c_str());
  path_.clear();
}

// --- the re-layout of a document ---

RelayoutRun RelayoutDocument(LineSource& in, const std::string& document,
                             const SheetLayout& layout, const std::function<void()>& release) {
  RelayoutRun run;
  const size_t slash = document.find_last_of("\\/:");
  const std::string folder = slash == std::string::npos ? rt::WorkDir()
                                                        : document.substr(0, slash + 1);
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
    run.outcome = RelayoutOutcome::ReadFailed;
    run.error = GetLastError();
    return run;
  }
  if (!r.ok) {
    // An empty result would stand for a document that was lost.
    run.outcome = RelayoutOutcome::NoSheets;
    return run;
  }
  if ((run.error = work.Finish()) != 0) {
    run.outcome = RelayoutOutcome::WriteFailed;
    return run;
  }
  if (release) release();
  // Into place in one step: the document is either the old one or the complete new one.
  if (!rt::FReplace(work.Path(), document)) {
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

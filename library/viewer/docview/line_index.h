#pragma once
// The line index of a text document: one fixed-width record per line (the byte offset of its
// first character, its length), in a file of its own, and the reading of lines through it.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "rt/handles.h"

namespace qx::viewer {

// A record: decimal fields, right-aligned, blank-filled, no separators.
struct RecordLayout {
  int offsetDigits;
  int lengthDigits;
  constexpr int Size() const { return offsetDigits + lengthDigits; }
};
// The index's own record. A whole index switches to the wide one as soon as an offset or a
// length does not fit it, so that large reports and long lines read back whole.
inline constexpr RecordLayout kNarrowRecord{8, 3};
inline constexpr RecordLayout kWideRecord{13, 7};

// A blank-filled decimal field of `width` characters; FALSE for anything else.
inline bool GetField(const char* p, int width, uint64_t& v) {
  int i = 0;
  while (i < width && p[i] == ' ') ++i;
  if (i == width) return false;
  v = 0;
  for (; i < width; ++i) {
    const unsigned d = static_cast<unsigned char>(p[i]) - static_cast<unsigned>('0');
    if (d > 9) return false;
    v = v * 10 + d;
  }
  return true;
}

// A record's offset and length, each a blank-filled decimal field; FALSE for anything else.
// Inline: the re-layout decodes a record for every line it reads.
inline bool GetRecord(const char* rec, const RecordLayout& layout, uint64_t& offset,
                      uint64_t& length) {
  return GetField(rec, layout.offsetDigits, offset) &&
         GetField(rec + layout.offsetDigits, layout.lengthDigits, length);
}

// The longest piece of a physical line that one index line holds; a longer line goes on over
// the following index lines, so that a document without line ends never has to be read whole.
inline constexpr uint32_t kMaxLineLength = 1u << 20;

// The document is read in blocks of this size, a few blocks ahead of the scan.
inline constexpr uint32_t kReadBlock = 2u << 20;

// One state of one file: which file it is (its volume and its number there), its size, its
// last write and its change time. A file renamed over it, an append or a rewrite gives another
// stamp, also a rewrite whose last-write time was put back (that does not put back the change
// time; where the file system keeps none, it stays 0 and the rest decides).
struct FileStamp {
  bool known = false;
  uint32_t volume = 0;
  uint64_t file = 0;
  uint64_t size = 0;
  int64_t lastWrite = 0;
  int64_t changed = 0;
  bool operator==(const FileStamp& o) const {
    return known && o.known && volume == o.volume && file == o.file && size == o.size &&
           lastWrite == o.lastWrite && changed == o.changed;
  }
  bool operator!=(const FileStamp& o) const { return !(*this == o); }
};
// The stamp of the file an open handle reaches; FALSE when it cannot be asked.
bool StampOf(HANDLE file, FileStamp& stamp);

struct LineSpan {
  uint64_t offset = 0;
  uint32_t length = 0;
};

class LineIndex {
 public:
  LineIndex();
  ~LineIndex();
  LineIndex(const LineIndex&) = delete;
  LineIndex& operator=(const LineIndex&) = delete;

  // Indexes the document from its first byte to its end into a new file of the user's temp
  // folder. LF, CR LF and a lone CR end a line; a final line end adds no empty line. FALSE
  // when the document cannot be read or the index not made or written; then no index is kept.
  bool Build(HANDLE document);
  // Closes the index file, which removes it.
  void Close();

  bool IsOpen() const { return file_.Valid(); }
  int64_t Count() const { return count_; }
  uint32_t Longest() const { return longest_; }
  const RecordLayout& Layout() const { return *layout_; }
  const std::wstring& Path() const { return path_; }
  HANDLE File() const { return file_.Get(); }

  // Line `line` (1-based); FALSE outside 1 .. Count() or when its record cannot be read.
  bool Span(int64_t line, LineSpan& span);
  // Reads of the index file so far (a read fills a page of the record cache).
  uint64_t IndexReads() const { return indexReads_; }

 private:
  class Writer;
  bool MakeFile();
  bool LoadPage(int64_t page, int slot);

  rt::ScopedHandle file_{INVALID_HANDLE_VALUE};
  std::wstring path_;
  const RecordLayout* layout_ = &kNarrowRecord;
  int64_t count_ = 0;
  uint32_t longest_ = 0;
  uint64_t indexReads_ = 0;

  // A few pages of records: a screen of rows lies within one or two of them.
  static constexpr int kPageRecords = 512;
  static constexpr int kPages = 4;
  struct Page {
    int64_t number = -1;
    uint64_t used = 0;  // when last used, for the choice of the page to drop
    std::unique_ptr<char[]> bytes;
  };
  Page pages_[kPages];
  uint64_t uses_ = 0;
};

// A document open for viewing with its line index: what the view control calls `PodMas`,
// `ReadStr` and `CloseFile`.
class DocumentLines {
 public:
  DocumentLines();
  ~DocumentLines();
  DocumentLines(const DocumentLines&) = delete;
  DocumentLines& operator=(const DocumentLines&) = delete;

  // Opens cDocDir + cDocFile (the run time's work directory when cDocDir is empty; names in
  // 1251) for reading and indexes it. TRUE when both are open; otherwise the view shows one
  // empty line. Files still open from before are closed first.
  bool PodMas(const std::string& cDocFile, const std::string& cDocDir);
  // Line `line` (absolute, 1-based) without its line end; one blank outside 1 .. LenFile(),
  // nothing for the one line of an empty or unreadable document.
  // Form feeds become blanks when asked, carriage returns and line feeds always.
  std::string ReadStr(int64_t line, bool formFeedAsBlank = true);
  void CloseFile();

  // Lines of the document: 0 before PodMas, at least 1 after it.
  int64_t LenFile() const { return lenFile_; }
  // Length of the longest line, 0 when none was indexed.
  uint32_t Longest() const { return index_.Longest(); }
  const std::string& FullName() const { return fullName_; }
  HANDLE Document() const { return document_.Get(); }
  // The document as it was when it was opened for indexing (unknown when it could not be).
  const FileStamp& Stamp() const { return stamp_; }
  LineIndex& Index() { return index_; }
  // Reads of the document by ReadStr so far.
  uint64_t DocumentReads() const { return documentReads_; }

 private:
  rt::ScopedHandle document_{INVALID_HANDLE_VALUE};
  FileStamp stamp_;
  LineIndex index_;
  std::string fullName_;
  int64_t lenFile_ = 0;
  uint64_t documentReads_ = 0;
};

}  // namespace qx::viewer

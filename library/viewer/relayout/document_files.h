#pragma once
// The files of the re-layout and the page file: the document's lines read through its line
// index, a file made new for the output, the byte stream of an open document, and the
// replacing of the document by a complete re-laid copy.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "viewer/docview/line_index.h"
#include "viewer/relayout/page_file.h"
#include "viewer/relayout/sheet_layout.h"
#include "viewer/relayout/streams.h"

namespace qx::viewer {

// The lines of an open document, where its index says they lie: the index's records and the
// document are both read in large blocks, a few dozen calls for a report of 100 MiB.
// A line end inside an indexed line (the document was rewritten since) reads as a blank, as
// the view shows it, or, for a reader that writes the lines back, fails the read as a change.
enum class LineEndInLine { Blank, Changed };
class IndexedLines : public LineSource {
 public:
  explicit IndexedLines(DocumentLines& doc, LineEndInLine lineEnd = LineEndInLine::Blank);
  ~IndexedLines() override;
  int64_t Count() override { return doc_.LenFile(); }
  bool Read(int64_t n, std::string& line, bool formFeedAsBlank = true) override;
  // Straight from the block read, unless the line has a form feed to turn into a blank.
  bool View(int64_t n, std::string_view& line, std::string& scratch) override;
  bool Changed() const override { return changed_; }

 private:
  // The line's bytes in the block; FALSE on a failure. A line beyond the document or the one
  // line of an empty document gives `outside` (its text).
  bool Bytes(int64_t n, std::string_view& line);
  bool Fill(uint64_t offset, uint32_t length);
  void Ahead();
  bool SpanOf(int64_t n, LineSpan& span);
  bool LineEndMet(std::string_view line);
  class ReadAhead;
  DocumentLines& doc_;
  LineEndInLine lineEnd_;
  bool changed_ = false;
  std::unique_ptr<char[]> records_;
  std::unique_ptr<uint64_t[]> offsets_;  // the records held, decoded
  std::unique_ptr<uint32_t[]> lengths_;
  int64_t recordFirst_ = 0;  // line of the first record held; 0: none
  int64_t recordCount_ = 0;
  int64_t recordGood_ = 0;   // of them, the ones before the first that does not decode
  std::unique_ptr<char[]> block_;  // the block in use (and room for a line carried over)
  std::unique_ptr<char[]> ahead_;  // the next one, read meanwhile
  std::unique_ptr<char[]> long_;   // a line longer than a block
  size_t longCapacity_ = 0;
  const char* data_ = nullptr;     // the bytes of the block in use
  uint64_t blockOffset_ = 0;
  size_t blockBytes_ = 0;
  std::unique_ptr<ReadAhead> reader_;  // declared last: it ends before the buffers go
  bool aheadPending_ = false;
};

// The bytes of an open file from its start to its end (the handle ends at the end).
class HandleBytes : public ByteSource {
 public:
  HandleBytes(HANDLE file, std::string name) : file_(file), name_(std::move(name)) {}
  bool Read(char* buffer, size_t size, size_t& got) override;
  bool Rewind();

 private:
  HANDLE file_;
  std::string name_;
  uint64_t at_ = 0;
};

// A file made new for output: never one that was there before. Unless kept, it is removed
// when the object ends, whichever way the work ended. Writes are gathered in large blocks,
// written in a thread of its own while the next block fills; one that falls short makes the
// file fail for good (told at a later write or at the end).
class NewFile : public ByteSink {
 public:
  NewFile();
  ~NewFile() override;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // A hidden work file of a name of its own in `folder` (1251, with or without a final
  // backslash), which a later re-layout there knows as this process's.
  unsigned long CreateIn(const std::string& folder);
  // Exactly this path, only when no file is there.
  unsigned long CreateAt(const std::string& path);
  bool Write(std::string_view bytes) override;
  bool WriteLine(std::string_view text) override;
  // Writes what is gathered and closes the file; 0 or the error of the first failure. Durable:
  // its data reach the disk before it is closed, for a file that is to take another's place.
  unsigned long Finish(bool durable = false);
  // The file stays where it is (it has been put in place).
  void Keep() { kept_ = true; }
  const std::string& Path() const { return path_; }
  unsigned long Error() const { return error_; }

 private:
  class Writer;
  static unsigned long WriteAll(HANDLE h, const char* bytes, size_t size);
  unsigned long Open(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL);
  bool Flush();
  unsigned long Drain();
  void Discard();
  HANDLE h_ = INVALID_HANDLE_VALUE;
  std::string path_;
  std::unique_ptr<Writer> writer_;
  std::unique_ptr<char[]> buffer_;  // the block being filled
  std::unique_ptr<char[]> spare_;   // the block being written
  size_t used_ = 0;
  uint64_t written_ = 0;
  unsigned long error_ = 0;
  bool kept_ = false;
};

enum class RelayoutOutcome { Replaced, NoSheets, CannotCreate, ReadFailed, WriteFailed,
                             ReplaceFailed, Changed };

struct RelayoutRun {
  RelayoutOutcome outcome = RelayoutOutcome::NoSheets;
  unsigned long error = 0;  // the Windows error of a file failure
  int64_t sheets = 0;
};

// Re-lays the document at `document` (full path, 1251) into a new file beside it and, only
// when at least one sheet was written, every byte reached the disk and the document is still
// the file of stamp `read` (the state its lines were indexed in), puts that file in the
// document's place in one step; `release` is called just before, to close the document (a
// file that is open cannot be replaced). On every other way the document stays byte for byte
// and the new file goes. Work files left in that folder by re-layouts of processes that no
// longer run are removed first.
RelayoutRun RelayoutDocument(LineSource& in, const std::string& document, const FileStamp& read,
                             const SheetLayout& layout, const std::function<void()>& release);

// Removes the work files in `folder` (1251, with its final separator) that re-layouts of this
// machine's processes that no longer run left there; answers how many.
int RemoveStaleWorkFiles(const std::string& folder);

// What the user is told when the document was left as it was.
std::string RelayoutMessage(RelayoutOutcome outcome);

// The page file at `pageFile` (made new) from the open document; FALSE when it could not be
// made or a read or write failed (then no page file is left).
bool WritePageFile(HANDLE document, const std::string& documentName, const std::string& pageFile,
                   bool oem);

}  // namespace qx::viewer

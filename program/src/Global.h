#pragma once
// The program's state record: start-up switches, the main window's stored size, and the four
// lists of the last folder scan.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sync_index.h"

// One entry found by a scan, with the information the listing gave for it.
struct SyncEntry {
  std::wstring_view rel;    // path below the scanned root, no leading backslash (in its side's
                            // path store)
  uint32_t attributes = 0;  // FILE_ATTRIBUTE_* bits
  uint64_t size = 0;
  int64_t lastWrite = 0;  // UTC, 100-ns units since 1601
};

// The characters of a side's paths, in blocks that never move. A scan of tens of thousands of
// entries takes a few blocks instead of an allocation each, and the next scan reuses them.
class PathStore {
 public:
  PathStore() = default;
  PathStore(const PathStore&) = delete;
  PathStore& operator=(const PathStore&) = delete;
  // head followed by tail, kept until Clear.
  std::wstring_view Add(std::wstring_view head, std::wstring_view tail);
  // Forgets every path; the blocks stay for the next scan.
  void Clear();

 private:
  static constexpr size_t kBlock = 32 << 10;  // characters
  struct Block {
    std::unique_ptr<wchar_t[]> chars;
    size_t size = 0;
  };
  std::vector<Block> blocks_;
  size_t current_ = 0;  // the block being filled
  size_t used_ = 0;     // characters of it in use
};

// One side of a scan: the root it was made of and what was found below it, in the order of
// the side's folder and file lists.
struct SyncSide {
  PathStore paths;       // the characters of folders[].rel and files[].rel
  std::string root;      // root text (1251), as the scan was given it
  std::wstring base;     // the same folder as a full Win32 path
  std::wstring leftOut;  // folder below the root that the scan left out ("" for none)
  std::vector<SyncEntry> folders;
  std::vector<SyncEntry> files;
  mirvalt::FileTable<SyncEntry> fileTable;  // files by relative path, made by the scan
  // The engine's own temporary files found below the root (never listed as files): relative
  // path and the process that made each.
  struct Leftover {
    std::wstring rel;
    uint32_t process = 0;
    uint32_t attributes = 0;
  };
  std::vector<Leftover> leftovers;
  void Clear();
};

class GSTRU {
 public:
  bool ISDEBUG = false;       // switch "/D"
  bool ISPATH = false;        // switch "/P"; nothing reads it
  bool MAINMINIMIZE = false;  // start-up shows the main window at MAINWIDTH x MAINHEIGHT
  int32_t MAINWIDTH = 0;
  int32_t MAINHEIGHT = 0;
  std::vector<std::string> AFILE;     // full paths of the files under the source root
  std::vector<std::string> AFILE2;    // ... under the target root
  std::vector<std::string> AFOLDER;   // full paths of the folders under the source root
  std::vector<std::string> AFOLDER2;  // ... under the target root

  // What the lists above were made of: a run always works on the roots of its own scan.
  SyncSide source;
  SyncSide target;
};

// The one state record of the program, created at start-up.
extern std::shared_ptr<GSTRU> oGlobalState;

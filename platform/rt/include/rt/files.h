#pragma once
// Low-level file functions of the run time. Every function takes full paths in 1251 bytes and
// calls the W functions of Windows; nothing here changes the process's current folder.
//
// Handles are numbers of the run time's own table, never Windows handles. A closed number is
// not given out again soon, so a stale number fails (error 6) instead of reaching another file.
//
// FError() answers the error code of the last operation in this thread (0 on success), as
// Windows numbers it (2 file not found, 5 access denied, 32 sharing violation, 112 disk full...).
// FTell and FEof are queries and leave it as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rt/api.h"
#include "rt/value.h"

namespace rt {

using FHandle = int;
constexpr FHandle F_ERROR = -1;  // what FOpen and FCreate answer on failure

// Open modes: access plus sharing.
constexpr int FO_READ = 0;
constexpr int FO_WRITE = 1;
constexpr int FO_READWRITE = 2;
constexpr int FO_COMPAT = 0;  // the others may read and write (as FO_DENYNONE)
constexpr int FO_EXCLUSIVE = 16;
constexpr int FO_DENYWRITE = 32;
constexpr int FO_DENYREAD = 48;
constexpr int FO_DENYNONE = 64;
constexpr int FO_SHARED = 64;

// Attribute bits (as Windows numbers them).
constexpr uint32_t FC_NORMAL = 0;
constexpr uint32_t FC_READONLY = 1;
constexpr uint32_t FC_HIDDEN = 2;
constexpr uint32_t FC_SYSTEM = 4;
constexpr uint32_t FA_VOLUME = 8;
constexpr uint32_t FA_DIRECTORY = 16;
constexpr uint32_t FC_ARCHIVE = 32;

// Seek origins.
constexpr int FS_SET = 0;
constexpr int FS_RELATIVE = 1;
constexpr int FS_END = 2;

// Opens an existing file. A read-only file is refused for writing (error 5), as Windows does.
RT_API FHandle FOpen(std::string_view path, int mode = FO_READ);
// Creates a file, or empties an existing one, with the attribute bits; the handle reads and
// writes. An existing read-only file is refused (error 5).
RT_API FHandle FCreate(std::string_view path, uint32_t attributes = FC_NORMAL);
RT_API bool FClose(FHandle h);
// Writes the file's buffers to the disk.
RT_API bool FCommit(FHandle h);

// Reads up to count bytes; answers the bytes read. Fewer bytes than asked mean the end of the
// file when FError() is 0, and a read failure otherwise: a failure is never an end of file.
RT_API size_t FRead(FHandle h, void* buffer, size_t count);
RT_API std::string FReadStr(FHandle h, size_t count);
// Writes count bytes; answers the bytes written (fewer on failure, with FError() set).
RT_API size_t FWrite(FHandle h, const void* data, size_t count);
RT_API size_t FWrite(FHandle h, std::string_view data);

// Moves the position (origin FS_SET, FS_RELATIVE or FS_END); answers the new position, or -1
// on failure (a position before the start fails with error 131).
RT_API int64_t FSeek(FHandle h, int64_t offset, int origin = FS_SET);
RT_API int64_t FTell(FHandle h);  // -1 for a handle that is not open
RT_API bool FEof(FHandle h);      // TRUE at or after the end, and for a handle that is not open
// Cuts or extends the file to size bytes; the position is left at most at the new end.
RT_API bool FSetSize(FHandle h, uint64_t size);

// Reads the next line without its line end (CR LF or LF alone; the last line may have none).
// Lines may be of any length; with maxLength above 0 a longer line comes back in pieces of
// maxLength bytes. Answers FALSE at the end of the file (FError() 0) or on a read failure
// (FError() set; the position then stays at the start of the line).
RT_API bool FReadLine(FHandle h, std::string& line, size_t maxLength = 0);
// FReadLine that answers the line, or "" at the end and on failure.
RT_API std::string FGetS(FHandle h, size_t maxLength = 0);
// Writes the text followed by CR LF; answers the bytes written, line end included.
RT_API size_t FPutS(FHandle h, std::string_view text);

// Sets the last-write time (Windows file time: 100 ns units since 1601, UTC).
RT_API bool FSetTime(FHandle h, uint64_t writeTime);

RT_API unsigned long FError();
// English text of a Windows error code.
RT_API std::string DosErrString(unsigned long code);

// Paths.
RT_API bool FErase(std::string_view path);
// Renames or moves a file; fails when the new name exists.
RT_API bool FRename(std::string_view from, std::string_view to);
// Moves from over to in one step, replacing to when it exists, written through to the disk.
// A read-only target is refused (error 5).
RT_API bool FReplace(std::string_view from, std::string_view to);
// TRUE when a file (not a folder) matches the path; the name part may hold "*" and "?".
RT_API bool File(std::string_view pattern);
// Creates one folder; answers 0 or the error code.
RT_API unsigned long DirMake(std::string_view path);
// TRUE when the drive ("C", "C:" or "C:\") exists and its root can be reached. The current
// drive stays as it is.
RT_API bool DiskChange(std::string_view drive);
RT_API bool SetFAttr(std::string_view path, uint32_t attributes);
RT_API bool SetFileWriteTime(std::string_view path, uint64_t writeTime);

// One entry of a folder listing, or the information of one path.
struct FileEntry {
  std::string name;  // name only, without the folder; '?' for each character 1251 lacks
  uint64_t size = 0;
  Date date;               // last-write date, local time
  std::string time;        // last-write time, local, "HH:MM:SS"
  std::string attributes;  // letters of the bits: "D" folder, "H" hidden, "S" system,
                           // "R" read-only, "A" archive, in that order
  uint32_t attributeBits = 0;
  uint64_t writeTime = 0;  // last-write time as a Windows file time (UTC)
};

// Entries of the folder named by the mask's path part whose names match its last part.
// Plain files are always listed; hidden (FC_HIDDEN), system (FC_SYSTEM) entries and folders
// (FA_DIRECTORY) only when those bits are asked for: an entry is listed when each of its
// hidden, system and folder bits is among those asked. A folder that cannot be listed gives
// no entries, with FError() set.
RT_API std::vector<FileEntry> Directory(std::string_view mask, uint32_t attributes = 0);
// Information of one file or folder (no wildcards); FALSE when it cannot be read.
RT_API bool FileInfo(std::string_view path, FileEntry& entry);

// Wildcard match of a file name, without regard to letter case: "*" any run of characters,
// "?" exactly one; "*.*" and "*" match every name; a pattern that ends in "." matches only
// names without an extension (no dot), so "*." lists names without an extension.
RT_API bool WildMatch(std::string_view pattern, std::string_view name);

// The folder of the running program, full and wide, with a backslash at the end.
RT_API std::wstring ProgramFolder();
// The run time's work directory, with a final backslash: the folder of the program's file
// unless set otherwise. SetWorkDir answers the previous one ("" goes back to the default).
RT_API std::string WorkDir();
RT_API std::string SetWorkDir(std::string path);

// A file's path: the path part of file objects.
class RT_API FileSpec {
 public:
  explicit FileSpec(std::string path = {});
  virtual ~FileSpec();
  const std::string& FullPath() const { return path_; }
  void FullPath(std::string path) { path_ = std::move(path); }
  // TRUE when the file exists.
  bool Find() const;

 private:
  std::string path_;
};

}  // namespace rt

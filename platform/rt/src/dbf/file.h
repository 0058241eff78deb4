#pragma once
// A table or index file: positioned reads and writes and byte-range locks that other
// processes see. Failures throw dbf::Fail (caught at the layer's exported functions).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fail.h"
#include "rt/handles.h"

namespace rt::dbf {

class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing file. A sharing violation throws with Fail::sharing set.
  void Open(const std::string& path, bool shared, bool readOnly);
  // Creates (or truncates) a file for writing, exclusively.
  void Create(const std::string& path);
  void Close();
  bool IsOpen() const { return h_.Valid(); }
  const std::string& Path() const { return path_; }
  // TRUE when both handles are on one file, however its path was spelled.
  bool SameFile(const File& other) const;
  // TRUE when two paths name one file (full paths compared without letter case).
  static bool SamePath(const std::string& a, const std::string& b);

  // Reads exactly n bytes at off; a short read is damage and throws.
  void Read(uint64_t off, void* buf, size_t n) const;
  void Write(uint64_t off, const void* buf, size_t n);
  uint64_t Size() const;
  void SetSize(uint64_t size);
  void Flush();

  // Byte-range locks. wait: block until granted; otherwise answer FALSE at once when
  // another handle holds an overlapping lock. A wait for a lock that this process holds
  // through another handle of the file would never end: it throws Lock instead.
  bool Lock(uint64_t off, uint64_t len, bool exclusive, bool wait);
  void Unlock(uint64_t off, uint64_t len);
  // TRUE when this process holds a lock through another handle of the file that a lock of
  // this range would conflict with.
  bool HeldHere(uint64_t off, uint64_t len, bool exclusive) const;

 private:
  void ForgetLocks();
  ScopedHandle h_;
  std::string path_;
  // Volume and file index: the file's identity while it is open.
  uint32_t volume_ = 0;
  uint64_t index_ = 0;
};

}  // namespace rt::dbf

#pragma once
// A table or index file: positioned reads and writes and byte-range locks that other
// processes see. Failures throw dbf::Fail (caught at the layer's exported functions).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fail.h"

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
  bool IsOpen() const { return h_ != nullptr; }
  const std::string& Path() const { return path_; }

  // Reads exactly n bytes at off; a short read is damage and throws.
  void Read(uint64_t off, void* buf, size_t n) const;
  void Write(uint64_t off, const void* buf, size_t n);
  uint64_t Size() const;
  void Flush();

  // Byte-range locks. wait: block until granted; otherwise answer FALSE at once when
  // another handle holds an overlapping lock.
  bool Lock(uint64_t off, uint64_t len, bool exclusive, bool wait);
  void Unlock(uint64_t off, uint64_t len);

 private:
  void Seek(uint64_t off) const;
  void* h_ = nullptr;
  std::string path_;
};

}  // namespace rt::dbf

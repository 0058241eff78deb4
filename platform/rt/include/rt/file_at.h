#pragma once
// Reads and writes at a position of a file, for files that are read and written in blocks
// anywhere (an index, a table, a document read ahead on another thread). Each moves the
// handle's file pointer and reads or writes there, under a lock of the handle's: under Wine a
// read or write that carries its own position (OVERLAPPED) costs two to three times as much,
// and the lock keeps threads that share a handle from moving its pointer under each other. A
// handle read or written here is read and written only here.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "rt/api.h"

namespace rt {

// size bytes at offset into `to`, fewer only where the file ends; got: the bytes read. FALSE
// on a failure, GetLastError telling why (got: what was read before it).
RT_API bool ReadAt(HANDLE file, uint64_t offset, void* to, size_t size, size_t& got);
// Every byte of `from` at offset. FALSE on a failure, GetLastError telling why (never 0).
RT_API bool WriteAt(HANDLE file, uint64_t offset, const void* from, size_t size);

}  // namespace rt

#pragma once
// The layer's exported entries: no exception leaves the platform DLL. A failure is kept as the
// last error and, unless it is only another process holding a file, handed to the run time's
// error handling.
#include <new>
#include <utility>

#include "fail.h"

namespace rt::dbf {

void Report(const char* operation, const Fail& f);

template <class R, class F>
R Guard(const char* operation, R failed, F&& fn) {
  try {
    return std::forward<F>(fn)();
  } catch (const Fail& f) {
    Report(operation, f);
  } catch (const std::bad_alloc&) {
    Report(operation, Fail{DbErrorCode::Read, "Out of memory", {}, 0, false});
  } catch (...) {
    Report(operation, Fail{DbErrorCode::Read, "Unexpected failure", {}, 0, false});
  }
  return failed;
}

// Throws Driver for any driver but "DBFNTX" (empty means that one).
void CheckDriver(const std::string& driver);

// Adds the extension when the file name has none.
std::string WithExtension(const std::string& path, const char* ext);

}  // namespace rt::dbf

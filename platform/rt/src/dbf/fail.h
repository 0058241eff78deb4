#pragma once
// Failures inside the DBF layer. They travel as exceptions within the platform DLL only and
// are turned into the layer's error at every exported entry.
#include <string>

#include "rt/dbf.h"

namespace rt::dbf {

struct Fail {
  DbErrorCode code;
  std::string description;
  std::string filename;
  unsigned long osCode = 0;
  bool sharing = false;  // the file is in use by another process (open or lock refused)
};

[[noreturn]] inline void Throw(DbErrorCode code, std::string description, std::string filename = {},
                               unsigned long osCode = 0) {
  throw Fail{code, std::move(description), std::move(filename), osCode, false};
}

}  // namespace rt::dbf

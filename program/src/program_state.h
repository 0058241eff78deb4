#pragma once
// The program's state record: start-up switches, the main window's stored size, and the four
// lists of the last folder scan.
#include <cstdint>
#include <memory>

#include "scan_data.h"

class GSTRU {
 public:
  bool ISDEBUG = false;       // switch "/D"
  bool ISPATH = false;        // switch "/P"; nothing reads it
  bool MAINMINIMIZE = false;  // start-up shows the main window at MAINWIDTH x MAINHEIGHT
  int32_t MAINWIDTH = 0;
  int32_t MAINHEIGHT = 0;
  PathList AFILE;     // full paths of the files under the source root
  PathList AFILE2;    // ... under the target root
  PathList AFOLDER;   // full paths of the folders under the source root
  PathList AFOLDER2;  // ... under the target root

  // What the lists above were made of: a run always works on the roots of its own scan.
  SyncSide source;
  SyncSide target;
};

// The one state record of the program, created at start-up.
extern std::shared_ptr<GSTRU> oGlobalState;

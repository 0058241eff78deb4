#pragma once
// The program's command-line switches.
#include <string>

namespace mirvalt {

struct Switches {
  bool path = false;   // "/P"
  bool debug = false;  // "/D"
};
// The switches are case-sensitive substrings anywhere in the whole command line.
Switches ParseSwitches(const std::string& commandLine);

}  // namespace mirvalt

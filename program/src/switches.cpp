// The program's command-line switches.
#include "switches.h"

namespace mirvalt {

Switches ParseSwitches(const std::string& commandLine) {
  return {commandLine.find("/P") != std::string::npos,
          commandLine.find("/D") != std::string::npos};
}

}  // namespace mirvalt

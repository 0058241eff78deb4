// The run-time settings the program relies on.
#include "runtime_settings.h"

#include "rt/settings.h"

namespace mirvalt {

void FixSettings() {
  rt::SetDateCountry(4);
  rt::SetCentury(false);
  rt::SetEpoch(1930);
  rt::SetDeleted(false);  // deleted records visible
  rt::SetDecimalSep('.');
  rt::SetSoftSeek(false);
  rt::SetExact(true);  // whole-text comparisons of paths
}

}  // namespace mirvalt

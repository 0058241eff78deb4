#pragma once
// The run-time settings the program relies on, fixed once at start-up.

namespace mirvalt {

void FixSettings();

}  // namespace mirvalt

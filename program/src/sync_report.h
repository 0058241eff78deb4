#pragma once
// What the user is told after a run that could not do everything: one text, built from the
// run's report.
#include <string>
#include <vector>

#include "sync_engine.h"

namespace mirvalt {

// The problems of a run that the user is told of: everything the run could not open, copy,
// place or make, without what it leaves alone on purpose.
std::vector<RunProblem> ToldProblems(const RunReport& report);

// A Win32 error code in words ("занят другой программой").
std::string ReasonText(unsigned long error);

// The message after a run: how many files or folders were not synchronized, then the first
// few of them, each with its reason. "" when there is nothing to tell.
std::string ProblemsText(const RunReport& report);

}  // namespace mirvalt

#pragma once
// Test seams of the viewer: the question whether to keep its changed settings. Without an
// installed hook, the real question.
#include <functional>

#include "quarnex/api.h"
#include "rt/seam.h"

class Lachoice;

namespace qx::seams {

// The viewer's save question on closing; answers 1 (yes) or 0 (no) instead of showing it.
using SaveQuestionHook = std::function<int(Lachoice& viewer)>;
QX_API rt::Seam<SaveQuestionHook>& SaveQuestionSeam();

}  // namespace qx::seams

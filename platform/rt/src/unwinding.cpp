#include "rt/unwinding.h"

#include <algorithm>
#include <vector>

#include "rt/threads.h"

namespace rt::detail {
namespace {

rt::SlimLock& Lock() {
  static auto* m = new rt::SlimLock;
  return *m;
}
// Never destroyed: modules leave while the process ends, in an order the loader picks.
std::vector<UnwindingModule>& Joined() {
  static auto* v = new std::vector<UnwindingModule>;
  return *v;
}

}  // namespace

RT_API bool JoinUnwinding(const UnwindingModule& m) {
  const rt::SlimLock::Guard hold(Lock());
  auto& all = Joined();
  for (const auto& e : all)
    if (e.module == m.module) return false;
  for (const auto& e : all) {
    e.add(m.frames);
    m.add(e.frames);
  }
  all.push_back(m);
  return true;
}

RT_API void LeaveUnwinding(HMODULE module) {
  const rt::SlimLock::Guard hold(Lock());
  auto& all = Joined();
  auto it = std::find_if(all.begin(), all.end(),
                         [module](const UnwindingModule& e) { return e.module == module; });
  if (it == all.end()) return;
  UnwindingModule m = *it;
  all.erase(it);
  // Each copy of the unwinder takes back exactly the tables it was given (taking back others
  // would end the process).
  for (const auto& e : all) {
    e.remove(m.frames);
    m.remove(e.frames);
  }
}

}  // namespace rt::detail

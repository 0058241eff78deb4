#pragma once
// How a long scan or run keeps its window program answering the system while it works.
#include <functional>

namespace mirvalt {

// A scan or a run takes no input, but calls the hook of the innermost AliveScope a few times
// a second on the thread that started it, so that a window program can answer the system's
// "are you alive" messages and is never marked as not responding. Copying threads never call
// it.
class AliveScope {
 public:
  explicit AliveScope(std::function<void()> hook);
  ~AliveScope();
  AliveScope(const AliveScope&) = delete;
  AliveScope& operator=(const AliveScope&) = delete;

 private:
  friend void Alive();
  std::function<void()> hook_;
  AliveScope* outer_;
};
// Calls the hook when it is due; otherwise costs a clock read.
void Alive();

}  // namespace mirvalt

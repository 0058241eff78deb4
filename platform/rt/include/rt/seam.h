#pragma once
// The one mechanism behind every test seam: a slot for a hook that replaces a piece of real
// behaviour (a clock, a dialog, a message box), and the scope through which a test installs
// one, so that a fake never outlives its test, whatever way the test leaves.
#include <atomic>
#include <utility>

#include "rt/threads.h"

namespace rt {

// Hook: a std::function or std::optional whose empty value means the real behaviour. The
// hook is read on every call, from any thread; tests install it, only through Scope.
template <class Hook>
class Seam {
 public:
  Seam() = default;
  Seam(const Seam&) = delete;
  Seam& operator=(const Seam&) = delete;

  // The installed hook, empty when none. A copy: it runs outside the lock, and may itself
  // reach other seams.
  Hook Get() const {
    if (!Installed()) return Hook();
    SlimLock::SharedGuard g(lock_);
    return hook_;
  }
  // Lets a hot path skip building a call that no hook will see.
  bool Installed() const { return installed_.load(std::memory_order_acquire); }

  // A hook installed for the scope's life; the one it replaced comes back at its end.
  class [[nodiscard]] Scope {
   public:
    Scope(Seam& seam, Hook hook) : seam_(seam), previous_(seam.Exchange(std::move(hook))) {}
    ~Scope() { seam_.Exchange(std::move(previous_)); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    // The replaced hook (empty: the real behaviour), for fakes that hand some calls on.
    const Hook& Previous() const { return previous_; }

   private:
    Seam& seam_;
    Hook previous_;
  };
  Scope Install(Hook hook) { return Scope(*this, std::move(hook)); }

 private:
  Hook Exchange(Hook h) {
    SlimLock::Guard g(lock_);
    Hook old = std::move(hook_);
    hook_ = std::move(h);
    installed_.store(static_cast<bool>(hook_), std::memory_order_release);
    return old;
  }

  // Slim and in-process, so that a reader never waits on the Wine server.
  mutable SlimLock lock_;
  Hook hook_{};
  std::atomic<bool> installed_{false};
};

}  // namespace rt

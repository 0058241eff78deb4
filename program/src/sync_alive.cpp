/*
 * Chains scopes through outer_ so Alive calls only the innermost hook, at most once per 100 ms.
 */
#include "sync_alive.h"

#include <windows.h>

namespace mirvalt {

namespace {
AliveScope* gAlive = nullptr;
ULONGLONG gAliveAt = 0;
constexpr ULONGLONG kAliveMs = 100;
}  // namespace

AliveScope::AliveScope(std::function<void()> hook) : hook_(std::move(hook)), outer_(gAlive) {
  gAlive = this;
}
// Restores the outer scope, so scopes must end in the reverse order of their creation.
AliveScope::~AliveScope() { gAlive = outer_; }

void Alive() {
  if (!gAlive || !gAlive->hook_) return;
  ULONGLONG now = GetTickCount64();
  if (now - gAliveAt < kAliveMs) return;
  gAliveAt = now;
  gAlive->hook_();
}

}  // namespace mirvalt

/*
 * Routes each raised error to the innermost GuardScope of the calling thread, which keeps it for
 * Result. With no scope open, the error goes to the handler set by SetErrorHandler, or without one
 * to a message box, after which the process exits. Scopes form a stack per thread, and all threads
 * share the handler under one lock.
 */
#include "rt/errors.h"

#include <windows.h>

#include <vector>

#include "rt/seams.h"
#include "rt/threads.h"

namespace rt {

struct GuardScope::State {
  std::optional<Error> error;
};

namespace {

SlimLock& M() {
  static SlimLock m;
  return m;
}
ErrorHandler& Handler() {
  static ErrorHandler h;
  return h;
}

thread_local std::vector<GuardScope::State*> tGuards;

void DefaultHandler(const Error& e) {
  seams::MessageBoxCall call;
  call.text = ErrorText(e);
  call.caption = "Ошибка";
  call.flags = MB_OK | MB_ICONHAND | MB_TASKMODAL;
  seams::MessageBox(call);
  ExitProcess(1);
}

}  // namespace

std::string ErrorText(const Error& e) {
  std::string t = e.subsystem + "/" + std::to_string(e.subCode) + "  " + e.description;
  if (!e.operation.empty()) t += ": " + e.operation;
  if (e.osCode != 0) t += " (OS error " + std::to_string(e.osCode) + ")";
  return t;
}

ErrorHandler SetErrorHandler(ErrorHandler h) {
  SlimLock::Guard g(M());
  ErrorHandler old = std::move(Handler());
  Handler() = std::move(h);
  return old;
}

void RaiseError(const Error& e) {
  if (!tGuards.empty()) {
    // Only the first error in a scope is kept; later ones are dropped.
    if (!tGuards.back()->error) tGuards.back()->error = e;
    return;
  }
  // The handler is copied under the lock and run outside it.
  ErrorHandler h;
  {
    SlimLock::Guard g(M());
    h = Handler();
  }
  if (h) h(e);
  else DefaultHandler(e);
}

bool ErrorRaised() { return !tGuards.empty() && tGuards.back()->error.has_value(); }

GuardScope::GuardScope() : s_(std::make_unique<State>()) { tGuards.push_back(s_.get()); }

GuardScope::~GuardScope() {
  // Scopes end in the reverse order of their start; remove ours wherever it is.
  for (size_t i = tGuards.size(); i-- > 0;) {
    if (tGuards[i] == s_.get()) {
      tGuards.erase(tGuards.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
}

std::optional<Error> GuardScope::Result() const { return s_->error; }

}  // namespace rt

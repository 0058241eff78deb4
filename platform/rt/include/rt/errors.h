#pragma once
// The run time's error system. Code that meets an unexpected fault raises an Error; the
// current handler decides what happens: the default one shows the error in a message box
// and ends the process. Code that traps errors runs its work through Guarded(): an error
// raised inside comes back as its result, and the program goes on.
//
// No C++ exception is used to carry an error: a raise never leaves the function that raised
// it by unwinding, so nothing crosses a module boundary. Raising inside a guarded scope (or
// under a handler that returns) just records the error and returns; the raising code then
// takes its failure path (FALSE, 0, an empty value), and the guarded code can ask
// ErrorRaised() to stop early.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "rt/api.h"

namespace rt {

struct Error {
  std::string description;  // what went wrong (1251)
  std::string operation;    // the operation or argument concerned; may be empty
  std::string subsystem = "BASE";
  int subCode = 0;          // the subsystem's own error number
  unsigned long osCode = 0; // Win32 error code, 0 when none
};

// The text the default handler shows: "BASE/1003  description: operation (OS error 2)".
RT_API std::string ErrorText(const Error& e);

// Replaces the handler for errors raised outside a guarded scope and answers the previous
// one; an empty handler restores the default (show, then end the process with code 1).
using ErrorHandler = std::function<void(const Error&)>;
RT_API ErrorHandler SetErrorHandler(ErrorHandler h);

// Raises an error: inside a guarded scope of this thread it is recorded there (the first one
// counts); otherwise it goes to the handler. Returns only when the error was recorded or the
// handler returned.
RT_API void RaiseError(const Error& e);

// TRUE while the innermost guarded scope of this thread holds an error.
RT_API bool ErrorRaised();

// One guarded scope; use Guarded() below.
class RT_API GuardScope {
 public:
  GuardScope();
  ~GuardScope();
  GuardScope(const GuardScope&) = delete;
  GuardScope& operator=(const GuardScope&) = delete;
  // The error raised inside so far, if any (it stays recorded).
  std::optional<Error> Result() const;

  struct State;

 private:
  std::unique_ptr<State> s_;
};

// Runs body; answers the first error raised inside it, or nothing. An exception thrown by
// body (in the caller's own module) is caught here and answered as an error too.
template <class F>
std::optional<Error> Guarded(F&& body) {
  GuardScope scope;
  try {
    body();
  } catch (const std::exception& ex) {
    RaiseError(Error{ex.what(), {}, "BASE", 0, 0});
  } catch (...) {
    RaiseError(Error{"unexpected exception", {}, "BASE", 0, 0});
  }
  return scope.Result();
}

}  // namespace rt

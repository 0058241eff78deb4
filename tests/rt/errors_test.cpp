/*
 * Checks run-time errors. ErrorText formats an error; Guarded runs a body, answers the first error
 * raised inside as an optional, and lets the body carry on. Guards nest without leaking errors
 * outward, and exceptions thrown by the body become errors. A replaced handler receives errors
 * raised outside any guard on the calling thread. The default handler runs in a child process
 * because it ends its process.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <thread>

#include "qx_test.h"
#include "rt/errors.h"
#include "rt/seams.h"

namespace {
rt::Error Sample(int code) { return rt::Error{"Ошибка аргумента", "SUBSTR", "BASE", code, 0}; }
}  // namespace

TEST(Errors, TextNamesSubsystemCodeOperationAndOsCode) {
  // The text is subsystem/code, two spaces and the description. ": operation" is added when the
  // operation is non-empty, and " (OS error n)" when the OS code is non-zero.
  EXPECT_EQ(rt::ErrorText(Sample(1110)), "BASE/1110  Ошибка аргумента: SUBSTR");
  EXPECT_EQ(rt::ErrorText(rt::Error{"Open error", "", "DBFNTX", 1001, 32}),
            "DBFNTX/1001  Open error (OS error 32)");
}

TEST(Errors, GuardedScopeAnswersTheFirstErrorAndGoesOn) {
  bool after = false, raisedInside = false;
  auto r = rt::Guarded([&] {
    rt::RaiseError(Sample(1));
    raisedInside = rt::ErrorRaised();
    rt::RaiseError(Sample(2));
    after = true;  // a raise inside a guard returns; the code takes its failure path
  });
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->subCode, 1);
  EXPECT_EQ(r->operation, "SUBSTR");
  EXPECT_TRUE(after);
  EXPECT_TRUE(raisedInside);
  EXPECT_FALSE(rt::ErrorRaised());

  // A body that raises nothing yields an empty optional.
  EXPECT_FALSE(rt::Guarded([] {}).has_value());
}

TEST(Errors, NestedScopesKeepTheirOwnErrors) {
  std::optional<rt::Error> inner;
  auto outer = rt::Guarded([&] {
    inner = rt::Guarded([] { rt::RaiseError(Sample(7)); });
    // The inner guard consumes its error, so the outer scope sees none and ends without one.
    EXPECT_FALSE(rt::ErrorRaised());
  });
  ASSERT_TRUE(inner.has_value());
  EXPECT_EQ(inner->subCode, 7);
  EXPECT_FALSE(outer.has_value());
}

TEST(Errors, ExceptionsInsideTheBodyBecomeErrors) {
  auto r = rt::Guarded([] { throw std::runtime_error("boom"); });
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->description, "boom");
  auto s = rt::Guarded([] { throw 5; });
  EXPECT_TRUE(s.has_value());
}

TEST(Errors, ReplacedHandlerSeesErrorsOutsideGuards) {
  std::vector<int> seen;
  auto old = rt::SetErrorHandler([&](const rt::Error& e) { seen.push_back(e.subCode); });
  rt::RaiseError(Sample(3));
  rt::Guarded([] { rt::RaiseError(Sample(4)); });
  // A guard on another thread does not catch this thread's errors.
  std::thread t([] { rt::RaiseError(Sample(5)); });
  rt::Guarded([&] { t.join(); });
  rt::SetErrorHandler(old);
  // Error 4 was taken by the guard on this thread. Error 5 reached the handler even though this
  // thread was inside a guard, because it was raised on the other thread.
  EXPECT_EQ(seen, (std::vector<int>{3, 5}));
}

// The default handler: a message box with the error's text, then the process ends.
QX_CHILD(default_handler) {
  // The seam stands in for the message box. Any mismatch in text, caption or icon exits with 77,
  // which the parent test would see instead of 1.
  auto box = rt::seams::MessageBoxSeam().Install([](const rt::seams::MessageBoxCall& c) {
    bool ok = c.text == "BASE/1110  Ошибка аргумента: SUBSTR" && c.caption == "Ошибка" &&
              (c.flags & MB_ICONHAND) != 0;
    if (!ok) ExitProcess(77);
    return IDOK;
  });
  rt::RaiseError(Sample(1110));
  return 99;  // not reached when the handler ends the process
}

TEST(Errors, DefaultHandlerShowsTheErrorAndEndsTheProcess) {
  // Exit code 1 shows the default handler ended the child after the box, before the body could
  // return 99.
  EXPECT_EQ(qxtest::RunChild("default_handler"), 1);
}

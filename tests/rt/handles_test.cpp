// Handle scopes: a handle is closed exactly once, by whichever scope holds it last.
#include "rt/handles.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A manual-reset, unsignaled, unnamed event, used only as a real kernel handle whose closing can
// be observed.
HANDLE NewEvent() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }

// GetHandleInformation returns zero for a handle that is no longer open, so this tells a closed
// handle from a live one.
bool Open(HANDLE h) {
  DWORD flags = 0;
  return GetHandleInformation(h, &flags) != 0;
}

TEST(ScopedHandle, ResetClosesTheOldHandleAndKeepsTheNewOne) {
  HANDLE first = NewEvent(), second = NewEvent();
  {
    rt::ScopedHandle h(first);
    h.Reset(second);
    EXPECT_FALSE(Open(first));
    EXPECT_TRUE(Open(second));
    EXPECT_EQ(h.Get(), second);
    h.Reset();
    EXPECT_FALSE(Open(second));
    EXPECT_FALSE(h.Valid());
    h.Reset(INVALID_HANDLE_VALUE);  // a failed open: nothing to close at the end
    EXPECT_FALSE(h.Valid());
  }
}

TEST(ScopedHandle, CloseAnswersAndLeavesNone) {
  HANDLE e = NewEvent();
  rt::ScopedHandle h(e);
  EXPECT_TRUE(h.Close());
  EXPECT_FALSE(Open(e));
  EXPECT_FALSE(h.Valid());
  EXPECT_TRUE(h.Close()) << "nothing held: nothing to fail";
}

TEST(ScopedHandle, AMovedHandleIsClosedByItsLastScopeOnly) {
  HANDLE e = NewEvent(), other = NewEvent();
  rt::ScopedHandle outer;
  {
    rt::ScopedHandle inner(e);
    rt::ScopedHandle moved(std::move(inner));
    EXPECT_FALSE(inner.Valid());
    outer = std::move(moved);
    EXPECT_FALSE(moved.Valid());
  }
  EXPECT_TRUE(Open(e)) << "the scopes it left did not close it";
  rt::ScopedHandle replacing(other);
  outer = std::move(replacing);
  EXPECT_FALSE(Open(e)) << "a scope that takes another handle closes its own";
  EXPECT_EQ(outer.Get(), other);
  // Self-move-assignment must keep the held handle open; closing before taking over would close
  // `other` and fail the check below.
  outer = std::move(outer);
  EXPECT_TRUE(Open(other)) << "moved onto itself";
}

TEST(ScopedHandle, ReleaseGivesTheHandleUpUnclosed) {
  HANDLE e = NewEvent();
  {
    rt::ScopedHandle h(e);
    // Release hands back the raw value without closing it, so the test must call CloseHandle
    // itself afterwards.
    EXPECT_EQ(h.Release(), e);
    EXPECT_FALSE(h.Valid());
  }
  EXPECT_TRUE(Open(e));
  CloseHandle(e);
}

}  // namespace

// Reads and writes at a position: a read stops short only where the file ends, a write lands
// where it is asked whatever was read or written last, and threads that share one handle each
// get the bytes of their own positions.
#include "rt/file_at.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <memory>
#include <vector>

#include "qx_test.h"
#include "rt/codepage.h"
#include "rt/handles.h"
#include "rt/threads.h"

namespace {

using qxtest::TempDir;

rt::ScopedHandle OpenReadWrite(const std::string& path) {
  return rt::ScopedHandle(CreateFileW(rt::ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The byte at offset i of the test file: every 4-byte word tells its own offset.
std::string Numbered(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i / 4) >> (8 * (i % 4)));
  return s;
}

TEST(FileAt, AReadStopsShortOnlyWhereTheFileEnds) {
  TempDir dir;
  const std::string bytes = Numbered(10000);
  ASSERT_TRUE(qxtest::WriteFile(dir / "f", bytes));
  rt::ScopedHandle h = OpenReadWrite(dir / "f");
  ASSERT_TRUE(h.Valid());
  struct Case {
    const char* name;
    uint64_t offset;
    size_t size;
    size_t expected;
  } cases[] = {
      {"inside", 4000, 1000, 1000},
      {"the first byte", 0, 1, 1},
      {"up to the end", 9000, 1000, 1000},
      {"across the end", 9500, 1000, 500},
      {"at the end", 10000, 100, 0},
      {"past the end", 20000, 100, 0},
      {"nothing", 5000, 0, 0},
  };
  // Backwards as well as forwards: each read is at its own position, not where the last ended.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t k = 0; k < std::size(cases); ++k) {
      const Case& c = cases[pass == 0 ? k : std::size(cases) - 1 - k];
      std::string got(c.size, '?');
      size_t n = 99;
      EXPECT_TRUE(rt::ReadAt(h.Get(), c.offset, got.data(), c.size, n)) << c.name;
      EXPECT_EQ(n, c.expected) << c.name;
      if (n == c.expected && n > 0) {
        EXPECT_EQ(got.substr(0, n), bytes.substr(static_cast<size_t>(c.offset), n)) << c.name;
      }
    }
  }
}

TEST(FileAt, AWriteLandsWhereItIsAskedAndAReadFailureTellsWhy) {
  TempDir dir;
  {
    rt::ScopedHandle h = OpenReadWrite(dir / "f");
    ASSERT_TRUE(h.Valid());
    ASSERT_TRUE(rt::WriteAt(h.Get(), 0, "0123456789", 10));
    ASSERT_TRUE(rt::WriteAt(h.Get(), 12, "xy", 2));  // past the end: the gap reads as zeros
    ASSERT_TRUE(rt::WriteAt(h.Get(), 3, "AB", 2));
    char c = 0;
    size_t n = 0;
    ASSERT_TRUE(rt::ReadAt(h.Get(), 11, &c, 1, n));
    EXPECT_EQ(n, 1u);
    ASSERT_TRUE(rt::WriteAt(h.Get(), 5, "C", 1));  // after a read elsewhere
  }
  EXPECT_EQ(qxtest::ReadFile(dir / "f"), std::string("012AB" "C6789\0\0xy", 14));

  // A handle opened for writing only cannot be read: the failure and its reason come back.
  rt::ScopedHandle w(CreateFileW(rt::ToWide(dir / "f").c_str(), GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(w.Valid());
  char buf[4];
  size_t n = 0;
  SetLastError(0);
  EXPECT_FALSE(rt::ReadAt(w.Get(), 0, buf, sizeof buf, n));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// Threads that read one handle at once: each read must find its own bytes, however the
// threads' calls interleave.
TEST(FileAt, ThreadsSharingAHandleReadTheirOwnPositions) {
  TempDir dir;
  constexpr size_t kSize = 1 << 20, kBlock = 4096;
  const std::string bytes = Numbered(kSize);
  ASSERT_TRUE(qxtest::WriteFile(dir / "f", bytes));
  rt::ScopedHandle h = OpenReadWrite(dir / "f");
  ASSERT_TRUE(h.Valid());
  constexpr int kThreads = 4, kReads = 2000;
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::unique_ptr<rt::WorkerThread>> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.push_back(std::make_unique<rt::WorkerThread>());
    ASSERT_TRUE(threads.back()->Started());
    threads.back()->Start([&, t] {
      std::string got(kBlock, '\0');
      for (int i = 0; i < kReads; ++i) {
        const uint64_t offset = ((static_cast<uint64_t>(i) * 7919 + t * 104729) * 4) %
                                (kSize - kBlock);
        size_t n = 0;
        if (!rt::ReadAt(h.Get(), offset, got.data(), kBlock, n) || n != kBlock ||
            got.compare(0, kBlock, bytes, static_cast<size_t>(offset), kBlock) != 0)
          ++wrong[static_cast<size_t>(t)];
      }
    });
  }
  for (auto& t : threads) t->Join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[static_cast<size_t>(t)], 0) << "thread " << t;
}

}  // namespace

#pragma once
// Shared by the DBF tests: a temporary folder per test, every work area closed afterwards, and
// small helpers to build tables and look at their bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qx_test.h"
#include "rt/dbf.h"
#include "rt/errors.h"
#include "rt/value.h"

namespace dbftest {

// Errors raised to the run time's error handling are collected in raised_ instead of ending
// the test.
class DbfTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Path(const std::string& name) const { return dir_ / name; }
  // The errors raised since the last call, and forgets them.
  std::vector<rt::Error> Raised();

  qxtest::TempDir dir_;
  std::vector<rt::Error> raised_;
  rt::ErrorHandler previous_;
};

// For child processes: errors raised are printed and the child goes on.
void PrintErrors();

// A table at path (".dbf" added) with these fields and records, each record a list of values
// in field order; the table is left closed.
void MakeTable(const std::string& path, const std::vector<rt::DbField>& fields,
               const std::vector<std::vector<rt::Value>>& records);

// Julian day of a calendar date (computed here independently of the layer).
int32_t Jd(int y, int m, int d);

// The values of one field read through the current area in its current order from the top.
std::vector<rt::Value> Column(int pos);
// The record numbers in the current order from the top, and from the bottom backwards.
std::vector<uint32_t> Forward();
std::vector<uint32_t> Backward();

std::string Text(const rt::Value& v);  // a value written for failure messages

// A child mode of this test executable running beside the test (see QX_CHILD).
class Child {
 public:
  Child(const std::string& mode, const std::string& args);
  ~Child();  // ends the child if it still runs
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  bool Started() const { return process_ != nullptr; }
  int Wait(unsigned timeoutMs = 60000);  // the exit code, or -1 when it did not end in time

 private:
  void* process_ = nullptr;
};

// A named event shared by a test and its children ("Local\\" + name).
class Event {
 public:
  explicit Event(const std::string& name);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  void Set();
  bool Wait(unsigned timeoutMs = 30000);

 private:
  void* h_ = nullptr;
};

// Little-endian numbers in a file's bytes, for tests that read or damage headers and pages.
inline uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               (static_cast<unsigned char>(b[at + 1]) << 8));
}
inline uint32_t U32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + size_t(i)]);
  return v;
}
inline void Put16(std::string& b, size_t at, uint32_t v) {
  b[at] = static_cast<char>(v);
  b[at + 1] = static_cast<char>(v >> 8);
}
inline void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = static_cast<char>(v >> (8 * i));
}

}  // namespace dbftest

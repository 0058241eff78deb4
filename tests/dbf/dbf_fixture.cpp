/*
 * Provides the shared DBF test helpers. The fixture resets run-time settings, routes raised errors
 * into a list, and closes every work area before and after each test. Builders and readers make a
 * table, walk the current order and render values for messages. Win32 wrappers for a child process
 * and a named event let a test and its children take turns. The walkers move the current area's
 * record pointer, so a caller repositions afterwards if it needs to.
 */
#include "dbf_fixture.h"

#include <windows.h>

#include <cstdio>
#include <utility>

#include "rt/codepage.h"
#include "rt/settings.h"

namespace dbftest {

void DbfTest::SetUp() {
  rt::ResetSettings();
  // The handler captures this, so it must not outlive the fixture; TearDown puts the saved
  // previous handler back.
  previous_ = rt::SetErrorHandler([this](const rt::Error& e) { raised_.push_back(e); });
  rt::DbCloseAll();
}

void DbfTest::TearDown() {
  // Areas are closed while the collecting handler is still installed, so errors raised while
  // closing land in raised_ and not in the previous handler.
  rt::DbCloseAll();
  rt::SetErrorHandler(std::move(previous_));
  rt::ResetSettings();
}

// std::exchange hands back the collected list and leaves raised_ empty in one step.
std::vector<rt::Error> DbfTest::Raised() { return std::exchange(raised_, {}); }

void PrintErrors() {
  // The previous handler is not kept, because a child process keeps this one until it exits.
  rt::SetErrorHandler(
      [](const rt::Error& e) { std::fprintf(stderr, "%s\n", rt::ErrorText(e).c_str()); });
}

void MakeTable(const std::string& path, const std::vector<rt::DbField>& fields,
               const std::vector<std::vector<rt::Value>>& records) {
  ASSERT_TRUE(rt::DbCreate(path, fields)) << rt::DbLastError().description;
  // The table is opened exclusive under its own alias. An ASSERT in a void function only returns,
  // so a failure here leaves the helper early and the test sees the fatal failure.
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", path, "MAKETABLE", false));
  for (const auto& r : records) {
    ASSERT_TRUE(rt::DbAppend());
    // Values go to fields 1, 2, ... in order; a record shorter than the field list leaves the
    // later fields as the append left them.
    for (size_t i = 0; i < r.size(); ++i)
      ASSERT_TRUE(rt::FieldPut(static_cast<int>(i + 1), r[i])) << rt::DbLastError().description;
  }
  ASSERT_TRUE(rt::DbCloseArea());
}

int32_t Jd(int y, int m, int d) {
  // Days from 1 March of year 0 of the proleptic Gregorian calendar, shifted to Julian days.
  int yy = m <= 2 ? y - 1 : y;
  // Months count from March (0), and January and February become months 10 and 11 of the year
  // before, so a leap day falls at the year's end. (153*mm+2)/5 is the number of days before month
  // mm, e.g. 31 for April (mm 1).
  int mm = m <= 2 ? m + 9 : m - 3;
  int era = yy / 400;
  int yoe = yy - era * 400;
  int doy = (153 * mm + 2) / 5 + d - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For example, 1 March 2000 gives yy 2000, mm 0, era 5, yoe 0, doy 0 and doe 0, so the result is
  // 5*146097 + 1721120 = 2451605.
  return era * 146097 + doe + 1721120;
}

std::vector<rt::Value> Column(int pos) {
  std::vector<rt::Value> out;
  rt::DbGoTop();
  // The guard caps the walk at 100000 steps, so a navigation that never reaches Eof ends the loop
  // instead of hanging it.
  for (int guard = 0; !rt::Eof() && guard < 100000; ++guard) {
    out.push_back(rt::FieldGet(pos));
    rt::DbSkip(1);
  }
  return out;
}

std::vector<uint32_t> Forward() {
  std::vector<uint32_t> out;
  rt::DbGoTop();
  for (int guard = 0; !rt::Eof() && guard < 100000; ++guard) {
    out.push_back(rt::RecNo());
    rt::DbSkip(1);
  }
  return out;
}

std::vector<uint32_t> Backward() {
  std::vector<uint32_t> out;
  rt::DbGoBottom();
  for (int guard = 0; !rt::Eof() && guard < 100000; ++guard) {
    out.push_back(rt::RecNo());
    rt::DbSkip(-1);
    // Skipping back from the first record sets Bof and leaves the pointer there; without the break
    // that record would be collected again.
    if (rt::Bof()) break;
  }
  return out;
}

std::string Text(const rt::Value& v) {
  switch (v.ValType()) {
    case 'C':
      return "\"" + v.AsString() + "\"";
    case 'N':
      return std::to_string(v.AsNumber());
    case 'D':
      return "jd" + std::to_string(v.AsDate().jd);
    case 'L':
      return v.AsLogical() ? ".T." : ".F.";
    default:
      return std::string(1, v.ValType());
  }
}

Child::Child(const std::string& mode, const std::string& args) {
  std::wstring cmd = rt::ToWide(qxtest::ChildCommandLine(mode, args));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // cmd.data() gives the writable buffer CreateProcessW needs. If creation fails, process_ stays
  // null and Started() is false.
  if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    // Only the process handle is used later, so the thread handle is closed at once.
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
  }
}

Child::~Child() {
  if (!process_) return;
  // A zero timeout only polls; a child that is still running is ended with exit code 99.
  if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) TerminateProcess(process_, 99);
  CloseHandle(process_);
}

int Child::Wait(unsigned timeoutMs) {
  // The -1 result covers both a child that never started and one that did not end within
  // timeoutMs.
  if (!process_ || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return static_cast<int>(code);
}

Event::Event(const std::string& name)
    : h_(CreateEventW(nullptr, TRUE, FALSE, rt::ToWide("Local\\" + name).c_str())) {}

Event::~Event() {
  if (h_) CloseHandle(h_);
}

void Event::Set() { SetEvent(h_); }

bool Event::Wait(unsigned timeoutMs) { return WaitForSingleObject(h_, timeoutMs) == WAIT_OBJECT_0; }

}  // namespace dbftest

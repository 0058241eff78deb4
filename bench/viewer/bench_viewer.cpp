// Times the line index of one document: bench_viewer <document> prints the seconds the index
// took, its lines and record size, the cost of one screen of rows at the end of the report,
// and the process's peak memory before and after; bench_viewer <document> read only reads it;
// bench_viewer <document> search <text> also times a search for the text from the first line.
// bench_viewer <document> relayout [top bottom rows] re-lays it into sheets of 40 rows (or the
// rows given) under its header block (lines 1 to 3, or the lines given) and puts the result in
// its place, then indexes it anew, and prints the time its work file took to reach the disk and
// the process's peak memory; bench_viewer <document> copy does the least a Win32 program does
// with the same bytes: it reads the document, writes a new file beside it, flushes it to the
// disk and puts it in the document's place.
#include <windows.h>
// after windows.h
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "../seconds.h"
#include "rt/codepage.h"
#include "rt/seams.h"
#include "viewer/docview/line_index.h"
#include "viewer/relayout/document_replace.h"
#include "viewer/relayout/indexed_lines.h"
#include "viewer/relayout/new_file.h"
#include "viewer/search/text_search.h"

namespace {

// Processor time of the process so far (user and kernel), seconds.
double CpuSeconds(bool userOnly = false) {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  auto s = [](FILETIME f) {
    return static_cast<double>((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime) /
           1e7;
  };
  return userOnly ? s(user) : s(kernel) + s(user);
}

double PeakMiB() {
  PROCESS_MEMORY_COUNTERS c{};
  c.cb = sizeof c;
  GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
  return static_cast<double>(c.PeakWorkingSetSize) / (1 << 20);
}

// The most memory the process holds while it is sampled, every 5 ms in a thread of its own:
// its working set and its private (committed) memory, MiB.
class MemorySampler {
 public:
  MemorySampler() : stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    Sample();
    thread_ = CreateThread(nullptr, 0, &MemorySampler::Main, this, 0, nullptr);
  }
  ~MemorySampler() { Stop(); }
  void Stop() {
    if (!thread_) return;
    SetEvent(stop_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(stop_);
    thread_ = nullptr;
    Sample();
  }
  double WorkingSetMiB() const { return static_cast<double>(workingSet_) / (1 << 20); }
  double PrivateMiB() const { return static_cast<double>(private_) / (1 << 20); }

 private:
  static DWORD WINAPI Main(void* self) {
    auto* s = static_cast<MemorySampler*>(self);
    while (WaitForSingleObject(s->stop_, 5) == WAIT_TIMEOUT) s->Sample();
    return 0;
  }
  void Sample() {
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof c;
    GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
    workingSet_ = std::max<size_t>(workingSet_, c.WorkingSetSize);
    private_ = std::max<size_t>(private_, c.PagefileUsage);
  }
  HANDLE stop_;
  HANDLE thread_ = nullptr;
  size_t workingSet_ = 0, private_ = 0;
};

// The process's memory now: its working set and its private memory, MiB.
void MemoryNow(double& workingSet, double& privateMiB) {
  PROCESS_MEMORY_COUNTERS c{};
  c.cb = sizeof c;
  GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
  workingSet = static_cast<double>(c.WorkingSetSize) / (1 << 20);
  privateMiB = static_cast<double>(c.PagefileUsage) / (1 << 20);
}

// A sink that only counts what the re-layout writes to it.
struct DropSink : qx::viewer::ByteSink {
  bool Write(std::string_view b) override {
    n += b.size();
    return true;
  }
  bool WriteLine(std::string_view b) override {
    n += b.size() + 2;
    return true;
  }
  size_t n = 0;
};

// The re-layout the benchmark times: a three-line header block, sheets of 40 rows.
qx::viewer::SheetLayout BenchLayout() {
  qx::viewer::SheetLayout layout;
  layout.top = 1;
  layout.bottom = 3;
  layout.rows = 40;
  return layout;
}

}  // namespace

// The least a Win32 program does to see every byte under Wine: read the file in 4 MiB blocks.
int ReadOnly(const std::string& path) {
  HANDLE h = CreateFileW(rt::ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  std::string block(4u << 20, '\0');
  const double t0 = Seconds();
  uint64_t total = 0;
  DWORD got = 0;
  while (ReadFile(h, block.data(), static_cast<DWORD>(block.size()), &got, nullptr) && got > 0)
    total += got;
  std::printf("read=%.3f bytes=%llu\n", Seconds() - t0, static_cast<unsigned long long>(total));
  CloseHandle(h);
  return 0;
}

// Read in 4 MiB blocks, write each block to a new file beside it, replace the document.
int CopyReplace(const std::string& path) {
  const std::wstring from = rt::ToWide(path), to = from + L".new";
  const double t0 = Seconds();
  HANDLE in = CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  HANDLE out = CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE) return 1;
  std::string block(4u << 20, '\0');
  DWORD got = 0, put = 0;
  uint64_t total = 0;
  while (ReadFile(in, block.data(), static_cast<DWORD>(block.size()), &got, nullptr) && got > 0) {
    if (!WriteFile(out, block.data(), got, &put, nullptr) || put != got) return 1;
    total += got;
  }
  CloseHandle(in);
  const double f0 = Seconds();
  if (!FlushFileBuffers(out)) return 1;
  const double flush = Seconds() - f0;
  CloseHandle(out);
  if (!MoveFileExW(to.c_str(), from.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 1;
  std::printf("copy=%.3f flush=%.3f bytes=%llu\n", Seconds() - t0, flush,
              static_cast<unsigned long long>(total));
  return 0;
}

int Relayout(const std::string& path, int64_t top, int64_t bottom, int64_t rows) {
  const size_t slash = path.find_last_of("\\/");
  const std::string dir = path.substr(0, slash + 1), name = path.substr(slash + 1);
  qx::viewer::DocumentLines doc;
  double t0 = Seconds();
  if (!doc.PodMas(name, dir)) return 1;
  const double index = Seconds() - t0;
  const int64_t before = doc.LenFile();
  const double peakBefore = PeakMiB();
  double workingSetBefore = 0, privateBefore = 0;
  MemoryNow(workingSetBefore, privateBefore);
  qx::viewer::SheetLayout layout;
  layout.top = top;
  layout.bottom = bottom;
  layout.rows = rows;
  qx::viewer::IndexedLines in(doc);
  // The moments the work file is made, flushed (asked for), closed, and put in place.
  double created = 0, flushed = 0, closed = 0, replacing = 0;
  std::optional<rt::Seam<rt::seams::FileFaultHook>::Scope> moments;
  moments.emplace(rt::seams::FileFaultSeam(), [&](const rt::seams::FileOpCall& call) -> unsigned long {
    using rt::seams::FileOp;
    double& at = call.op == FileOp::Create    ? created
                 : call.op == FileOp::Flush   ? flushed
                 : call.op == FileOp::Close   ? closed
                 : call.op == FileOp::Replace ? replacing
                                              : t0;
    if (&at != &t0 && at == 0) at = Seconds();
    return 0;
  });
  MemorySampler sampler;
  t0 = Seconds();
  const double start = t0;
  qx::viewer::RelayoutRun run =
      qx::viewer::RelayoutDocument(in, path, doc.Stamp(), layout, [&] { doc.CloseFile(); });
  const double end = Seconds(), relayout = end - start;
  sampler.Stop();
  moments.reset();
  const double flush = closed - flushed;
  const double peak = PeakMiB();
  if (run.outcome != qx::viewer::RelayoutOutcome::Replaced) {
    std::fprintf(stderr, "re-layout failed: %d (error %lu)\n", static_cast<int>(run.outcome),
                 run.error);
    return 1;
  }
  t0 = Seconds();
  if (!doc.PodMas(name, dir)) return 1;
  const double reindex = Seconds() - t0;
  std::printf(
      "relayout=%.3f before_writing=%.3f writing=%.3f flush=%.3f check=%.3f replace=%.3f "
      "reindex=%.3f index=%.3f sheets=%lld lines_before=%lld lines=%lld "
      "peak_before_mib=%.1f peak_mib=%.1f working_set_before_mib=%.1f "
      "working_set_relayout_mib=%.1f private_before_mib=%.1f private_relayout_mib=%.1f\n",
      relayout, created - start, flushed - created, flush, replacing - closed, end - replacing,
      reindex, index, static_cast<long long>(run.sheets),
      static_cast<long long>(before), static_cast<long long>(doc.LenFile()), peakBefore, peak,
      workingSetBefore, sampler.WorkingSetMiB(), privateBefore, sampler.PrivateMiB());
  return 0;
}

// The re-layout's parts apart, each the least of five runs, the document in the cache: the
// document read in blocks, every line read through the index (a copy of each, and without
// one), the re-layout into a sink that drops the bytes and into a new file.
int Phases(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  qx::viewer::DocumentLines doc;
  if (!doc.PodMas(path.substr(slash + 1), path.substr(0, slash + 1))) return 1;
  qx::viewer::IndexedLines in(doc);
  auto least = [](auto&& phase) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
      const double t0 = Seconds();
      if (!phase()) return -1.0;
      best = std::min(best, Seconds() - t0);
    }
    return best;
  };
  std::string block(4u << 20, '\0'), line, scratch;
  const double blocks = least([&] {
    for (uint64_t at = 0;;) {
      OVERLAPPED ov{};
      ov.Offset = static_cast<DWORD>(at);
      ov.OffsetHigh = static_cast<DWORD>(at >> 32);
      DWORD got = 0;
      if (!ReadFile(doc.Document(), block.data(), static_cast<DWORD>(block.size()), &got, &ov) ||
          got == 0)
        return true;
      at += got;
    }
  });
  const double read = least([&] {
    for (int64_t n = 1; n <= doc.LenFile(); ++n)
      if (!in.Read(n, line)) return false;
    return true;
  });
  const double view = least([&] {
    std::string_view v;
    for (int64_t n = 1; n <= doc.LenFile(); ++n)
      if (!in.View(n, v, scratch)) return false;
    return true;
  });
  DropSink drop;
  const qx::viewer::SheetLayout layout = BenchLayout();
  const double toNothing = least([&] { return qx::viewer::WriteSheets(in, drop, layout).ok; });
  const double toFile = least([&] {
    qx::viewer::NewFile file;
    return file.CreateAt(path + ".phases") == 0 && qx::viewer::WriteSheets(in, file, layout).ok &&
           file.Finish() == 0;
  });
  std::printf(
      "read_blocks=%.3f read_lines=%.3f view_lines=%.3f sheets_to_nothing=%.3f "
      "sheets_to_file=%.3f\n",
      blocks, read, view, toNothing, toFile);
  return 0;
}

// bench_viewer <document> sheets <passes>: the re-layout into a sink that drops the bytes, as
// many times as asked (for the processor time a pass takes).
int SheetPasses(const std::string& path, int passes) {
  const size_t slash = path.find_last_of("\\/");
  qx::viewer::DocumentLines doc;
  if (!doc.PodMas(path.substr(slash + 1), path.substr(0, slash + 1))) return 1;
  qx::viewer::IndexedLines in(doc);
  DropSink drop;
  const qx::viewer::SheetLayout layout = BenchLayout();
  for (int i = 0; i < passes; ++i)
    if (!qx::viewer::WriteSheets(in, drop, layout).ok) return 1;
  std::printf("bytes=%zu\n", drop.n);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[2]) == "phases") return Phases(argv[1]);
  if (argc == 4 && std::string(argv[2]) == "sheets") return SheetPasses(argv[1], std::atoi(argv[3]));
  if (argc == 3 && std::string(argv[2]) == "read") return ReadOnly(argv[1]);
  if (argc == 3 && std::string(argv[2]) == "copy") return CopyReplace(argv[1]);
  if ((argc == 3 || argc == 6) && std::string(argv[2]) == "relayout")
    return argc == 3 ? Relayout(argv[1], 1, 3, 40)
                     : Relayout(argv[1], std::atoll(argv[3]), std::atoll(argv[4]),
                                std::atoll(argv[5]));
  const bool search = argc == 4 && std::string(argv[2]) == "search";
  if (argc != 2 && !search) {
    std::fprintf(stderr, "usage: bench_viewer <document> [read | phases | copy | relayout [top bottom rows] | "
                 "search <text>]\n");
    return 2;
  }
  const std::string path = argv[1];
  const size_t slash = path.find_last_of("\\/");
  const std::string dir = path.substr(0, slash + 1), name = path.substr(slash + 1);
  const double before = PeakMiB();
  qx::viewer::DocumentLines doc;
  const double c0 = CpuSeconds(), u0 = CpuSeconds(true);
  const double t0 = Seconds();
  if (!doc.PodMas(name, dir)) {
    std::fprintf(stderr, "cannot index %s\n", path.c_str());
    return 1;
  }
  const double t1 = Seconds();
  const double c1 = CpuSeconds(), u1 = CpuSeconds(true);
  // A repaint after PgDn at the end: 50 rows.
  const uint64_t indexReads = doc.Index().IndexReads(), docReads = doc.DocumentReads();
  const int64_t last = doc.LenFile();
  size_t bytes = 0;
  for (int64_t l = last - 49; l <= last; ++l) bytes += doc.ReadStr(l).size();
  const double t2 = Seconds();
  double searchSeconds = 0;
  int64_t found = 0;
  if (search) {
    const std::string text = qx::viewer::SearchText(argv[3]);
    const double s0 = Seconds();
    found = qx::viewer::FindLine(doc, text, 1, false);
    searchSeconds = Seconds() - s0;
  }
  std::printf(
      "build=%.3f cpu=%.3f user=%.3f lines=%lld longest=%u record=%d screen_ms=%.3f "
      "screen_index_reads=%llu "
      "screen_document_reads=%llu screen_bytes=%zu peak_before_mib=%.1f peak_mib=%.1f "
      "search=%.3f found=%lld\n",
      t1 - t0, c1 - c0, u1 - u0, static_cast<long long>(last), doc.Longest(),
      doc.Index().Layout().Size(), (t2 - t1) * 1000,
      static_cast<unsigned long long>(doc.Index().IndexReads() - indexReads),
      static_cast<unsigned long long>(doc.DocumentReads() - docReads), bytes, before, PeakMiB(),
      searchSeconds, static_cast<long long>(found));
  return 0;
}

// The line index: its exact bytes, line ends, large reports and long lines, name safety and
// the record cache.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "qx_test.h"
#include "rt/codepage.h"
#include "rt/files.h"
#include "viewer/docview/line_index.h"

namespace {

using qx::viewer::DocumentLines;
using qx::viewer::kMaxLineLength;
using qx::viewer::kNarrowRecord;
using qx::viewer::kWideRecord;

// The whole index file, read through the index's own handle (nobody else may open it).
std::string IndexBytes(DocumentLines& d) {
  HANDLE h = d.Index().File();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h, &size)) return "<no index>";
  std::string s(static_cast<size_t>(size.QuadPart), '\0');
  OVERLAPPED ov{};
  DWORD got = 0;
  if (!s.empty() && !ReadFile(h, s.data(), static_cast<DWORD>(s.size()), &got, &ov)) return "?";
  return s;
}

std::vector<std::string> AllLines(DocumentLines& d) {
  std::vector<std::string> lines;
  for (int64_t l = 1; l <= d.LenFile(); ++l) lines.push_back(d.ReadStr(l));
  return lines;
}

// A document in a folder of its own, opened by PodMas with the folder ending in a backslash.
struct Opened {
  qxtest::TempDir dir;
  DocumentLines doc;
  bool ok = false;
  explicit Opened(const std::string& bytes, const std::string& name = "REPORT.TXT") {
    qxtest::WriteFile(dir / name, bytes);
    ok = doc.PodMas(name, dir.Path() + "\\");
  }
};

TEST(LineIndex, ExampleGivesItsExactRecords) {
  Opened o("ab\r\n\r\nxyz");
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(IndexBytes(o.doc), "       0  2       4  0       6  3");
  EXPECT_EQ(o.doc.LenFile(), 3);
  EXPECT_EQ(o.doc.Longest(), 3u);
  EXPECT_EQ(o.doc.ReadStr(2), "");
  EXPECT_EQ(o.doc.ReadStr(3), "xyz");
  EXPECT_EQ(o.doc.Index().Layout().Size(), 11);
}

TEST(LineIndex, LineEnds) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"LF only", "a\nbb\nccc\n", {"a", "bb", "ccc"}},
      {"CR LF", "a\r\nbb\r\n", {"a", "bb"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"no final line end", "a\r\nb", {"a", "b"}},
      {"a lone CR before CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"LF then CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"only line ends", "\n\r\n\r", {"", "", ""}},
      {"one line end", "\r\n", {""}},
      {"mixed", "x\ny\r\nz\rw", {"x", "y", "z", "w"}},
      {"Cyrillic 1251",
       "\xCE\xD2\xD7\xC5\xD2\r\n\xE8\xF2\xEE\xE3",
       {"\xCE\xD2\xD7\xC5\xD2", "\xE8\xF2\xEE\xE3"}},
  };
  for (const Case& c : cases) {
    Opened o(c.bytes);
    ASSERT_TRUE(o.ok) << c.what;
    EXPECT_EQ(AllLines(o.doc), c.lines) << c.what;
    EXPECT_EQ(o.doc.ReadStr(o.doc.LenFile() + 1), " ") << c.what;
    EXPECT_EQ(o.doc.ReadStr(0), " ") << c.what;
  }
}

TEST(LineIndex, EmptyDocumentShowsOneEmptyLine) {
  Opened o("");
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(IndexBytes(o.doc), "");
  EXPECT_EQ(o.doc.LenFile(), 1);
  EXPECT_EQ(o.doc.Longest(), 0u);
  EXPECT_EQ(o.doc.ReadStr(1), "");
  EXPECT_EQ(o.doc.ReadStr(2), " ");
}

TEST(LineIndex, FormFeedIsABlankOnlyWhenAsked) {
  Opened o("\fHEAD\r\nx\fy");
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.doc.ReadStr(1), " HEAD");
  EXPECT_EQ(o.doc.ReadStr(1, false), "\fHEAD");
  EXPECT_EQ(o.doc.ReadStr(2), "x y");
  EXPECT_EQ(o.doc.ReadStr(2, false), "x\fy");
}

TEST(LineIndex, MissingDocumentMakesNoIndex) {
  qxtest::TempDir dir;
  DocumentLines d;
  EXPECT_FALSE(d.PodMas("NONE.TXT", dir.Path() + "\\"));
  EXPECT_FALSE(d.Index().IsOpen());
  EXPECT_EQ(d.LenFile(), 1);
  EXPECT_EQ(d.ReadStr(1), "");
}

// No place for the index: the document stays open, the view shows one empty line.
TEST(LineIndex, IndexThatCannotBeMade) {
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "R.TXT", "a\r\nb\r\n"));
  wchar_t tmp[MAX_PATH] = L"", temp[MAX_PATH] = L"";
  GetEnvironmentVariableW(L"TMP", tmp, MAX_PATH);
  GetEnvironmentVariableW(L"TEMP", temp, MAX_PATH);
  const std::wstring missing = rt::ToWide(dir / "missing");
  SetEnvironmentVariableW(L"TMP", missing.c_str());
  SetEnvironmentVariableW(L"TEMP", missing.c_str());
  DocumentLines d;
  EXPECT_FALSE(d.PodMas("R.TXT", dir.Path() + "\\"));
  SetEnvironmentVariableW(L"TMP", *tmp ? tmp : nullptr);
  SetEnvironmentVariableW(L"TEMP", *temp ? temp : nullptr);
  EXPECT_NE(d.Document(), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(d.Index().IsOpen());
  EXPECT_EQ(d.LenFile(), 1);
  EXPECT_EQ(d.ReadStr(1), "");
  EXPECT_FALSE(qxtest::Exists(dir / "missing"));
}

// A CR LF pair split by the reading blocks is still one line end.
TEST(LineIndex, LineEndAcrossReadBlocks) {
  const size_t block = 2 * qx::viewer::kReadBlock;
  std::string bytes(block - 1, 'a');
  for (size_t i = 99; i < bytes.size(); i += 100) bytes[i] = '\n';
  bytes.back() = 'z';
  bytes += "\r\nnext\rlast";
  bytes[block - 1] = '\r';  // the CR is the block's last byte, its LF the next block's first
  Opened o(bytes);
  ASSERT_TRUE(o.ok);
  int64_t n = o.doc.LenFile();
  EXPECT_EQ(o.doc.ReadStr(n), "last");
  EXPECT_EQ(o.doc.ReadStr(n - 1), "next");
  std::string before = o.doc.ReadStr(n - 2);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.back(), 'z');
}

// Without threads to read ahead and write behind, the build does all in turn: the same index,
// across read blocks, write blocks and a widening.
TEST(LineIndex, WithoutThreadsTheSameIndex) {
  std::string blocks(2 * qx::viewer::kReadBlock + 7, 'b');
  for (size_t i = 9; i < blocks.size(); i += 10) blocks[i] = '\n';
  blocks[qx::viewer::kReadBlock - 1] = '\r';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"one line", "one"},
      {"across read and write blocks", blocks},
      {"widened", std::string(300000, 'n') + std::string(2000, '\n') + std::string(5000, 'w')},
  };
  for (const auto& c : cases) {
    Opened threaded(c.bytes);
    ASSERT_TRUE(threaded.ok) << c.name;
    auto noThreads = rt::seams::ThreadSeam().Install([] { return false; });
    Opened alone(c.bytes);
    ASSERT_TRUE(alone.ok) << c.name;
    EXPECT_EQ(alone.doc.LenFile(), threaded.doc.LenFile()) << c.name;
    EXPECT_EQ(alone.doc.Index().Layout().Size(), threaded.doc.Index().Layout().Size()) << c.name;
    EXPECT_TRUE(IndexBytes(alone.doc) == IndexBytes(threaded.doc)) << c.name;
  }
}

// A value that does not fit the 11-byte record switches the whole index to the wide record.
TEST(LineIndex, LongLineWidensTheWholeIndex) {
  for (size_t length : {size_t(999), size_t(1000), size_t(5000)}) {
    std::string longLine(length, 'w');
    longLine[0] = 'L';
    longLine.back() = 'E';
    Opened o("one\r\n" + longLine + "\r\nthree");
    ASSERT_TRUE(o.ok) << length;
    const bool wide = length > 999;
    const int size = (wide ? kWideRecord : kNarrowRecord).Size();
    EXPECT_EQ(o.doc.Index().Layout().Size(), size) << length;
    std::string index = IndexBytes(o.doc);
    ASSERT_EQ(index.size(), 3u * size) << length;
    if (wide) {
      EXPECT_EQ(index.substr(0, 20), "            0      3");
      EXPECT_EQ(index.substr(40), "         " + std::to_string(7 + length) + "      5");
    }
    EXPECT_EQ(AllLines(o.doc), (std::vector<std::string>{"one", longLine, "three"})) << length;
    EXPECT_EQ(o.doc.Longest(), length);
  }
}

// A report over 100 MB (mostly a hole: no disk space) with lines beyond offset 100,000,000 and
// a line of 5,000 characters.
TEST(LineIndex, LargeSparseReportReadsBackExactly) {
  qxtest::TempDir dir;
  const std::string path = dir / "BIG.TXT";
  std::string longLine;
  for (int i = 0; i < 5000; ++i) longLine += static_cast<char>('A' + i % 26);
  const uint64_t tailAt = 100000000;
  {
    HANDLE h = CreateFileW(rt::ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD ignored = 0;
    DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    std::string head = "first\r\nsecond\n";
    std::string tail = "\r\nthird\r\n" + longLine + "\nlast";
    DWORD put = 0;
    ASSERT_TRUE(::WriteFile(h, head.data(), static_cast<DWORD>(head.size()), &put, nullptr));
    OVERLAPPED ov{};
    ov.Offset = static_cast<DWORD>(tailAt);
    ASSERT_TRUE(::WriteFile(h, tail.data(), static_cast<DWORD>(tail.size()), &put, &ov));
    CloseHandle(h);
  }
  DocumentLines d;
  ASSERT_TRUE(d.PodMas("BIG.TXT", dir.Path() + "\\"));
  EXPECT_EQ(d.Index().Layout().Size(), kWideRecord.Size());
  // The hole between the head and the tail is one line of zero bytes, held in pieces.
  const uint64_t hole = tailAt - 14;
  const int64_t pieces = static_cast<int64_t>((hole + kMaxLineLength - 1) / kMaxLineLength);
  ASSERT_EQ(d.LenFile(), 2 + pieces + 3);
  EXPECT_EQ(d.ReadStr(1), "first");
  EXPECT_EQ(d.ReadStr(2), "second");
  EXPECT_EQ(d.ReadStr(3), std::string(kMaxLineLength, '\0'));
  EXPECT_EQ(d.ReadStr(2 + pieces).size(), hole - (pieces - 1) * kMaxLineLength);
  EXPECT_EQ(d.ReadStr(2 + pieces + 1), "third");
  EXPECT_EQ(d.ReadStr(2 + pieces + 2), longLine);
  EXPECT_EQ(d.ReadStr(2 + pieces + 3), "last");
  EXPECT_EQ(d.Longest(), kMaxLineLength);
  std::string index = IndexBytes(d);
  ASSERT_EQ(index.size(), static_cast<size_t>(d.LenFile()) * kWideRecord.Size());
  EXPECT_EQ(index.substr(index.size() - 20), "    100005010      4");
}

// A document named like an index keeps its bytes; the index is a new file of the temp folder
// that nothing else may open and that is gone at close; the folder holds nothing else new.
TEST(LineIndex, DocumentNamedLikeItsIndexSurvives) {
  qxtest::TempDir work;
  std::string oldWork = rt::SetWorkDir(work.Path() + "\\");
  const std::string bytes = "keep\r\nme\r\n";
  ASSERT_TRUE(qxtest::WriteFile(work / "X.TMP", bytes));
  // A temp folder of this test's own: other tests running beside it make and drop files in the
  // shared one, which would change its listing.
  qxtest::TempDir temp;
  wchar_t oldTmp[MAX_PATH + 1] = L"";
  const bool hadTmp = GetEnvironmentVariableW(L"TMP", oldTmp, MAX_PATH + 1) > 0;
  ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", rt::ToWide(temp.Path() + "\\").c_str()));
  struct RestoreTmp {
    bool had;
    const wchar_t* value;
    ~RestoreTmp() { SetEnvironmentVariableW(L"TMP", had ? value : nullptr); }
  } restoreTmp{hadTmp, oldTmp};
  wchar_t tempDir[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, tempDir);
  ASSERT_EQ(rt::FromWide(tempDir), temp.Path() + "\\");
  auto listing = [&] {
    std::set<std::string> names;
    for (const rt::FileEntry& e : rt::Directory(rt::FromWide(tempDir) + "*")) names.insert(e.name);
    return names;
  };
  const std::set<std::string> before = listing();
  {
    DocumentLines d;
    ASSERT_TRUE(d.PodMas("X.TMP", ""));
    EXPECT_EQ(d.FullName(), work / "X.TMP");
    EXPECT_EQ(AllLines(d), (std::vector<std::string>{"keep", "me"}));
    const std::wstring index = d.Index().Path();
    EXPECT_EQ(index.rfind(tempDir, 0), 0u);
    EXPECT_EQ(GetFileAttributesW(index.c_str()) != INVALID_FILE_ATTRIBUTES, true);
    HANDLE other = CreateFileW(index.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);
    if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
    d.CloseFile();
    EXPECT_EQ(GetFileAttributesW(index.c_str()), INVALID_FILE_ATTRIBUTES);
  }
  EXPECT_EQ(qxtest::ReadFile(work / "X.TMP"), bytes);
  EXPECT_EQ(listing(), before);
  rt::SetWorkDir(oldWork);
}

TEST(LineIndex, SameNameInTwoFoldersReadsItsOwnLines) {
  qxtest::TempDir a, b;
  ASSERT_TRUE(qxtest::WriteFile(a / "X.TXT", "from A\r\nline 2 of A\r\n"));
  ASSERT_TRUE(qxtest::WriteFile(b / "X.TXT", "from B\nB2\nB3\n"));
  DocumentLines first, second;
  ASSERT_TRUE(first.PodMas("X.TXT", a.Path() + "\\"));
  ASSERT_TRUE(second.PodMas("X.TXT", b.Path() + "\\"));
  EXPECT_NE(first.Index().Path(), second.Index().Path());
  EXPECT_EQ(AllLines(first), (std::vector<std::string>{"from A", "line 2 of A"}));
  EXPECT_EQ(AllLines(second), (std::vector<std::string>{"from B", "B2", "B3"}));
  // Indexing again (as after a re-layout) leaves the other viewer alone.
  ASSERT_TRUE(first.PodMas("X.TXT", a.Path() + "\\"));
  EXPECT_EQ(AllLines(second), (std::vector<std::string>{"from B", "B2", "B3"}));
}

// A screen of rows near the end costs one document read per row and a read or two of the index.
TEST(LineIndex, ScreenOfRowsReadsTheIndexOnce) {
  std::string bytes;
  for (int i = 1; i <= 3000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  Opened o(bytes);
  ASSERT_TRUE(o.ok);
  ASSERT_EQ(o.doc.LenFile(), 3000);
  const uint64_t indexBefore = o.doc.Index().IndexReads();
  const uint64_t docBefore = o.doc.DocumentReads();
  for (int64_t l = 2951; l <= 3000; ++l) EXPECT_EQ(o.doc.ReadStr(l), "line " + std::to_string(l));
  EXPECT_LE(o.doc.Index().IndexReads() - indexBefore, 2u);
  EXPECT_EQ(o.doc.DocumentReads() - docBefore, 50u);
  // The same screen again: no index read at all.
  const uint64_t again = o.doc.Index().IndexReads();
  for (int64_t l = 2951; l <= 3000; ++l) o.doc.ReadStr(l);
  EXPECT_EQ(o.doc.Index().IndexReads(), again);
}

}  // namespace

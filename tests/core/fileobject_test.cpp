// FileObject on real files: lines, buffers, the error state and injected faults.
#include "quarnex/fileobject.h"

#include <windows.h>

#include <string>
#include <vector>

#include "qx_test.h"
#include "rt/seams.h"

namespace {


// Each case is written to the same file and counted by a fresh object. LineCount reads to the end
// and stays there: afterwards Position equals the byte count and Eof is true. A final break adds
// no line, so "a\r\nb" and "a\r\nb\r\n" both count 2. An empty line between breaks counts, so
// "a\r\n\r\n" is 2, and a lone "\r\n" is 1.
TEST(FileObject, LineCountOfFiles) {
  qxtest::TempDir dir;
  std::string many;
  // 1500 CRLF-ended lines, so the expected count is exactly the loop bound.
  for (int i = 0; i < 1500; ++i) many += "строка " + std::to_string(i) + "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    int64_t lines;
  } cases[] = {
      {"empty", "", 0},
      {"no final break", "a\r\nb", 2},
      {"final break", "a\r\nb\r\n", 2},
      {"empty second line", "a\r\n\r\n", 2},
      {"LF only", "a\nb\nc", 3},
      {"only a line end", "\r\n", 1},
      {"long line", std::string(100000, 'x') + "\r\n", 1},
      {"many lines", many, 1500},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(qxtest::WriteFile(dir / "f.txt", c.bytes));
    FileObject f(dir / "f.txt");
    ASSERT_NE(f.Open(), rt::F_ERROR);
    EXPECT_EQ(f.LineCount(), c.lines) << c.what;
    EXPECT_FALSE(f.Error()) << c.what;
    EXPECT_EQ(f.Position(), int64_t(c.bytes.size())) << c.what;
    EXPECT_TRUE(f.Eof()) << c.what;
    f.Close();
  }
}

// Each object below has no readable handle, and LineCount answers 0 for each. Only the write-only
// and closed cases also check the error state.
TEST(FileObject, LineCountStopsWhenNothingCanBeRead) {
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "f.txt", "a\r\nb\r\n"));
  FileObject never(dir / "f.txt");
  EXPECT_EQ(never.LineCount(), 0);

  FileObject writeOnly(dir / "f.txt");
  ASSERT_NE(writeOnly.Open(rt::FO_WRITE), rt::F_ERROR);
  EXPECT_EQ(writeOnly.LineCount(), 0);
  EXPECT_TRUE(writeOnly.Error());
  writeOnly.Close();

  FileObject closed(dir / "f.txt");
  rt::FHandle h = closed.Open();
  closed.Close();
  EXPECT_EQ(closed.FileHandle(), h) << "the handle keeps its value after Close";
  // Counting on a closed object fails on the stale handle and reports the system's invalid-handle
  // code.
  EXPECT_EQ(closed.LineCount(), 0);
  EXPECT_EQ(closed.ErrorCode(), unsigned(ERROR_INVALID_HANDLE));

  std::string path = dir / "big.txt";
  std::string content;
  // 30000 lines of 6 bytes make 180000 bytes, so reads at offset 65536 or beyond fail partway
  // through. The count must be partial, above 0 and below 30000, and the read-fault code must be
  // kept.
  for (int i = 0; i < 30000; ++i) content += "line\r\n";
  ASSERT_TRUE(qxtest::WriteFile(path, content));
  // The seam stays installed while the guard returned by Install lives, here until the end of the
  // test.
  auto fault = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall& c) -> unsigned long {
    return c.op == rt::seams::FileOp::Read && c.offset >= 65536 ? ERROR_READ_FAULT : 0;
  });
  FileObject failing(path);
  ASSERT_NE(failing.Open(), rt::F_ERROR);
  int64_t n = failing.LineCount();
  EXPECT_GT(n, 0);
  EXPECT_LT(n, 30000);
  EXPECT_EQ(failing.ErrorCode(), unsigned(ERROR_READ_FAULT));
  failing.Close();
}

// Gets strips both CRLF and LF endings and keeps the empty line. It returns a 70000-character line
// whole and returns the last line even though it has no break.
TEST(FileObject, ReadsLinesOfEveryEnding) {
  qxtest::TempDir dir;
  std::string longLine(70000, 'ж');
  ASSERT_TRUE(qxtest::WriteFile(dir / "f.txt", "one\r\ntwo\nthree\r\n\r\n" + longLine + "\r\nend"));
  FileObject f(dir / "f.txt");
  ASSERT_NE(f.Open(), rt::F_ERROR);
  std::vector<std::string> lines;
  while (!f.Eof()) lines.push_back(f.Gets());
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", longLine, "end"}));
  EXPECT_FALSE(f.Error());
  EXPECT_EQ(f.GoTop(), 0);
  // A count limits the characters returned. The second call gives the rest of the line, "e", so a
  // limited read leaves the remainder for the next call.
  EXPECT_EQ(f.Gets(2), "on");
  EXPECT_EQ(f.Gets(2), "e");
  f.Close();
}

TEST(FileObject, WritesLinesAndTexts) {
  qxtest::TempDir dir;
  FileObject f(dir / "w.txt");
  ASSERT_NE(f.Create(), rt::F_ERROR);
  // WriteStr puts a CRLF before the text, so "X" gives 2 + 1 = 3 bytes.
  EXPECT_EQ(f.WriteStr("X"), 3u);
  f.Close();
  EXPECT_EQ(qxtest::ReadFile(dir / "w.txt"), "\r\nX");

  // answer is the call's return value and bytes is the whole file after Close. With a count,
  // WriteLine returns the count plus the two break bytes: 2 + 2 = 4. A count above the text's
  // length writes only the text, so "ab" with 9 gives 2.
  struct Case {
    const char* what;
    std::function<size_t(FileObject&)> call;
    size_t answer;
    std::string bytes;
  } cases[] = {
      {"Puts", [](FileObject& o) { return o.Puts("abc"); }, 5, "abc\r\n"},
      {"WriteLine", [](FileObject& o) { return o.WriteLine("abc"); }, 5, "abc\r\n"},
      {"WriteLine with a count", [](FileObject& o) { return o.WriteLine("abcdef", 2); }, 4,
       "ab\r\n"},
      {"Write", [](FileObject& o) { return o.Write("Привет"); }, 6, "Привет"},
      {"Write with a count", [](FileObject& o) { return o.Write("abcdef", 4); }, 4, "abcd"},
      {"Write with too large a count", [](FileObject& o) { return o.Write("ab", 9); }, 2, "ab"},
      {"WriteText", [](FileObject& o) { return o.WriteText("abc", 1); }, 1, "a"},
      {"WriteStr", [](FileObject& o) { return o.WriteStr("x"); }, 3, "\r\nx"},
  };
  for (const auto& c : cases) {
    FileObject o(dir / "c.txt");
    ASSERT_NE(o.Create(), rt::F_ERROR);
    EXPECT_EQ(c.call(o), c.answer) << c.what;
    EXPECT_FALSE(o.Error()) << c.what;
    EXPECT_EQ(o.Close(), 0u);
    EXPECT_EQ(qxtest::ReadFile(dir / "c.txt"), c.bytes) << c.what;
  }
}

// Read fills at most buf.size() bytes and never grows the buffer. Read(buf, 2) overwrites only the
// first two bytes, which gives "4523". Read(buf, 100) is clipped to the 4 bytes of the buffer, and
// exactly 4 remain.
TEST(FileObject, BufferReadsAndPositions) {
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "r.bin", "0123456789"));
  FileObject f(dir / "r.bin");
  ASSERT_NE(f.Open(rt::FO_READ), rt::F_ERROR);
  std::string buf(4, ' ');
  EXPECT_EQ(f.Read(buf), 4u);
  EXPECT_EQ(buf, "0123");
  EXPECT_EQ(f.Read(buf, 2), 2u);
  EXPECT_EQ(buf, "4523");
  EXPECT_EQ(f.Read(buf, 100), 4u) << "never past the buffer";
  EXPECT_EQ(buf, "6789");
  EXPECT_EQ(f.ReadText(buf), 0u) << "no count, nothing read";
  EXPECT_EQ(f.Position(), 10);
  EXPECT_EQ(f.Read(buf), 0u);
  EXPECT_FALSE(f.Error()) << "the end of the file is not an error";
  // Seek is absolute by default and returns the new position. ReadStr(2) then moves from 3 to 5,
  // so a relative -1 lands on 4.
  EXPECT_EQ(f.Seek(3), 3);
  EXPECT_EQ(f.ReadStr(2), "34");
  EXPECT_EQ(f.Seek(-1, rt::FS_RELATIVE), 4);
  EXPECT_EQ(f.ReadText(buf, 3), 3u);
  EXPECT_EQ(buf.substr(0, 3), "456");
  EXPECT_EQ(f.GoBottom(), 10);
  // Rewind returns the object itself, so Tell can be chained.
  EXPECT_EQ(f.Rewind().Tell(), 0);
  // A negative absolute seek fails: it returns -1, sets Error, and UpdateErr returns the same
  // stored code as ErrorCode.
  EXPECT_EQ(f.Seek(-1), -1);
  EXPECT_TRUE(f.Error());
  EXPECT_EQ(f.ErrorCode(), 131u);
  EXPECT_EQ(f.UpdateErr(), 131u);
  EXPECT_EQ(f.Commit(), unsigned(ERROR_ACCESS_DENIED)) << "nothing to flush on a read handle";
  // A successful Close returns 0 and also clears the error left by the failed seek.
  EXPECT_EQ(f.Close(), 0u);
  EXPECT_FALSE(f.Error());
}

TEST(FileObject, ErrorStateAndTexts) {
  qxtest::TempDir dir;
  // A fresh object reports no error. Opening a missing file returns F_ERROR, stores it as the
  // handle, and keeps a code whose text is rt::DosErrString of that code.
  FileObject missing(dir / "missing.txt");
  EXPECT_FALSE(missing.Error());
  EXPECT_EQ(missing.ErrorCode(), 0u);
  EXPECT_FALSE(missing.Exists());
  EXPECT_EQ(missing.Open(), rt::F_ERROR);
  EXPECT_EQ(missing.FileHandle(), rt::F_ERROR);
  EXPECT_TRUE(missing.Error());
  EXPECT_EQ(missing.ErrorCode(), 2u);
  EXPECT_EQ(missing.ErrString(), rt::DosErrString(2));
  EXPECT_FALSE(missing.ErrString().empty());
  // FileSpec returns the object's own rt::FileSpec base, not a copy.
  EXPECT_EQ(&missing.FileSpec(), static_cast<rt::FileSpec*>(&missing));
  EXPECT_EQ(missing.FullPath(), dir / "missing.txt");

  // Create makes the missing file and clears the earlier open error.
  EXPECT_NE(missing.Create(), rt::F_ERROR);
  EXPECT_FALSE(missing.Error());
  EXPECT_TRUE(missing.Exists());
  missing.Close();

  // The run time's own codes and their texts.
  struct Case {
    unsigned long code;
    const char* text;
  } cases[] = {{256, "Disk Full"}, {257, "EOF was already reached when a read was tried"}};
  for (const auto& c : cases) {
    // The seam fails every operation with the given code. ErrorCode keeps it and ErrString gives
    // the run time's own text for it.
    auto fault = rt::seams::FileFaultSeam().Install([&](const rt::seams::FileOpCall&) { return c.code; });
    FileObject o(dir / "x.txt");
    o.Open();
    EXPECT_EQ(o.ErrorCode(), c.code);
    EXPECT_EQ(o.ErrString(), c.text);
  }
}

// Writes go to the end of the file. While the seam fails every write with the system's disk-full
// code, Puts and WriteStr return 0 and the code is kept as 256.
TEST(FileObject, FullDiskKeepsTheFileAsItWas) {
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "d.txt", "kept\r\n"));
  FileObject f(dir / "d.txt");
  ASSERT_NE(f.Open(rt::FO_READWRITE), rt::F_ERROR);
  f.GoBottom();
  {
    auto fault = rt::seams::FileFaultSeam().Install([](const rt::seams::FileOpCall& c) -> unsigned long {
      return c.op == rt::seams::FileOp::Write ? ERROR_DISK_FULL : 0;
    });
    // The system's full disk is the run time's "Disk Full", code and text.
    EXPECT_EQ(f.Puts("lost"), 0u);
    EXPECT_TRUE(f.Error());
    EXPECT_EQ(f.ErrorCode(), 256u);
    EXPECT_EQ(f.ErrString(), "Disk Full");
    EXPECT_EQ(f.WriteStr("lost"), 0u);
    EXPECT_EQ(f.ErrorCode(), 256u);
    EXPECT_EQ(f.ErrString(), "Disk Full");
  }
  // Once the braces remove the seam, writing works again and clears the error. The file holds only
  // "kept" and "next", so the failed writes left no bytes.
  EXPECT_EQ(f.Puts("next"), 6u);
  EXPECT_FALSE(f.Error());
  f.Close();
  EXPECT_EQ(qxtest::ReadFile(dir / "d.txt"), "kept\r\nnext\r\n");
}

}  // namespace

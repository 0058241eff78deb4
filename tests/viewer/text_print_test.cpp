// Raw text printing: the ESC/P byte stream for each mode and band setting, the marked block,
// a break, and the port: LPT1: of the test prefix receives exactly those bytes; a name that is
// not a printer port is refused.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qx_test.h"
#include "relayout_support.h"
#include "gui/printer.h"
#include "rt/codepage.h"
#include "viewer/relayout/port_print.h"
#include "viewer/relayout/text_print.h"

namespace {

using qx::viewer::ModeBytes;
using qx::viewer::PrintText;
using qx::viewer::TextPrintEnd;
using qx::viewer::TextPrintJob;

// Builds a job that covers lines first to last, both included, in the given mode; an unknown or
// empty mode name gives no mode bytes, and every other field keeps the value a default-constructed
// TextPrintJob has.
TextPrintJob Job(std::string mode, int64_t first, int64_t last) {
  TextPrintJob j;
  j.mode = ModeBytes(mode);
  j.first = first;
  j.last = last;
  return j;
}

// Runs PrintText from in-memory lines into a memory sink with an empty break check ({}), requires
// the run to end as Done, and returns every byte the sink received.
std::string Print(const std::vector<std::string>& doc, const TextPrintJob& job) {
  qxtest::MemoryLines in(doc);
  qxtest::MemorySink out;
  EXPECT_EQ(PrintText(in, out, job, {}), TextPrintEnd::Done);
  return out.Bytes();
}

// A name must match exactly: "Элитный" begins with "Элит" but still gives no bytes, so a prefix is
// not enough.
TEST(TextPrint, ModeBytes) {
  EXPECT_EQ(ModeBytes("Авто"), std::string("\x1b\x50\x12"));
  EXPECT_EQ(ModeBytes("Сжатый"), std::string("\x1b\x50\x0f"));
  EXPECT_EQ(ModeBytes("Элит"), std::string("\x12\x1b\x4d"));
  EXPECT_EQ(ModeBytes("Сжатый элит"), std::string("\x1b\x4d\x0f"));
  EXPECT_EQ(ModeBytes(""), "");
  EXPECT_EQ(ModeBytes("Элитный"), "");
}

// In these rows CR LF comes before each line, never after it, so the output ends on the last
// line's text, and the mode bytes come before the first CR LF.
TEST(TextPrint, StreamsByteForByte) {
  const std::string b130 = std::string(80, 'a') + std::string(50, 'b');
  struct Row {
    const char* name;
    std::vector<std::string> doc;
    TextPrintJob job;
    std::string want;
  };
  // Copies the job and sets its band fields; a non-empty bandList is used instead of the width and
  // count, as the row "the list wins over the width" shows.
  auto banded = [](TextPrintJob j, int64_t w, int64_t n, std::string list) {
    j.bandWidth = w;
    j.bandCount = n;
    j.bandList = std::move(list);
    return j;
  };
  auto oem = [](TextPrintJob j) {
    j.oem = true;
    return j;
  };
  // Each band is a full pass over the block, ended by FF LF. For width 80 x 2 on a 130-character
  // line, band 1 holds columns 1-80, and band 2 holds the last 50 characters padded with 30 blanks
  // to 80. A list entry is a band width, and each band after the first starts on the column where
  // the one before ended: with "4,3", "abcd" and then "def". With "1498,5" on a 1501-character
  // line, band 2 would start at column 1498, but it stops at column 1500, so it is "..X".
  std::vector<Row> rows = {
      {"elite, two lines, nothing after", {"A", "B"}, Job("Элит", 1, 2),
       "\x12\x1b\x4d\r\nA\r\nB"},
      {"auto", {"A"}, Job("Авто", 1, 1), "\x1b\x50\x12\r\nA"},
      {"condensed", {"A"}, Job("Сжатый", 1, 1), "\x1b\x50\x0f\r\nA"},
      {"condensed elite", {"A"}, Job("Сжатый элит", 1, 1), "\x1b\x4d\x0f\r\nA"},
      {"no mode: no bytes", {"A"}, Job("", 1, 1), "\r\nA"},
      {"1251 text goes out in 866", {"ИТОГО ё"}, Job("", 1, 1),
       "\r\n\x88\x92\x8e\x83\x8e \xf1"},
      {"an OEM document goes out as it is", {"\x88\x92\x8e\x83\x8e"}, oem(Job("", 1, 1)),
       "\r\n\x88\x92\x8e\x83\x8e"},
      {"a form feed: a blank, then a page break after the line", {"\fX", "Y"}, Job("", 1, 2),
       "\r\n X\f\n\r\nY"},
      {"the marked block only", {"1", "2", "3", "4"}, Job("", 2, 3), "\r\n2\r\n3"},
      {"width x count: 80 x 2 of a 130-character line", {b130}, banded(Job("", 1, 1), 80, 2, ""),
       "\r\n" + std::string(80, 'a') + "\f\n\r\n" + std::string(50, 'b') + std::string(30, ' ') +
           "\f\n"},
      {"the list wins over the width", {"abcdefghij"}, banded(Job("", 1, 1), 80, 2, "4,3"),
       "\r\nabcd\f\n\r\ndef\f\n"},
      {"list 40,80: columns 1-40, then 80 from column 40",
       {std::string(39, 'x') + "YZ" + std::string(200, 'w')}, banded(Job("", 1, 1), 0, 0, "40,80"),
       "\r\n" + std::string(39, 'x') + "Y\f\n\r\nYZ" + std::string(78, 'w') + "\f\n"},
      {"bands of the marked block", {"ab", "cd", "ef"}, banded(Job("", 2, 3), 1, 2, ""),
       "\r\nc\r\ne\f\n\r\nd\r\nf\f\n"},
      {"a list of blanks is a list: one band of no columns", {"ab", "cd"},
       banded(Job("", 1, 2), 80, 2, "   "), "\r\n\r\n\f\n"},
      {"bands stop at column 1500", {std::string(1499, '.') + "XY"},
       banded(Job("", 1, 1), 0, 0, "1498,5"),
       "\r\n" + std::string(1498, '.') + "\f\n\r\n..X\f\n"},
  };
  // The row's name is streamed on failure, so a failing row can be found in the table.
  for (const Row& r : rows) EXPECT_EQ(Print(r.doc, r.job), r.want) << r.name;
}

TEST(TextPrint, BreakStopsTheStream) {
  qxtest::MemoryLines in({"1", "2", "3", "4", "5"});
  {
    qxtest::MemorySink out;
    int asked = 0;
    EXPECT_EQ(PrintText(in, out, Job("Элит", 1, 5), [&] { return ++asked > 2; }),
              TextPrintEnd::Broken);
    EXPECT_EQ(out.Bytes(), "\x12\x1b\x4d\r\n1\r\n2");
  }
  {
    // A break on the very first check still writes the band's closing FF LF and nothing else, not
    // even CR LF.
    TextPrintJob j = Job("", 1, 5);
    j.bandWidth = 1;
    j.bandCount = 3;
    qxtest::MemorySink out;
    EXPECT_EQ(PrintText(in, out, j, [] { return true; }), TextPrintEnd::Broken);
    EXPECT_EQ(out.Bytes(), "\f\n");
  }
}

TEST(TextPrint, ShortWriteAndFailedReadEndTheRun) {
  qxtest::MemoryLines in({"1", "2", "3"});
  qxtest::MemorySink out;
  out.limit = 4;
  EXPECT_EQ(PrintText(in, out, Job("", 1, 3), {}), TextPrintEnd::WriteFailed);
  in.failAt = 2;
  qxtest::MemorySink out2;
  EXPECT_EQ(PrintText(in, out2, Job("", 1, 3), {}), TextPrintEnd::ReadFailed);
}

TEST(TextPrint, PrinterPortNames) {
  struct Row {
    const char* name;
    bool port;
    bool kept;  // beside a stored "LPT1:"
  };
  for (Row r : std::vector<Row>{{"LPT1:", true, false},
                                {"lpt2", true, true},
                                {"LPT2:", true, true},
                                {"PRN", true, true},
                                {"prn", true, true},
                                {"COM1:", true, false},
                                {"\\\\server\\printer", true, true},
                                {"\\\\.\\PHYSICALDRIVE0", false, false},
                                {"\\\\.\\PIPE", false, false},
                                {"\\\\.\\LPT1", false, false},
                                {"\\\\?\\C:", false, false},
                                {"\\\\server\\", false, false},
                                {"\\\\server\\p\\x", false, false},
                                {"X.TXT", false, false},
                                {"LPT1.TXT", false, false},
                                {"C:\\LPT1", false, false},
                                {"LPT0", false, false},
                                {"", false, false}}) {
    EXPECT_EQ(qx::viewer::IsPrinterPort(r.name), r.port) << r.name;
    // Beside a stored "LPT1:", every name accepted as a port gives true except "LPT1:" itself and
    // "COM1:".
    EXPECT_EQ(qx::viewer::KeepsPort(r.name, "LPT1:"), r.kept) << r.name;
  }
  // A share name may be long, up to what CreateFile opens.
  const std::string share = "\\\\print-server-of-accounting\\";
  // The share is padded with 'p' to exactly kPortNameMax characters, which is accepted; one
  // character more is refused.
  const std::string longest = share + std::string(qx::viewer::kPortNameMax - share.size(), 'p');
  EXPECT_TRUE(qx::viewer::IsPrinterPort(longest));
  EXPECT_FALSE(qx::viewer::IsPrinterPort(longest + "p"));
}

std::string Lpt1Out() { return qxtest::FixtureDrive() + "\\printer\\lpt1.out"; }

// The bytes the port must receive come from the in-memory Print of the same document and job, so
// the file behind LPT1: is compared byte for byte with that stream, and the literal then pins the
// stream itself.
TEST(TextPrintPort, Lpt1ReceivesExactlyTheStream) {
  ASSERT_FALSE(qxtest::FixtureDrive().empty());
  // A port is not emptied when it opens (the mapped LPT1: is a file).
  ASSERT_TRUE(qxtest::WriteFile(Lpt1Out(), ""));
  std::vector<std::string> doc = {"Счёт", "\fИТОГО", "конец"};
  TextPrintJob job = Job("Сжатый", 1, 3);
  const std::string want = Print(doc, job);
  qxtest::MemoryLines in(doc);
  EXPECT_EQ(qx::viewer::PrintToPort(in, "LPT1:", job, {}), qx::viewer::PortRunEnd::Done);
  bool ok = false;
  EXPECT_EQ(qxtest::ReadFile(Lpt1Out(), &ok), want);
  EXPECT_TRUE(ok);
  EXPECT_EQ(want, "\x1b\x50\x0f\r\n\x91\xe7\xf1\xe2\r\n \x88\x92\x8e\x83\x8e\f\n\r\n"
                  "\xaa\xae\xad\xa5\xe6");
}

// The file keeps its text, so a name that is not a port is refused before anything is opened.
// "LPT7:" passes the name check but cannot be opened, and its message is the fixed text followed
// by the name.
TEST(TextPrintPort, NotAPortIsRefusedAndAnUnmappedPortFails) {
  qxtest::TempDir dir;
  const std::string file = dir / "X.TXT";
  ASSERT_TRUE(qxtest::WriteFile(file, "keep me"));
  qxtest::MemoryLines in({"A"});
  EXPECT_EQ(qx::viewer::PrintToPort(in, file, Job("Элит", 1, 1), {}),
            qx::viewer::PortRunEnd::NotAPort);
  EXPECT_EQ(qxtest::ReadFile(file), "keep me");
  EXPECT_EQ(qx::viewer::PrintToPort(in, "LPT7:", Job("Элит", 1, 1), {}),
            qx::viewer::PortRunEnd::CannotOpen);
  EXPECT_EQ(qx::viewer::PortRunMessage(qx::viewer::PortRunEnd::CannotOpen, "LPT7:"),
            "Ошибка открытия LPT7:");
  // A device path is refused before anything is opened.
  EXPECT_EQ(qx::viewer::PrintToPort(in, "\\\\.\\PHYSICALDRIVE0", Job("Элит", 1, 1), {}),
            qx::viewer::PortRunEnd::NotAPort);
}

// A port is opened as it is: a name that is no device makes no file, and an existing file
// behind a name is neither emptied nor made anew.
TEST(TextPrintPort, OpeningMakesAndEmptiesNothing) {
  qxtest::TempDir dir;
  gui::PrinterPort port;
  EXPECT_FALSE(port.Open(dir / "NEW.PRN"));
  EXPECT_NE(port.Error(), 0u);
  EXPECT_FALSE(qxtest::Exists(dir / "NEW.PRN"));
  ASSERT_TRUE(qxtest::WriteFile(dir / "OLD.PRN", "keep me"));
  // Opening and closing without writing leaves the existing file's text in place.
  ASSERT_TRUE(port.Open(dir / "OLD.PRN"));
  EXPECT_TRUE(port.Close());
  EXPECT_EQ(qxtest::ReadFile(dir / "OLD.PRN"), "keep me");
}

}  // namespace

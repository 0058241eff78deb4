// The print form's window-free core: sheets of the page file, the page arithmetic, the
// preview's drawing through the canvas recorder and the print job on a recording printer.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui.h"
#include "qx_printer.h"
#include "qx_test.h"
#include "quarnex/fgrafprint.h"
#include "rt/files.h"
#include "viewer/form/page_layout.h"
#include "viewer/form/page_paint.h"
#include "viewer/form/sheet_print.h"
#include "viewer/form/page_sheets.h"

using namespace qx::viewer;

namespace {

// A page file of n lines "Строка k" (k from 1), each ended by CR LF, as the viewer writes it.
std::string Lines(int n, const std::string& stem = "Строка ") {
  std::string s;
  // Each line carries its CR LF, so n of zero or below gives an empty file.
  for (int k = 1; k <= n; ++k) s += stem + std::to_string(k) + "\r\n";
  return s;
}

// The byte offset of line k (from 1) of a Lines() file.
int64_t OffsetOf(int k, const std::string& stem = "Строка ") {
  // Counts the bytes of the k−1 lines before line k, so OffsetOf(1) is 0 and, with 66-line sheets,
  // OffsetOf(67) and OffsetOf(133) are where the second and third sheets start.
  return static_cast<int64_t>(Lines(k - 1, stem).size());
}

// Writes the bytes to a temporary file and keeps it open; the cursor made by Cursor() works on the
// handle, top and rows fields themselves, so the tests read f.top and f.rows after each call to
// see what the cursor did.
struct PageFile {
  qxtest::TempDir dir;
  rt::FHandle h = rt::F_ERROR;
  // The byte offset of the current sheet's first line; the cursor writes it as it moves.
  int64_t top = 0;
  // The sheet length in lines; a value of zero or below is replaced by 66 in this field.
  int32_t rows = 66;
  explicit PageFile(const std::string& bytes) {
    EXPECT_TRUE(qxtest::WriteFile(dir / "page.doc", bytes));
    h = rt::FOpen(dir / "page.doc");
    EXPECT_NE(h, rt::F_ERROR);
  }
  // The handle is closed here, before dir, which is declared earlier, is destroyed.
  ~PageFile() { rt::FClose(h); }
  SheetCursor Cursor() { return SheetCursor(h, top, rows); }
};

}  // namespace

TEST(Sheets, NavigationOverAFileOf140Lines) {
  PageFile f(Lines(140));
  SheetCursor c = f.Cursor();
  EXPECT_EQ(c.LstEnd(), 3);
  EXPECT_EQ(f.top, OffsetOf(133)) << "the last sheet becomes the current one";
  EXPECT_EQ(c.LstCurrent(), 3);
  c.LstNext();
  EXPECT_EQ(f.top, OffsetOf(133)) << "the last sheet stays";
  c.LstPrevious();
  EXPECT_EQ(f.top, OffsetOf(67));
  EXPECT_EQ(c.LstCurrent(), 2);
  c.LstPrevious();
  EXPECT_EQ(f.top, 0);
  // Stepping back from the first sheet, like stepping on from the last, leaves top where it is.
  c.LstPrevious();
  EXPECT_EQ(f.top, 0);
  c.LstNext();
  EXPECT_EQ(f.top, OffsetOf(67));
  c.LstNext();
  EXPECT_EQ(f.top, OffsetOf(133));
  c.LstFist();
  EXPECT_EQ(f.top, 0);
  EXPECT_EQ(c.LstCurrent(), 1);
}

TEST(Sheets, LstGetSelectsBetweenTheFirstAndTheLast) {
  struct Case {
    int lines;
    int32_t n;
    int64_t offset;
  };
  for (const Case& t : std::vector<Case>{{140, 1, 0},
                                         {140, 0, 0},
                                         {140, -5, 0},
                                         {140, 2, OffsetOf(67)},
                                         {140, 3, OffsetOf(133)},
                                         {140, 99, OffsetOf(133)},
                                         {40, 2, 0},
                                         {132, 3, OffsetOf(67)},
                                         {0, 4, 0}}) {
    PageFile f(Lines(t.lines));
    // A value that matches no sheet start, so the test sees that LstGet writes top in every case.
    f.top = 12345;
    SheetCursor c = f.Cursor();
    EXPECT_EQ(c.LstGet(t.n), t.offset) << t.lines << " lines, sheet " << t.n;
    EXPECT_EQ(f.top, t.offset) << t.lines << " lines, sheet " << t.n;
  }
}

TEST(Sheets, WholeSheetsAndTheEmptyFile) {
  PageFile whole(Lines(132));
  SheetCursor c = whole.Cursor();
  // 132 lines are two sheets of exactly 66, and the count does not add an empty third sheet.
  EXPECT_EQ(c.LstEnd(), 2) << "no empty sheet after whole sheets";
  c.LstNext();
  EXPECT_EQ(whole.top, OffsetOf(67));

  PageFile empty("");
  SheetCursor e = empty.Cursor();
  EXPECT_EQ(e.LstEnd(), 1);
  EXPECT_EQ(empty.top, 0);
  EXPECT_EQ(e.LstCurrent(), 1);
  e.LstNext();
  e.LstPrevious();
  EXPECT_EQ(empty.top, 0);
}

TEST(Sheets, ASheetLengthOfZeroOrBelowIsTakenAs66) {
  for (int32_t bad : {0, -5}) {
    PageFile f(Lines(140));
    f.rows = bad;
    SheetCursor c = f.Cursor();
    EXPECT_EQ(c.LstEnd(), 3) << bad;
    EXPECT_EQ(f.rows, 66) << bad;
    // The bad length is put back, so the next step must apply the 66-line replacement again rather
    // than rely on the earlier call.
    f.rows = bad;
    c.LstPrevious();
    EXPECT_EQ(f.top, OffsetOf(67)) << bad;
  }
}

TEST(Sheets, LongLinesAndOtherSheetLengths) {
  // A line far longer than any buffer counts as one line everywhere.
  std::string longLine(200000, 'x');
  std::string file = Lines(3) + longLine + "\r\n" + Lines(5, "z");
  PageFile f(file);
  f.rows = 2;
  SheetCursor c = f.Cursor();
  EXPECT_EQ(c.LstEnd(), 5);
  EXPECT_EQ(c.LstGet(3), OffsetOf(4) + static_cast<int64_t>(longLine.size()) + 2);
  c.LstPrevious();
  EXPECT_EQ(f.top, OffsetOf(3)) << "the sheet that holds the long line";
  std::string line;
  rt::FSeek(f.h, f.top);
  // ReadSheetLine returns a line without its CR LF.
  ASSERT_TRUE(ReadSheetLine(f.h, line));
  EXPECT_EQ(line, "Строка 3");
  ASSERT_TRUE(ReadSheetLine(f.h, line));
  EXPECT_EQ(line.size(), longLine.size());
  c.LstPrevious();
  EXPECT_EQ(f.top, OffsetOf(1));
  // The sheet length changes between two steps: nothing is cached.
  f.rows = 4;
  EXPECT_EQ(c.LstEnd(), 3);
}

TEST(Sheets, ANonOpenHandleMovesNothing) {
  rt::FHandle h = rt::F_ERROR;
  int64_t top = 77;
  int32_t rows = 10;
  // With a handle that is not open, every count and offset comes back as 0 and top keeps its
  // value.
  SheetCursor c(h, top, rows);
  c.LstNext();
  c.LstPrevious();
  EXPECT_EQ(c.LstEnd(), 0);
  EXPECT_EQ(c.LstGet(2), 0);
  EXPECT_EQ(top, 77);
}

TEST(PageLayout, PreviewAndPrintArithmetic) {
  struct Case {
    PreviewInput in;
    PreviewGeometry want;
  };
  // Only the page size is set; the other inputs keep their defaults, which give 66 rows.
  PreviewInput a4;
  a4.horzSizeMm = 203;
  a4.vertSizeMm = 288;
  PreviewInput byFont = a4;
  byFont.rowDoc = 0;
  byFont.pointSize = 10;
  PreviewInput noPoints = byFont;
  noPoints.pointSize = 0;
  PreviewInput flat = a4;  // margins that eat the page
  flat.vertSizeMm = 10;
  flat.rowDoc = 0;
  // The writing area is 1089 − 2·38 = 1013 high; 1013/15 gives 66 rows, 1013/13 gives 77, and
  // 1013/11 gives 92. A 10 mm page leaves no room, so the flat case has 0 rows.
  for (const Case& t : std::vector<Case>{
           {a4, {767, 1089, 38, 38, 38, 38, 11, 15, 66}},
           {byFont, {767, 1089, 38, 38, 38, 38, 13, 13, 77}},
           {noPoints, {767, 1089, 38, 38, 38, 38, 11, 11, 92}},
           {flat, {767, 38, 38, 38, 38, 38, 11, 11, 0}}}) {
    PreviewGeometry g = PreviewLayout(t.in);
    EXPECT_EQ(g.pageWidth, t.want.pageWidth);
    EXPECT_EQ(g.pageHeight, t.want.pageHeight);
    EXPECT_EQ(g.leftMargin, t.want.leftMargin);
    EXPECT_EQ(g.bottomMargin, t.want.bottomMargin);
    EXPECT_EQ(g.lineHeight, t.want.lineHeight);
    EXPECT_EQ(g.lineStep, t.want.lineStep) << t.in.rowDoc << " rows, " << t.in.pointSize;
    EXPECT_EQ(g.pageRows, t.want.pageRows) << t.in.rowDoc << " rows, " << t.in.pointSize;
  }
  // The printout: 127 dpi (5 units a millimetre), canvas 880, margins 10 mm, 60 rows.
  PrintGeometry p = PrintLayout(127, 127, 880, 10, 10, 10, 60);
  EXPECT_EQ(p.left, 50);
  EXPECT_EQ(p.top, 50);
  EXPECT_EQ(p.step, 13);
  EXPECT_EQ(p.top + 60 * p.step, 830) << "the last line at the bottom of the writing area";
  // At 300 dpi, 10 mm is 300·10/25.4 = 118.1 units, which is cut to 118.
  EXPECT_EQ(PrintLayout(300, 300, 3400, 10, 10, 10, 60).top, 118);
  // A row count of 0 is laid out as 66 rows, the same default as the sheet navigation.
  EXPECT_EQ(PrintLayout(300, 300, 3400, 10, 10, 10, 0).step,
            PrintLayout(300, 300, 3400, 10, 10, 10, 66).step);
  // The width is scaled by the percentage and rounded down: 8·80/100 = 6.4 gives 6.
  EXPECT_EQ(CompressedWidth(50, 80), 40);
  EXPECT_EQ(CompressedWidth(8, 80), 6);
  EXPECT_EQ(CompressedWidth(8, 0), 0);
}

// --- The preview's drawing ---

namespace {

// Builds the A4 preview geometry: a 767×1089 page with 38-unit margins and a 15-unit line step,
// over a 140-line page file; every draw call is kept by the recording canvas.
struct PreviewFixture {
  PageFile file{Lines(140)};
  PreviewGeometry g;
  gui::Font font{8, "Courier New"};
  gui::RecordingCanvas canvas;
  PreviewFixture() {
    PreviewInput in;
    in.horzSizeMm = 203;
    in.vertSizeMm = 288;
    g = PreviewLayout(in);
  }
  std::vector<gui::Drawn> Texts() const { return canvas.Of(gui::Drawn::Text); }
};

}  // namespace

TEST(PreviewPaint, StateThreeDrawsTheSheetsLinesOnThePage) {
  PreviewFixture f;
  PreviewPaint r = PaintPreview(f.canvas, f.g, f.font, 3, f.file.h, OffsetOf(67));
  EXPECT_TRUE(r.drawn);
  EXPECT_FALSE(r.atEnd);
  auto fills = f.canvas.Of(gui::Drawn::Fill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].rect.left, 40);
  EXPECT_EQ(fills[0].rect.top, 40);
  EXPECT_EQ(fills[0].rect.right, 40 + 767);
  EXPECT_EQ(fills[0].rect.bottom, 40 + 1089);
  EXPECT_EQ(fills[0].brush, gui::Color(gui::ColorWhite));
  auto texts = f.Texts();
  ASSERT_EQ(texts.size(), 66u);
  for (int k = 0; k < 66; ++k) {
    EXPECT_EQ(texts[k].text, "Строка " + std::to_string(67 + k));
    EXPECT_EQ(texts[k].x, 40 + 38);
    // Each line stands one 15-unit step below the one before it, starting at the top margin.
    EXPECT_EQ(texts[k].y, 40 + 38 + k * 15) << "line " << k + 1;
    EXPECT_EQ(texts[k].mapMode, MM_ANISOTROPIC);
  }
  EXPECT_EQ(texts[0].textColor, gui::Color(gui::ColorBlack));
  EXPECT_EQ(texts[0].bkColor, gui::Color(gui::ColorWhite));
  EXPECT_LT(texts[0].fontWeight, FW_BOLD);
  // The margin frame: four lines round the writing area.
  auto lines = f.canvas.Of(gui::Drawn::Line);
  // The frame's corners lie 38 units inside the page rectangle on each side.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].points[0].x, 78);
  EXPECT_EQ(lines[0].points[0].y, 78);
  EXPECT_EQ(lines[0].points[1].x, 40 + 767 - 38);
  EXPECT_EQ(lines[1].points[1].y, 40 + 1089 - 38);
  EXPECT_EQ(lines[3].points[1].x, 78);
  EXPECT_EQ(lines[3].points[1].y, 78);
}

TEST(PreviewPaint, SmallerStatesDrawBoldCharacterByCharacter) {
  for (int state : {2, 1}) {
    PreviewFixture f;
    PaintPreview(f.canvas, f.g, f.font, state, f.file.h, 0);
    auto texts = f.Texts();
    // In these states each character is its own text call, spaced by one character cell.
    ASSERT_GT(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "С");
    EXPECT_EQ(texts[0].x, 78) << "the first character at the left margin";
    EXPECT_EQ(texts[0].y, 78);
    EXPECT_GE(texts[0].fontWeight, FW_BOLD);
    int step = texts[1].x - texts[0].x;
    EXPECT_GT(step, 0);
    EXPECT_EQ(texts[2].x - texts[1].x, step);
    EXPECT_EQ(texts[1].y, 78);
    // "Строка 1" is 8 characters: the 9th text starts line 2.
    EXPECT_EQ(texts[8].x, 78);
    EXPECT_EQ(texts[8].y, 78 + 15);
    EXPECT_TRUE(f.font.Bold()) << "the page font stays bold";
  }
}

// 140 − 133 + 1 = 8 lines are left for the second page.
TEST(PreviewPaint, StateOneShowsTheNextSheetBesideAndStopsAtTheEnd) {
  PreviewFixture f;
  PreviewPaint r = PaintPreview(f.canvas, f.g, f.font, 1, f.file.h, OffsetOf(67));
  EXPECT_TRUE(r.atEnd);
  auto fills = f.canvas.Of(gui::Drawn::Fill);
  ASSERT_EQ(fills.size(), 2u);
  // The second page lies 160 units to the right of the first page's right edge.
  EXPECT_EQ(fills[1].rect.left, 767 + 160);
  EXPECT_EQ(fills[1].rect.right, 2 * 767 + 160);
  std::vector<std::string> secondPageLines;
  std::string line;
  for (const gui::Drawn& d : f.Texts()) {
    // A text at the second page's left margin starts a new line, so the texts before it are joined
    // into the previous line.
    if (d.x == 767 + 160 + 38) {
      if (!line.empty()) secondPageLines.push_back(line);
      line.clear();
    }
    if (d.x >= 767 + 160) line += d.text;
  }
  if (!line.empty()) secondPageLines.push_back(line);
  ASSERT_EQ(secondPageLines.size(), 8u) << "lines 133 to 140";
  EXPECT_EQ(secondPageLines.front(), "Строка 133");
  EXPECT_EQ(secondPageLines.back(), "Строка 140");
  EXPECT_EQ(f.canvas.Of(gui::Drawn::Line).size(), 8u) << "a frame on each page";

  // The first page already reached the end: the second is paper and frame only.
  PreviewFixture g;
  g.canvas.Clear();
  PaintPreview(g.canvas, g.g, g.font, 1, g.file.h, OffsetOf(133));
  for (const gui::Drawn& d : g.Texts()) EXPECT_LT(d.x, 767 + 160);
  EXPECT_EQ(g.canvas.Of(gui::Drawn::Fill).size(), 2u);
}

TEST(PreviewPaint, AFileThatCannotBePositionedLeavesTheCanvasBlank) {
  PreviewFixture f;
  EXPECT_FALSE(PaintPreview(f.canvas, f.g, f.font, 3, rt::F_ERROR, 0).drawn);
  // A negative offset fails like a handle that is not open, and neither call draws anything.
  EXPECT_FALSE(PaintPreview(f.canvas, f.g, f.font, 3, f.file.h, -5).drawn);
  EXPECT_TRUE(f.canvas.Items().empty());
}

// --- The print job on a recording printer ---

namespace {

// 50 lines in 10-line sheets make 5 sheets; the printer scope records the pages and calls that the
// device sends out.
struct JobFixture {
  qxtest::PrinterScope printers;
  PageFile file{Lines(5 * 10)};
  std::shared_ptr<gui::PrintingDevice> device = std::make_shared<gui::PrintingDevice>();
  FGPrinter::Job job;
  JobFixture() {
    job.page = file.h;
    job.rows = 10;
  }
  // The first text of each printed page.
  std::vector<std::string> Firsts() {
    std::vector<std::string> out;
    for (size_t p = 0; p < printers.Surface().Pages().size(); ++p) {
      auto t = printers.Surface().PageTexts(p);
      // A page with no text gives an empty string, so blank pages still show in the list.
      out.push_back(t.empty() ? "" : t.front());
    }
    return out;
  }
};

}  // namespace

TEST(FGPrinter, RangesPrintOneSheetAPageUnderTheJobsName) {
  struct Case {
    int32_t first, last;
    std::vector<std::string> firsts;
  };
  // The page count is last − first + 1 whatever the file holds: first 0 is clamped to sheet 1 for
  // the offset, and sheets 4 to 6 run past the fifth sheet, so they end on a blank page.
  for (const Case& t : std::vector<Case>{
           {2, 3, {"Строка 11", "Строка 21"}},
           {0, 2, {"Строка 1", "Строка 11", "Строка 21"}},
           {4, 6, {"Строка 31", "Строка 41", ""}}}) {
    JobFixture f;
    f.file.rows = 10;
    // LstGet also moves the file position, which is where the job starts reading.
    f.job.offset = f.file.Cursor().LstGet(t.first);
    f.job.first = t.first;
    f.job.last = t.last;
    // Something else moves the shared position between pages: the job reads on regardless.
    f.job.breakRequested = [&] {
      rt::FSeek(f.file.h, 0);
      return false;
    };
    FGPrinter job("Отчёт за май", f.device);
    ASSERT_TRUE(job.IsValid());
    EXPECT_TRUE(job.Start(f.job));
    EXPECT_EQ(f.Firsts(), t.firsts) << t.first << ".." << t.last;
    EXPECT_EQ(f.printers.Surface().Calls().front(), "StartDoc Отчёт за май");
    EXPECT_EQ(f.printers.Surface().Calls().back(), "EndDoc");
    // The first page holds one sheet of 10 lines.
    EXPECT_EQ(f.printers.Surface().PageTexts(0).size(), 10u);
  }
}

TEST(FGPrinter, LinesStandOnTheStepsBelowTheTopMargin) {
  JobFixture f;
  auto& caps = f.printers.Surface().Recorder();
  caps.SetDeviceCaps(LOGPIXELSX, 127);
  caps.SetDeviceCaps(LOGPIXELSY, 127);
  caps.SetDeviceCaps(VERTRES, 880);
  f.job.rows = 60;
  f.job.currentSheet = true;
  FGPrinter job("Lachoice", f.device);
  ASSERT_TRUE(job.Start(f.job));
  ASSERT_EQ(f.printers.Surface().Pages().size(), 1u) << "the current sheet alone";
  auto texts = f.printers.Surface().Pages()[0];
  ASSERT_EQ(texts.size(), 50u) << "the whole file is shorter than a sheet";
  EXPECT_EQ(texts[0].x, 50);
  // The first line's point is one step, 13, below the 50-unit top margin, and each later line is
  // one step lower.
  EXPECT_EQ(texts[0].y, 63);
  EXPECT_EQ(texts[1].y, 76);
  EXPECT_EQ(texts[0].textAlign & TA_BOTTOM, static_cast<UINT>(TA_BOTTOM))
      << "the line fills the step above its point";
}

TEST(FGPrinter, TheCurrentSheetAndASheetLengthOfZero) {
  JobFixture f;
  f.job.currentSheet = true;
  f.job.offset = OffsetOf(21);
  f.job.last = 5;  // not a range: one page whatever the range says
  FGPrinter job("Lachoice", f.device);
  ASSERT_TRUE(job.Start(f.job));
  EXPECT_EQ(f.Firsts(), (std::vector<std::string>{"Строка 21"}));
  EXPECT_EQ(f.printers.Surface().PageTexts(0).size(), 10u);

  // A sheet length of 0 prints sheets of 66 lines, as the navigation counts them.
  JobFixture g;
  PageFile longer(Lines(140));
  // The fixture's own 50-line file stays open, but the job reads this 140-line file instead.
  g.job.page = longer.h;
  g.job.rows = 0;
  g.job.last = 3;
  FGPrinter zero("Lachoice", g.device);
  ASSERT_TRUE(zero.Start(g.job));
  EXPECT_EQ(g.Firsts(), (std::vector<std::string>{"Строка 1", "Строка 67", "Строка 133"}));
}

TEST(FGPrinter, ABreakEndsTheDocumentAfterThePageBeingPrinted) {
  JobFixture f;
  f.job.last = 5;
  int asked = 0;
  // The break is asked once per page; on the third ask the third page is still finished, and then
  // EndDoc follows.
  f.job.breakRequested = [&] { return ++asked == 3; };
  FGPrinter job("Lachoice", f.device);
  EXPECT_TRUE(job.Start(f.job));
  EXPECT_EQ(f.printers.Surface().Pages().size(), 3u);
  EXPECT_EQ(f.printers.Surface().Calls().back(), "EndDoc");
  EXPECT_EQ(f.Firsts().back(), "Строка 21");
}

TEST(FGPrinter, TheCompressedFontKeepsTheHeight) {
  JobFixture f;
  auto font = std::make_shared<gui::Font>(10, "Courier New");
  font->SetItalic(true);
  FGPrinter same("Lachoice", f.device);
  // At 100 percent the job font stays at its point size; its text metrics give the full height and
  // width for the compressed case below.
  SetUpJobFont(same, font, 100);
  TEXTMETRICW full = same.GetCanvas()->TextMetrics();
  EXPECT_EQ(same.GetFont()->PointSize(), 10) << "the printer font itself";

  FGPrinter narrow("Lachoice", f.device);
  SetUpJobFont(narrow, font, 50);
  // At 50 percent only the average width is halved; the height, italic style and face name are
  // kept from the source font.
  EXPECT_EQ(narrow.GetFont()->Height(), full.tmHeight);
  EXPECT_EQ(narrow.GetFont()->Width(), full.tmAveCharWidth * 50 / 100);
  EXPECT_TRUE(narrow.GetFont()->Italic());
  EXPECT_EQ(narrow.GetFont()->FaceName(), "Courier New");
}

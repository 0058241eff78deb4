// The view's rows as they are drawn: which text goes where, in which colours, the cursor row
// and the ruler, read from a recording canvas.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/recorder.h"
#include "viewer/docview/view_painter.h"

namespace {

using gui::Color;
using gui::Drawn;
using qx::viewer::PaintRows;
using qx::viewer::StandardColors;
using qx::viewer::ViewModel;

// These are the colours the recording canvas must report for each drawn text.
const Color kWhite(gui::ColorWhite), kBlack(gui::ColorBlack), kBlue(gui::ColorBlue),
    kCyan(gui::ColorCyan);

// Lines "line 1" .. "line <count>"; one blank beyond them, as the view reads them.
struct Report {
  explicit Report(int64_t lines, int64_t top = 1) : count(lines), nzap(top) {}
  int64_t count;
  int64_t nzap;
  std::vector<int64_t> read;  // lines asked for, in order
  std::string operator()(int64_t n) {
    int64_t line = nzap + n;
    read.push_back(line);
    return line >= 1 && line <= count ? "line " + std::to_string(line) : " ";
  }
};

// A font height of -13 gives rows of 13 pixels, and the extra 5 pixels do not make another row, so
// exactly `rows` rows are drawn.
ViewModel View(int64_t lines, int rows, int64_t nzap, int64_t row) {
  ViewModel v;
  v.LenFile = lines;
  v.SetRowHeight(-13, rows * 13 + 5);  // a part of a row left over at the bottom
  v.Nzap = nzap;
  v.nRow = row;
  return v;
}

// Each drawn row is its text cut or blank-padded to the width passed to PaintRows.
std::string Padded(const std::string& s, int width) {
  std::string t = s.substr(0, static_cast<size_t>(width));
  t.resize(static_cast<size_t>(width), ' ');
  return t;
}

struct Expect {
  int y;
  std::string text;
  Color fore, back;
};

// Texts are compared in drawing order: rows top to bottom, then the cursor row drawn once more
// over its own row.
void ExpectTexts(const gui::RecordingCanvas& c, const std::vector<Expect>& want) {
  std::vector<Drawn> texts = c.Of(Drawn::Text);
  ASSERT_EQ(texts.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("text " + std::to_string(i));
    EXPECT_EQ(texts[i].x, 0);
    EXPECT_EQ(texts[i].y, want[i].y);
    EXPECT_EQ(texts[i].text, want[i].text);
    EXPECT_EQ(texts[i].textColor, want[i].fore);
    EXPECT_EQ(texts[i].bkColor, want[i].back);
    EXPECT_EQ(texts[i].bkMode, OPAQUE);
    EXPECT_EQ(texts[i].face, "Courier New");
  }
}

TEST(ViewPainter, NormalBlockAndCursorRowsInTheirColours) {
  ViewModel v = View(10, 4, 3, 2);
  v.nBL = 5;
  v.kBL = 9;
  v.CurPos = 3;  // every row from its third character on
  gui::Font font(10, "Courier New");
  gui::RecordingCanvas c;
  Report r(10, 3);
  PaintRows(c, v, font, StandardColors(), 300, "", std::ref(r));
  ExpectTexts(c, {{0, Padded("ne 3", 300), kBlack, kWhite},
                  {13, Padded("ne 4", 300), kBlack, kWhite},
                  {26, Padded("ne 5", 300), kBlack, kCyan},
                  {39, Padded("ne 6", 300), kBlack, kCyan},
                  {13, Padded("ne 4", 300), kWhite, kBlue}});
  // One read per row: the cursor row is not read again.
  EXPECT_EQ(r.read, (std::vector<int64_t>{3, 4, 5, 6}));
  EXPECT_EQ(v.nRow, 2);
}

// Only nBL is set and kBL stays 0, so no row gets the block's cyan background.
TEST(ViewPainter, ABlockStartedButNotEndedIsNotShown) {
  ViewModel v = View(10, 3, 1, 1);
  v.nBL = 2;
  gui::Font font(10, "Courier New");
  gui::RecordingCanvas c;
  Report r(10);
  PaintRows(c, v, font, StandardColors(), 20, "", std::ref(r));
  for (const Drawn& d : c.Of(Drawn::Text)) EXPECT_NE(d.bkColor, kCyan) << d.y;
}

TEST(ViewPainter, RowsBeyondTheLastLineAreBlankAndTheCursorBelowTheRowsGoesToRowOne) {
  // After a resize to fewer rows the cursor lies below them.
  ViewModel v = View(2, 3, 1, 7);
  gui::Font font(10, "Courier New");
  gui::RecordingCanvas c;
  Report r(2);
  PaintRows(c, v, font, StandardColors(), 10, "", std::ref(r));
  ExpectTexts(c, {{0, Padded("line 1", 10), kBlack, kWhite},
                  {13, Padded("line 2", 10), kBlack, kWhite},
                  {26, Padded("", 10), kBlack, kWhite},
                  {0, Padded("line 1", 10), kWhite, kBlue}});
  EXPECT_EQ(v.nRow, 1);
}

// At kRefreshWidth the rows are 500 characters wide, but the cursor row shows the ruler from
// character CurPos on (substr(10) for CurPos 11), padded to kExposeWidth.
TEST(ViewPainter, TheRulerTakesTheCursorRowFromCurPosOnAtTheNarrowWidth) {
  ViewModel v = View(10, 3, 1, 3);
  v.CurPos = 11;
  gui::Font font(10, "Courier New");
  gui::RecordingCanvas c;
  Report r(10);
  std::string ruler;
  for (int i = 1; i <= 400; ++i) ruler += static_cast<char>('0' + i % 10);
  PaintRows(c, v, font, StandardColors(), qx::viewer::kRefreshWidth, ruler, std::ref(r));
  std::vector<Drawn> texts = c.Of(Drawn::Text);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text.size(), 500u);
  EXPECT_EQ(texts[3].y, 26);
  EXPECT_EQ(texts[3].text, Padded(ruler.substr(10), qx::viewer::kExposeWidth));
  EXPECT_EQ(texts[3].bkColor, kBlue);
}

// After painting, PaintRows must leave the background mode, both colours and the selected font as
// the caller set them.
TEST(ViewPainter, TheCanvasComesBackAsItWas) {
  ViewModel v = View(3, 2, 1, 1);
  gui::Font font(10, "Courier New");
  gui::RecordingCanvas c;
  c.SetBkMode(TRANSPARENT);
  c.SetTextColor(kCyan);
  c.SetBkColor(kBlack);
  HGDIOBJ before = GetCurrentObject(c.Handle(), OBJ_FONT);
  Report r(3);
  PaintRows(c, v, font, StandardColors(), 10, "", std::ref(r));
  EXPECT_EQ(c.GetBkMode(), TRANSPARENT);
  EXPECT_EQ(c.GetTextColor(), kCyan);
  EXPECT_EQ(c.GetBkColor(), kBlack);
  EXPECT_EQ(GetCurrentObject(c.Handle(), OBJ_FONT), before);
}

// A zero font height is taken as one pixel: rows at y 0 to 3, plus the cursor row as the fifth
// text.
TEST(ViewPainter, AZeroFontHeightStillDrawsEveryRow) {
  ViewModel v;
  v.LenFile = 3;
  v.SetRowHeight(0, 4);  // taken as one pixel: four rows
  gui::Font font(10, "Courier New");
  gui::RecordingCanvas c;
  Report r(3);
  PaintRows(c, v, font, StandardColors(), 5, "", std::ref(r));
  std::vector<Drawn> texts = c.Of(Drawn::Text);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[3].y, 3);
}

}  // namespace

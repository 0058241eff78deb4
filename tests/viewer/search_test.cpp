// The search: the buttons' rules on fixtures read through the real line index, and the
// streaming search against the line-by-line rule over generated documents.
#include <windows.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "qx_test.h"
#include "rt/codepage.h"
#include "rt/strings.h"
#include "viewer/docview/line_index.h"
#include "viewer/docview/view_model.h"
#include "viewer/search/find_state.h"
#include "viewer/search/text_search.h"

namespace {

using qx::viewer::DocumentLines;
using qx::viewer::FindLine;
using qx::viewer::FindLineByLines;
using qx::viewer::FindState;
using qx::viewer::SearchResult;
using qx::viewer::SearchText;

struct Opened {
  qxtest::TempDir dir;
  DocumentLines doc;
  explicit Opened(const std::string& bytes) {
    qxtest::WriteFile(dir / "REPORT.TXT", bytes);
    EXPECT_TRUE(doc.PodMas("REPORT.TXT", dir.Path() + "\\"));
  }
};

// The view as the search dialog sees it: the view's rules over the real document.
struct View : qx::viewer::SearchView {
  DocumentLines& doc;
  bool oem;
  qx::viewer::ViewModel m;
  int moves = 0;
  View(DocumentLines& d, bool oemDocument = false) : doc(d), oem(oemDocument) {
    m.Indexed(d.LenFile(), d.Longest());
    m.nMaxRow = 20;
  }
  int64_t Nzap() const override { return m.Nzap; }
  void SetNzap(int64_t line) override { m.Nzap = line; }
  int64_t LenFile() const override { return m.LenFile; }
  void MoveToLine(int64_t line) override {
    m.MoveSay("RECORD", line);
    ++moves;
  }
  int64_t Find(const std::string& text, int64_t from) override {
    const int64_t fast = FindLine(doc, text, from, oem);
    EXPECT_EQ(fast, FindLineByLines(doc, text, from, oem)) << text << " from " << from;
    return fast;
  }
};

// Lines 1..n, "line k" each, with extra text on some.
std::string Numbered(int n, const std::vector<std::pair<int, std::string>>& extra) {
  std::string s;
  for (int k = 1; k <= n; ++k) {
    s += "line " + std::to_string(k);
    for (const auto& e : extra)
      if (e.first == k) s += " " + e.second;
    s += "\r\n";
  }
  return s;
}

TEST(Search, LowerCaseTextFindsUpperCaseCyrillic) {
  Opened o(Numbered(30, {{17, "Итого: 15 руб."}}));
  View v(o.doc);
  FindState f;
  EXPECT_EQ(SearchText("  итого "), "ИТОГО");
  EXPECT_EQ(f.FindFirst(v, "итого"), SearchResult::Found);
  EXPECT_EQ(v.m.Nzap, 17);
  EXPECT_EQ(v.m.nRow, 1);
  EXPECT_EQ(f.nFoundTop, 17);
}

TEST(Search, HitsOnTheFirstAndOnTheLastLine) {
  Opened o("ИТОГО в начале\r\nсредняя\r\nв конце итого");
  View v(o.doc);
  FindState f;
  EXPECT_EQ(f.FindFirst(v, "ИТОГО"), SearchResult::Found);
  EXPECT_EQ(v.m.Nzap, 1);
  EXPECT_EQ(f.FindNext(v, "ИТОГО"), SearchResult::Found);
  EXPECT_EQ(v.m.Nzap, 3);
  // Nothing below the last line: the view keeps it at the top.
  EXPECT_EQ(f.FindNext(v, "ИТОГО"), SearchResult::NotFound);
  EXPECT_EQ(v.m.Nzap, 3);
  EXPECT_EQ(f.nFoundTop, 3);
}

TEST(Search, TwoHitsWithNextAndNoWrapAround) {
  Opened o(Numbered(60, {{10, "СУММА"}, {40, "сумма"}, {5, "другое"}}));
  View v(o.doc);
  FindState f;
  EXPECT_EQ(f.FindNext(v, "сумма"), SearchResult::NotRun);  // nothing found yet
  EXPECT_EQ(f.FindFirst(v, "сумма"), SearchResult::Found);
  EXPECT_EQ(v.m.Nzap, 10);
  EXPECT_EQ(f.FindNext(v, "сумма"), SearchResult::Found);
  EXPECT_EQ(v.m.Nzap, 40);
  EXPECT_EQ(f.FindNext(v, "сумма"), SearchResult::NotFound);
  EXPECT_EQ(v.m.Nzap, 40);
  // "НАЙТИ" has no effect after a hit, and a text only above the last hit is not found.
  EXPECT_EQ(f.FindFirst(v, "сумма"), SearchResult::NotRun);
  EXPECT_EQ(f.FindNext(v, "другое"), SearchResult::NotFound);
  EXPECT_EQ(v.m.Nzap, 40);
  EXPECT_EQ(v.moves, 2);
}

TEST(Search, NoHitLeavesTheViewAsItWas) {
  Opened o(Numbered(50, {}));
  View v(o.doc);
  v.m.MoveSay("RECORD", 12);
  v.m.MoveSay("DOWN", 3);
  FindState f;
  EXPECT_EQ(f.FindFirst(v, "нет такого"), SearchResult::NotFound);
  EXPECT_EQ(v.m.Nzap, 12);
  EXPECT_EQ(v.m.nRow, 4);
  EXPECT_EQ(f.nFoundTop, 0);
  // Blanks only, or nothing: no search at all.
  EXPECT_EQ(f.FindFirst(v, "    "), SearchResult::NotRun);
  EXPECT_EQ(f.FindFirst(v, ""), SearchResult::NotRun);
  EXPECT_EQ(v.moves, 0);
}

TEST(Search, FormFeedsAndLineEndsAsTheLineReaderGivesThem) {
  struct Case {
    const char* doc;
    const char* text;
    int64_t line;
  };
  const Case cases[] = {
      {"один\r\nИТОГО\fВСЕГО\r\n", "итого всего", 2},  // a form feed reads as a blank
      {"ИТОГО\r\nВСЕГО", "ИТОГО ВСЕГО", 0},            // never across a line end
      {"ИТОГО\rВСЕГО\nx", "ОВ", 0},                     // a lone CR and a lone LF end lines too
      {"\r\n\r\n   \r\nёлка", "ЁЛКА", 4},              // Ё is a letter of its own
      {"елка", "ЁЛКА", 0},
      {"", "A", 0},  // the one empty line of an empty document
      {"ab\r\n", "B", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    Opened o(c.doc);
    const std::string text = SearchText(c.text);
    EXPECT_EQ(FindLine(o.doc, text, 1, false), c.line);
    EXPECT_EQ(FindLineByLines(o.doc, text, 1, false), c.line);
  }
}

TEST(Search, OemDocumentIsSearchedInItsWindowsForm) {
  Opened o(rt::ToOem("первая\r\nИтого по счёту\r\n"));
  const std::string text = SearchText("итого ПО СЧЁТУ");
  EXPECT_EQ(FindLine(o.doc, text, 1, true), 2);
  EXPECT_EQ(FindLineByLines(o.doc, text, 1, true), 2);
  // Taken as 1251 bytes the same document holds no such text.
  EXPECT_EQ(FindLine(o.doc, text, 1, false), 0);
  View v(o.doc, true);
  FindState f;
  EXPECT_EQ(f.FindFirst(v, "итого"), SearchResult::Found);
  EXPECT_EQ(v.m.Nzap, 2);
}

TEST(Search, AMatchOverTheCutOfALongLineIsNoMatch) {
  // A line longer than an index line goes on over the next: the text across the cut is in
  // neither of the two.
  const size_t cut = qx::viewer::kMaxLineLength;
  std::string doc(cut - 2, 'x');
  doc += "ИТОГО" + std::string(100, 'y') + "\r\nконец\r\nитого\r\n";
  Opened o(doc);
  const std::string text = SearchText("итого");
  // Lines: the first 1 MiB, the rest of the long line, "конец", "итого".
  EXPECT_EQ(FindLineByLines(o.doc, text, 1, false), 4);
  EXPECT_EQ(FindLine(o.doc, text, 1, false), 4);
  EXPECT_EQ(FindLine(o.doc, SearchText("ОГО"), 1, false), 2);
}

// Documents of random lines (Cyrillic and Latin in both cases, blanks, form feeds, every kind
// of line end), patterns taken from them in another case or made
// up: the streaming search answers what the line-by-line rule answers, from any line.
TEST(Search, StreamingAnswersWhatLineByLineAnswers) {
  std::mt19937 rng(20261215);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::string alphabet = "абвгдеёжзиклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯabcXYZ01 .,:-|";
  const char* ends[] = {"\r\n", "\n", "\r", "\r\n", "\f\r\n"};
  for (int docNo = 0; docNo < 6; ++docNo) {
    std::string doc;
    const int lines = 50 + pick(400);
    for (int l = 0; l < lines; ++l) {
      int len = pick(10) == 0 ? 0 : 1 + pick(docNo == 5 ? 300 : 60);
      for (int i = 0; i < len; ++i) {
        doc += pick(40) == 0 ? '\f' : alphabet[static_cast<size_t>(pick(static_cast<int>(alphabet.size())))];
      }
      if (l + 1 < lines || docNo % 2 == 0) doc += ends[pick(5)];
    }
    Opened o(doc);
    for (int oem = 0; oem < 2; ++oem) {
      for (int p = 0; p < 15; ++p) {
        std::string typed;
        if (pick(4) == 0) {
          for (int i = 0, n = 1 + pick(4); i < n; ++i)
            typed += alphabet[static_cast<size_t>(pick(static_cast<int>(alphabet.size())))];
        } else {
          const size_t at = static_cast<size_t>(pick(static_cast<int>(doc.size())));
          typed = rt::Lower(doc.substr(at, static_cast<size_t>(1 + pick(8))));
        }
        const std::string text = SearchText(typed);
        const int64_t from = 1 + pick(static_cast<int>(o.doc.LenFile()));
        for (int64_t start : {int64_t{1}, from}) {
          SCOPED_TRACE(testing::Message() << "document " << docNo << " text \"" << typed
                                          << "\" from " << start << (oem ? " OEM" : ""));
          EXPECT_EQ(FindLine(o.doc, text, start, oem != 0),
                    FindLineByLines(o.doc, text, start, oem != 0));
        }
      }
    }
  }
}

TEST(Search, AMatchAcrossTwoReadBlocksIsFoundOnce) {
  // Lines of 99 bytes and CR LF; the text is put across the first 4 MiB boundary.
  const size_t boundary = 4u << 20;
  std::string doc;
  while (doc.size() < boundary + 300) doc += std::string(99, '.') + "\r\n";
  const std::string word = "ПЕРЕХОД";
  const size_t at = boundary - 3;
  ASSERT_LE(at % 101 + word.size(), 99u);  // within one line
  doc.replace(at, word.size(), word);
  Opened o(doc);
  const int64_t line = static_cast<int64_t>(at / 101) + 1;
  EXPECT_EQ(FindLine(o.doc, SearchText("переход"), 1, false), line);
  EXPECT_EQ(FindLine(o.doc, SearchText("переход"), line + 1, false), 0);
  EXPECT_EQ(FindLine(o.doc, SearchText("переход"), line, false), line);
}

}  // namespace

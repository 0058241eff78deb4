/*
 * Tests the string helpers: path backslashes, blank collapsing, centring, capitalising and
 * overwriting, line-break translation, debit and credit netting, tokens, and three ways of
 * wrapping text into lines. The expected texts show Cyrillic letters, including Ё and Ў, changing
 * case like Latin ones.
 */
#include <gtest/gtest.h>

#include "quarnex/strings.h"

using Lines = std::vector<std::string>;

TEST(CoreStrings, CleanUpCentreCapitaliseOverwrite) {
  struct Path {
    const char *in, *out;
  } paths[] = {{" C:\\data ", "C:\\data\\"}, {"C:\\data\\\\\\", "C:\\data\\"}, {"", ""},
               {"   ", ""},                   {"\\", "\\"},                    {"\\\\", "\\"},
               {"C:\\", "C:\\"}};
  for (const auto& p : paths) EXPECT_EQ(AddBackSlash(p.in), p.out) << p.in;

  EXPECT_EQ(DelSpace("  a   b  c "), "a b c");
  EXPECT_EQ(DelSpace("   "), "");
  EXPECT_EQ(DelSpace("ab"), "ab");

  EXPECT_EQ(Center("ab", 6), "  ab  ");
  // An odd amount of padding puts the extra blank on the right: 5 - 2 = 3 blanks, split as 1 on
  // the left and 2 on the right. Text longer than the width keeps its start.
  EXPECT_EQ(Center("ab", 5), " ab  ");
  EXPECT_EQ(Center("abcdef", 3), "abc");
  EXPECT_EQ(Center("ab", 0), "");
  EXPECT_EQ(Center("ab", -7), "");

  struct Cap {
    const char *in, *out;
  } caps[] = {{"пРИВЕТ мир", "Привет мир"}, {"ёлка", "Ёлка"}, {"ЎСЁ", "Ўсё"}, {"", ""},
              {"1АБВ", "1абв"},             {"x", "X"}};
  for (const auto& c : caps) EXPECT_EQ(FistUper(c.in), c.out) << c.in;

  struct Ins {
    const char *text, *piece;
    int64_t pos;
    // The piece overwrites the text from the 1-based position pos. At 3, "XY" replaces "cd"; at 6
    // it replaces "f" and extends the text; beyond the end it is appended. Positions below 1 act
    // as 1.
    const char* out;
  } inss[] = {{"abcdef", "XY", 3, "abXYef"}, {"abcdef", "XY", 6, "abcdeXY"},
              {"abcdef", "XY", 7, "abcdefXY"}, {"abcdef", "XY", 99, "abcdefXY"},
              {"abcdef", "XY", 1, "XYcdef"},   {"abcdef", "XY", 0, "XYcdef"},
              {"abcdef", "XY", -5, "XYcdef"},  {"abcdef", "", 3, "abcdef"},
              {"", "XY", 1, "XY"}};
  for (const auto& i : inss) EXPECT_EQ(InsStr(i.text, i.piece, i.pos), i.out) << i.pos;
}

TEST(CoreStrings, LineBreakTranslation) {
  // Character 141 is the soft line break that the third argument of NewMemoTran replaces.
  const std::string soft(1, static_cast<char>(141));
  EXPECT_EQ(NewMemoTran("a\r\nb", " "), "a b");
  EXPECT_EQ(NewMemoTran("a\r\nb"), "ab");
  // The second argument replaces CR and the fourth replaces LF. Each defaults to removal, as
  // "a\r\nb" becoming "ab" shows.
  EXPECT_EQ(NewMemoTran("a\r\nb", "<CR>", std::nullopt, "<LF>"), "a<CR><LF>b");
  EXPECT_EQ(NewMemoTran("a" + soft + "\nb", std::nullopt, "~", " "), "a~ b");
  // Replacements are not translated again.
  EXPECT_EQ(NewMemoTran("a\rb", "\n", std::nullopt, "X"), "a\nb");
  EXPECT_EQ(NewMemoTran(""), "");
}

TEST(CoreStrings, DebitCreditNetting) {
  struct Case {
    double debit, credit;
    const char* kind;
    // "П" moves the net onto the credit, which can go negative (100/40 gives credit -60). "А"
    // moves it onto the debit in the same way. "О" and "Р" put a positive net on its own side. Any
    // other kind, including Latin A, lower case, empty or two letters, zeroes both sides.
    double newDebit, newCredit;
  } cases[] = {
      {100, 40, "О", 60, 0},  {100, 40, "П", 0, -60}, {100, 40, "А", 60, 0},
      {40, 100, "А", -60, 0}, {40, 100, "П", 0, 60},  {40, 100, "О", 0, 60},
      {40, 100, "Р", 0, 60},  {50, 50, "Р", 0, 0},    {100, 40, "A", 0, 0},   // Latin A
      {100, 40, "а", 0, 0},   {100, 40, "", 0, 0},    {100, 40, "АП", 0, 0},
  };
  for (const auto& c : cases) {
    double d = c.debit, k = c.credit;
    Rasost(d, k, c.kind);
    EXPECT_EQ(d, c.newDebit) << c.debit << "/" << c.credit << " " << c.kind;
    EXPECT_EQ(k, c.newCredit) << c.debit << "/" << c.credit << " " << c.kind;
  }
}

TEST(CoreStrings, Tokens) {
  struct Case {
    const char *text, *word, *rest;
  } cases[] = {{" ab cd", "", "ab cd"}, {"ab cd", "ab", "cd"}, {"ab   cd ef ", "ab", "cd ef"},
               {"abc", "abc", ""},      {"", "", ""},          {"  ", "", ""}};
  for (const auto& c : cases) {
    std::string t = c.text;
    // TokenNext returns the text before the first blank and removes it with the blanks that
    // follow. A leading blank gives an empty word and drops that blank, and trailing blanks of the
    // rest go as well.
    EXPECT_EQ(TokenNext(t), c.word) << '"' << c.text << '"';
    EXPECT_EQ(t, c.rest) << '"' << c.text << '"';
  }
  // Token lists the 1-based positions of the blanks: in "a b  c" they are at 2, 4 and 5.
  EXPECT_EQ(Token("a b  c"), (std::vector<size_t>{2, 4, 5}));
  EXPECT_TRUE(Token("abc").empty());
  EXPECT_EQ(Token(" "), (std::vector<size_t>{1}));
}

TEST(CoreStrings, RazStrWrapsWithoutLosingText) {
  struct Case {
    const char* text;
    int64_t width;
    // Every line ends in a blank, and a line with its blank must stay shorter than the width. At
    // width 6, "aa bb " (6) does not fit; at 9 it does, but "aa bb cc " (9) does not. A word
    // longer than the width is cut into pieces of that width after an empty first line.
    Lines want;
  } cases[] = {
      {"aa bb cc", 6, {"aa ", "bb ", "cc "}},
      {"abcdefgh", 3, {"", "abc ", "def ", "gh "}},
      {"aa bb cc", 9, {"aa bb ", "cc "}},
      {"aa bb cc", 100, {"aa bb cc "}},
      {"", 5, {""}},
      {"   ", 5, {""}},
      {" ab cd", 10, {"ab cd "}},          // a leading blank loses nothing
      {"ab  cd", 10, {"ab cd "}},
      {"abc", 0, {"", "a ", "b ", "c "}},  // widths below 1 count as 1
      {"ab", -5, {"", "a ", "b "}},
      {"ab cd", 1, {"", "a ", "b ", "c ", "d "}},
  };
  for (const auto& c : cases) EXPECT_EQ(RazStr(c.text, c.width), c.want) << '"' << c.text << "\" " << c.width;
}

TEST(CoreStrings, Razs1FillsTheGivenLines) {
  struct Case {
    const char* text;
    size_t lines;
    int64_t first;
    std::optional<int64_t> next;
    // The lines given are overwritten, and extra lines become "". `first` is the width of the
    // first line and `next` the width of the others. Without `next`, a long word stays whole.
    Lines want;
  } cases[] = {
      {"aa bb cc dd", 3, 7, 4, {"aa bb ", "cc ", "dd "}},
      {"aa bb cc dd", 2, 7, 4, {"aa bb ", "cc "}},                 // no more lines: the rest goes
      {"aa bbbbbb cc", 3, 4, 3, {"aa ", "bbb ", "cc "}},           // longer word cut at the next width
      {"aa bbbbbb cc", 3, 4, std::nullopt, {"aa ", "bbbbbb ", "cc "}},  // whole word without one
      {" aa bb", 2, 10, 10, {"aa bb ", ""}},                       // a leading blank loses nothing
      {"", 2, 5, 5, {"", ""}},
      {"aa bb", 0, 5, 5, {}},
      {"aa bb", 2, 0, 0, {"", " "}},
  };
  for (const auto& c : cases) {
    Lines lines(c.lines, "old");
    Razs1(c.text, lines, c.first, c.next);
    EXPECT_EQ(lines, c.want) << '"' << c.text << '"';
  }
}

TEST(CoreStrings, Razs2CutsTheFirstLineThenWraps) {
  struct Case {
    const char* text;
    size_t lines;
    int64_t first, next;
    // When there is only one line, the whole text goes into it uncut. With zero lines the vector
    // stays empty.
    Lines want;
  } cases[] = {
      {"abc def", 3, 20, 20, {"abc ", "def ", ""}},
      {"abcdef", 3, 20, 20, {"abcdef", "", ""}},
      {"abcdefghij klm", 3, 10, 10, {"abcdefghij", "klm ", ""}},   // the line after a hard cut stays
      {"abcdefghijklm nop", 3, 10, 10, {"abcdefghij", "klm nop ", ""}},
      {"ab cd ef gh", 3, 6, 4, {"ab cd ", "ef ", "gh "}},
      {"one two", 1, 3, 3, {"one two"}},
      {"one two", 0, 3, 3, {}},
      {"abc", 2, 0, 5, {"", "abc "}},
  };
  for (const auto& c : cases) {
    Lines lines(c.lines, "old");
    Razs2(c.text, lines, c.first, c.next);
    EXPECT_EQ(lines, c.want) << '"' << c.text << '"';
  }
}

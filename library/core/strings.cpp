/*
 * String helpers for the run time: trimming, case, removal or replacement of line-break bytes,
 * debit and credit balancing, and word-wrapping text into lines of given widths. TokenNext is the
 * common step: it cuts the first blank-separated word off the text it is given, and Wrap and
 * RazStr call it repeatedly to fill lines. Positions follow the run time's 1-based convention of
 * At, SubStr and Stuff.
 */
#include "quarnex/strings.h"

#include "rt/strings.h"

namespace {

constexpr char kSoftReturn = static_cast<char>(141);

// Razs1 on the elements from `first` on of the lines.
void Wrap(const std::string& text, std::vector<std::string>& lines, size_t first,
          int64_t firstWidth, std::optional<int64_t> nextWidth) {
  // The lines from `first` on are cleared even when the text is empty. A word fits when the line's
  // length plus the word's length plus one is below the width: with width 10, "abc " takes "de"
  // (4+2+1=7) and becomes "abc de ". Words left over once the lines run out are dropped.
  for (size_t i = first; i < lines.size(); ++i) lines[i].clear();
  if (first >= lines.size()) return;
  const int64_t laterWidth = nextWidth.value_or(firstWidth);
  size_t cur = first;
  // Left-trimmed, so that a text beginning with a blank still gives its words.
  std::string rest = rt::LTrim(text);
  for (;;) {
    std::string word = TokenNext(rest);
    if (word.empty()) break;
    const int64_t width = cur == first ? firstWidth : laterWidth;
    if (static_cast<int64_t>(lines[cur].size() + word.size()) + 1 < width) {
      lines[cur] += word + " ";
      continue;
    }
    if (++cur >= lines.size()) break;
    // A word starting a new line goes in whole, cut to nextWidth only when one was given.
    lines[cur] += (nextWidth ? rt::Left(word, *nextWidth) : word) + " ";
  }
}

}  // namespace

// Blank input gives "". Otherwise the path is trimmed and ends with exactly one backslash, since a
// trailing run of backslashes is reduced to one.
std::string AddBackSlash(const std::string& path) {
  std::string t = rt::AllTrim(path);
  if (t.empty()) return t;
  if (t.back() != '\\') t += '\\';
  while (t.size() >= 2 && t[t.size() - 1] == '\\' && t[t.size() - 2] == '\\') t.pop_back();
  return t;
}

std::string Center(const std::string& text, int64_t width) { return rt::PadC(text, width); }

// Trims the text, then keeps only the first blank of each run, so "a   b" becomes "a b".
std::string DelSpace(const std::string& text) {
  std::string t = rt::AllTrim(text), r;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == ' ' && i > 0 && t[i - 1] == ' ') continue;
    r += t[i];
  }
  return r;
}

std::string FistUper(const std::string& text) {
  return rt::Upper(rt::Left(text, 1)) + rt::Lower(rt::SubStr(text, 2));
}

// Stuff is handed the piece's own length as its count, at the 1-based position.
std::string InsStr(const std::string& text, const std::string& piece, int64_t position) {
  return rt::Stuff(text, position, static_cast<int64_t>(piece.size()), piece);
}

// CR, the soft-return byte and LF each take their optional replacement; an absent replacement
// removes the character, and other bytes are copied.
std::string NewMemoTran(const std::string& text, const std::optional<std::string>& cr,
                        const std::optional<std::string>& softCr,
                        const std::optional<std::string>& lf) {
  std::string r;
  r.reserve(text.size());
  for (char c : text) {
    const std::optional<std::string>* repl = c == '\r'          ? &cr
                                             : c == kSoftReturn ? &softCr
                                             : c == '\n'        ? &lf
                                                                : nullptr;
    if (!repl) r += c;
    else if (*repl) r += **repl;
  }
  return r;
}

// For the last named pair of kinds only the larger side keeps the difference: debit 100 and credit
// 30 give 70 and 0. Any unknown kind zeroes both.
void Rasost(double& debit, double& credit, const std::string& kind) {
  const double d = debit, c = credit;
  if (kind == "А") {
    debit = d - c;
    credit = 0;
  } else if (kind == "П") {
    debit = 0;
    credit = c - d;
  } else if (kind == "О" || kind == "Р") {
    debit = d > c ? d - c : 0;
    credit = c > d ? c - d : 0;
  } else {
    debit = 0;
    credit = 0;
  }
}

void Razs1(const std::string& text, std::vector<std::string>& lines, int64_t firstWidth,
           std::optional<int64_t> nextWidth) {
  Wrap(text, lines, 0, firstWidth, nextWidth);
}

// Line one ends at firstWidth if the text reaches it, else at the last blank before it: "ab cd ef"
// with width 5 gives "ab cd". A text that never reaches firstWidth and has no blank goes to line
// one whole. The rest wraps from line two on.
void Razs2(const std::string& text, std::vector<std::string>& lines, int64_t firstWidth,
           int64_t nextWidth) {
  if (lines.empty()) return;
  if (lines.size() == 1) {
    lines[0] = text;
    return;
  }
  size_t cut = 0;  // 1-based position of the last character of line 1; 0: none found
  for (size_t pos = 1; pos <= text.size(); ++pos) {
    if (static_cast<int64_t>(pos) == firstWidth) {
      cut = pos;
      break;
    }
    if (text[pos - 1] == ' ') cut = pos;
  }
  lines[0] = cut ? text.substr(0, cut) : rt::Left(text, firstWidth);
  Wrap(text.substr(lines[0].size()), lines, 1, nextWidth, nextWidth);
}

// A word that does not fit starts new lines, cut into chunks of width, so width 5 and "abcdefg"
// give "", "abcde ", "fg ".
std::vector<std::string> RazStr(const std::string& text, int64_t width) {
  if (width < 1) width = 1;  // a narrower line could never take a character
  std::vector<std::string> lines(1);
  std::string rest = rt::LTrim(text);
  for (;;) {
    std::string word = TokenNext(rest);
    if (word.empty()) break;
    if (static_cast<int64_t>(lines.back().size() + word.size()) + 1 < width) {
      lines.back() += word + " ";
      continue;
    }
    while (!word.empty()) {
      lines.push_back(rt::AllTrim(rt::Left(word, width)) + " ");
      word = rt::AllTrim(rt::SubStr(word, width + 1));
    }
  }
  return lines;
}

// At gives the 1-based position of the first blank, or 0. The word is what comes before that
// blank, and the text keeps the trimmed rest. A leading blank gives an empty word, so callers trim
// the text first.
std::string TokenNext(std::string& text) {
  size_t p = rt::At(" ", text);
  std::string word;
  if (p > 0) {
    word = rt::AllTrim(rt::Left(text, static_cast<int64_t>(p) - 1));
    text = rt::AllTrim(rt::SubStr(text, static_cast<int64_t>(p)));
  } else {
    word = rt::AllTrim(text);
    text.clear();
  }
  return word;
}

// Gives the 1-based position of each blank.
std::vector<size_t> Token(const std::string& text) {
  std::vector<size_t> r;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') r.push_back(i + 1);
  }
  return r;
}

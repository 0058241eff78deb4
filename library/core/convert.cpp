/*
 * Spells money amounts in Russian words for Belarusian roubles. SumPr rounds the amount to kopecks
 * and turns it into a fixed string of digits. It then walks four three-digit groups (billions,
 * millions, thousands, units): SumPr_1 spells each group, and Noun picks the group noun's form
 * from its last two digits. The currency's form follows the last spelled word. Separators,
 * capitalisation and the final point apply only to amounts without kopecks.
 */
#include "quarnex/convert.h"

#include "quarnex/strings.h"
#include "rt/numbers.h"
#include "rt/strings.h"

namespace {

// Indexed by digit minus one. kTens has an empty first entry because 10 to 19 come from kTeens.
const char* const kUnits[9] = {"один", "два",   "три",    "четыре", "пять",
                               "шесть", "семь", "восемь", "девять"};
const char* const kUnitsFeminine[2] = {"одна", "две"};
const char* const kHundreds[9] = {"сто",     "двести",   "триста",    "четыреста", "пятьсот",
                                  "шестьсот", "семьсот", "восемьсот", "девятьсот"};
const char* const kTens[9] = {"",          "двадцать",  "тридцать",   "сорок",     "пятьдесят",
                              "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
const char* const kTeens[10] = {"десять",       "одиннадцать", "двенадцать",  "тринадцать",
                                "четырнадцать", "пятнадцать",  "шестнадцать", "семнадцать",
                                "восемнадцать", "девятнадцать"};

// The three noun forms used by Noun, plus the gender that decides between "один/два" and
// "одна/две".
struct GroupNouns {
  const char *plural, *singular, *paucal;
  bool masculine;
};
// In the same order as the groups in the digit string; the units group has no noun.
const GroupNouns kGroups[4] = {
    {"миллиардов", "миллиард", "миллиарда", true},
    {"миллионов", "миллион", "миллиона", true},
    {"тысяч", "тысяча", "тысячи", false},
    {nullptr, nullptr, nullptr, true},
};

// The digit of one character; anything that is not a digit counts as 0.
int Digit(const std::string& group, int64_t pos) {
  // Positions are the 1..3 that SumPr_1 passes, for hundreds, tens and units.
  std::string c = rt::SubStr(group, pos, 1);
  return !c.empty() && c[0] >= '0' && c[0] <= '9' ? c[0] - '0' : 0;
}

void AddWord(std::string& text, const char* word) {
  if (!text.empty()) text += ' ';
  text += word;
}

const char* Noun(const GroupNouns& g, const std::string& group) {
  char tens = group[1], last = group[2];
  // Tens digit 1 or a last digit of 0 gives the plural. Last digit 1 gives the singular, 2..4 the
  // paucal, and 5..9 the plural. So "021" gives "тысяча", "003" gives "тысячи" and "012" gives
  // "тысяч".
  if (tens == '1' || last == '0') return g.plural;
  if (last == '1') return g.singular;
  if (last < '5') return g.paucal;
  return g.plural;
}

}  // namespace

std::string SumPr_1(const std::string& group, bool masculine) {
  std::string r;
  const int h = Digit(group, 1), t = Digit(group, 2), u = Digit(group, 3);
  if (h > 0) r = kHundreds[h - 1];
  // For "215", h=2 gives "двести", t=1 gives kTeens[5] "пятнадцать", and the units are skipped
  // below.
  if (t > 0) AddWord(r, t > 1 ? kTens[t - 1] : kTeens[u]);
  // The feminine form changes only 1 and 2.
  if (t != 1 && u > 0) AddWord(r, u > 2 || masculine ? kUnits[u - 1] : kUnitsFeminine[u - 1]);
  return r;
}

std::string SumPr(const rt::Value& amount, const rt::Value& separator,
                  const rt::Value& lowerCase, const rt::Value& finalPoint) {
  std::string sep = "/";
  // A string is used as the separator and logical false gives none; anything else keeps "/". The
  // case and point flags are on unless they are logical false.
  if (separator.IsString()) sep = separator.AsString();
  else if (separator.IsLogical() && !separator.AsLogical()) sep.clear();
  const bool lower = !(lowerCase.IsLogical() && !lowerCase.AsLogical());
  const bool point = !(finalPoint.IsLogical() && !finalPoint.AsLogical());

  if (!amount.IsNumber()) return {};
  // Kopecks first, so that 0.995 is one rouble and an amount that rounds up to 10^12 is out
  // of range instead of overflowing the picture.
  const double sum = rt::Round(amount.AsNumber(), 2);
  // Zero, negative and NaN amounts, and amounts from 10^12, give empty text.
  if (!(sum > 0) || sum >= 1e12) return {};
  if (sum < 1) {
    // Below one rouble only kopecks are written, e.g. 0.5 gives "50 коп.".
    return "ноль белорусских рублей " + rt::StrZero(rt::Round(sum * 100, 0), 2) + " коп.";
  }

  std::string digits = rt::Transform(sum, "999999999999.99");
  for (char& c : digits) {
    // Leading picture spaces become zeros so that every group reads as digits.
    if (c != ' ') break;
    c = '0';
  }
  if (digits.size() < 15) digits.insert(0, 15 - digits.size(), '0');
  const std::string kopecks = digits.substr(13, 2);

  std::string words;
  for (int g = 0; g < 4; ++g) {
    std::string group = digits.substr(static_cast<size_t>(g) * 3, 3);
    if (group == "000") continue;
    AddWord(words, SumPr_1(group, kGroups[g].masculine).c_str());
    if (kGroups[g].plural) AddWord(words, Noun(kGroups[g], group));
  }
  words = rt::AllTrim(words);

  // The last word chooses the rouble form. For 1000 the words are "одна тысяча", and "тысяча"
  // gives "рублей". Units are spelled in masculine, so "один" and "два" are the only endings
  // matched.
  const std::string last = words.substr(words.rfind(' ') == std::string::npos ? 0 : words.rfind(' ') + 1);
  std::string currency;
  if (!lower) currency = " Белорусский рубль";
  else if (last == "один") currency = " белорусский рубль";
  else if (last == "два" || last == "три" || last == "четыре") currency = " белорусских рубля";
  else currency = " белорусских рублей";

  if (kopecks != "00") return words + " " + currency + " " + kopecks + " коп.";
  return sep + FistUper(words) + sep + " " + currency + (point ? "." : "");
}

#include "viewer/settings/print_settings.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>
#include <variant>

#include "rt/codepage.h"
#include "rt/numbers.h"
#include "viewer/settings/ini_text.h"

namespace qx::viewer {

bool PrintSettings::operator==(const PrintSettings& o) const {
  return PRNORIENTATION == o.PRNORIENTATION && PRNFONTPOINT == o.PRNFONTPOINT &&
         PRNFONTNAME == o.PRNFONTNAME && PRNFONTPITCH == o.PRNFONTPITCH &&
         PRNFONTCOND == o.PRNFONTCOND && TOPTITL == o.TOPTITL && BOTTITL == o.BOTTITL &&
         ROWLIST == o.ROWLIST && COLLIST == o.COLLIST && WIDTHLIST == o.WIDTHLIST &&
         MELEFT == o.MELEFT && MERIGHT == o.MERIGHT && METOP == o.METOP &&
         MEBOTTOM == o.MEBOTTOM && ROWDOC == o.ROWDOC && CUPRTEXTPRN == o.CUPRTEXTPRN &&
         LISTWIDTH == o.LISTWIDTH && WITBAND == o.WITBAND && AMOBAND == o.AMOBAND &&
         MAINMINIMIZE == o.MAINMINIMIZE && MAINHEIGHT == o.MAINHEIGHT &&
         MAINWIDTH == o.MAINWIDTH && PREVIEWMINIMIZE == o.PREVIEWMINIMIZE &&
         PREVIEWHEIGHT == o.PREVIEWHEIGHT && PREVIEWWIDTH == o.PREVIEWWIDTH && CLPT == o.CLPT;
}

std::string SettingsSection(const std::string& docFile) { return rt::ToOem(docFile); }

std::string MarginText(float millimetres) {
  const double v = std::round(static_cast<double>(millimetres) * 10) / 10;
  if (!(v > -9.95 && v < 99.95)) return "**.*";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%4.1f", v);
  return buf;
}

namespace {

// The largest values the settings' own editors let through (pictures "999", "99"), and the
// sizes a window can have.
constexpr int32_t kCount999 = 999;
constexpr int32_t kWindowSize = 32767;

// How a key's value is read and written.
enum class Kind {
  Number,      // an integer in [low, high]
  FontNumber,  // a Number that belongs to a named font: read only when the section names one
  Percent,     // an integer in [low, high] where 0 (or no value) means 100
  Margin,      // millimetres in [0, 99.9], written as the picture "99.9" shows them
  FontName,    // a text that an empty value does not replace, and that names the font
  Text,        // a text as it stands, also an empty one
  TextIfSet,   // a text that an empty value does not replace
  Logic,
};

using Member = std::variant<int32_t PrintSettings::*, float PrintSettings::*,
                            std::string PrintSettings::*, bool PrintSettings::*>;

// One key of a document's section. The table's order is the order the keys are written in.
struct Key {
  const char* key;
  Kind kind;
  Member member;
  int32_t low = 0, high = 0;
  // A key written only while this setting is TRUE (null: always).
  bool PrintSettings::*writtenWhen = nullptr;
  bool fromWindow = false;  // written from the main window as it is when saved
};

const Key kKeys[] = {
    {"Orientation", Kind::Number, &PrintSettings::PRNORIENTATION, 0, 2},
    {"FontName", Kind::FontName, &PrintSettings::PRNFONTNAME},
    {"FontPoint", Kind::FontNumber, &PrintSettings::PRNFONTPOINT, 0, kCount999},
    {"FontCond", Kind::Percent, &PrintSettings::PRNFONTCOND, 1, kCount999},
    {"FontPitch", Kind::FontNumber, &PrintSettings::PRNFONTPITCH, 0, 255},
    {"TopTitl", Kind::Number, &PrintSettings::TOPTITL, 0, INT32_MAX},
    {"BotTitl", Kind::Number, &PrintSettings::BOTTITL, 0, INT32_MAX},
    {"RowList", Kind::Number, &PrintSettings::ROWLIST, 0, kCount999},
    {"ColList", Kind::Number, &PrintSettings::COLLIST, 0, kCount999},
    {"WidthList", Kind::Text, &PrintSettings::WIDTHLIST},
    {"MergeLeft", Kind::Margin, &PrintSettings::MELEFT},
    {"MergeRight", Kind::Margin, &PrintSettings::MERIGHT},
    {"MergeTop", Kind::Margin, &PrintSettings::METOP},
    {"MergeBottom", Kind::Margin, &PrintSettings::MEBOTTOM},
    {"RowDoc", Kind::Number, &PrintSettings::ROWDOC, 0, kCount999},
    {"UprTextPrn", Kind::Text, &PrintSettings::CUPRTEXTPRN},
    {"WitBand", Kind::Number, &PrintSettings::WITBAND, 0, kCount999},
    {"ListWidth", Kind::Text, &PrintSettings::LISTWIDTH},
    {"AmoBand", Kind::Number, &PrintSettings::AMOBAND, 0, 99},
    {"Port", Kind::TextIfSet, &PrintSettings::CLPT},
    {"MainMinimize", Kind::Logic, &PrintSettings::MAINMINIMIZE, 0, 0, nullptr, true},
    {"MainWidth", Kind::Number, &PrintSettings::MAINWIDTH, 0, kWindowSize,
     &PrintSettings::MAINMINIMIZE, true},
    {"MainHeight", Kind::Number, &PrintSettings::MAINHEIGHT, 0, kWindowSize,
     &PrintSettings::MAINMINIMIZE, true},
    // Keys are found in any letter case: files that spell it "PreView" read alike.
    {"PreviewMinimize", Kind::Logic, &PrintSettings::PREVIEWMINIMIZE},
    {"PreviewWidth", Kind::Number, &PrintSettings::PREVIEWWIDTH, 0, kWindowSize,
     &PrintSettings::PREVIEWMINIMIZE},
    {"PreviewHeight", Kind::Number, &PrintSettings::PREVIEWHEIGHT, 0, kWindowSize,
     &PrintSettings::PREVIEWMINIMIZE},
};

// A value read from the file replaces the setting only when it lies in [low, high].
void Checked(int64_t read, int32_t low, int32_t high, int32_t& into) {
  if (read >= low && read <= high) into = static_cast<int32_t>(read);
}

// Whether a value reads as a number at all: an optional sign, then a digit or a point and a
// digit. An empty value is a missing key's, which reads as 0.
bool IsNumberText(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  if (i < t.size() && t[i] == '.') ++i;
  return i < t.size() && t[i] >= '0' && t[i] <= '9';
}

// An integer key's number as written: a sign, then the digits up to the first other
// character, as the private-profile functions read it, but not wrapped at 32 bits (more than
// 18 digits reads as out of every range). FALSE for a value that is no number ("abc"), which
// keeps the setting as it is, as a value out of range does; it would otherwise read as 0. An
// empty value is a missing key's: 0.
bool NumberAsWritten(const SettingsFile& f, const std::string& sec, const Key& k, int64_t& v) {
  const std::string text = f.GetString(sec, k.key);
  v = 0;
  if (text.empty()) return true;
  if (!IsNumberText(text)) return false;
  size_t i = 0;
  while (text[i] == ' ') ++i;
  const bool negative = text[i] == '-';
  if (text[i] == '+' || text[i] == '-') ++i;
  int digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (v != 0 || text[i] != '0') ++digits;
    if (digits > 18) {
      v = INT64_MAX;
      break;
    }
    v = v * 10 + (text[i] - '0');
  }
  if (negative) v = -v;
  return true;
}

void CheckedInt(const SettingsFile& f, const std::string& sec, const Key& k, int32_t& into) {
  int64_t v = 0;
  if (NumberAsWritten(f, sec, k, v)) Checked(v, k.low, k.high, into);
}

void CheckedMargin(const std::string& text, float& into) {
  if (!text.empty() && !IsNumberText(text)) return;
  const double v = rt::Val(text);
  if (std::isfinite(v) && v >= 0 && v <= 99.9) into = static_cast<float>(v);
}

// The font's size and pitch belong to a named font only.
bool NamesAFont(const SettingsFile& f, const std::string& sec) {
  for (const Key& k : kKeys)
    if (k.kind == Kind::FontName) return !f.GetString(sec, k.key).empty();
  return false;
}

void Read(const SettingsFile& f, const std::string& sec, const Key& k, bool fontNamed,
          PrintSettings& s) {
  switch (k.kind) {
    case Kind::FontNumber:
      if (!fontNamed) return;
      [[fallthrough]];
    case Kind::Number:
      CheckedInt(f, sec, k, s.*std::get<int32_t PrintSettings::*>(k.member));
      return;
    case Kind::Percent: {
      int32_t& into = s.*std::get<int32_t PrintSettings::*>(k.member);
      int64_t read = 0;
      into = 100;
      if (NumberAsWritten(f, sec, k, read) && read != 0) Checked(read, k.low, k.high, into);
      return;
    }
    case Kind::Margin:
      CheckedMargin(f.GetString(sec, k.key), s.*std::get<float PrintSettings::*>(k.member));
      return;
    case Kind::Text:
      s.*std::get<std::string PrintSettings::*>(k.member) = f.GetString(sec, k.key);
      return;
    case Kind::FontName:
    case Kind::TextIfSet:
      if (std::string text = f.GetString(sec, k.key); !text.empty())
        s.*std::get<std::string PrintSettings::*>(k.member) = std::move(text);
      return;
    case Kind::Logic:
      s.*std::get<bool PrintSettings::*>(k.member) = f.GetLogic(sec, k.key);
      return;
  }
}

// A key's value as the file holds it: integers in decimal, margins as the picture "99.9" shows
// them, logicals as "TRUE" or "FALSE", texts as they are.
std::string Text(const Key& k, const PrintSettings& s) {
  switch (k.kind) {
    case Kind::Number:
    case Kind::FontNumber:
    case Kind::Percent:
      return std::to_string(s.*std::get<int32_t PrintSettings::*>(k.member));
    case Kind::Margin:
      return MarginText(s.*std::get<float PrintSettings::*>(k.member));
    case Kind::FontName:
    case Kind::Text:
    case Kind::TextIfSet:
      return s.*std::get<std::string PrintSettings::*>(k.member);
    case Kind::Logic:
      return s.*std::get<bool PrintSettings::*>(k.member) ? "TRUE" : "FALSE";
  }
  return {};
}

// The file's turn for one whole read or save, given back on every way out.
class Turn {
 public:
  explicit Turn(const SettingsFile& f) : f_(f), held_(f.Hold()) {}
  ~Turn() {
    if (held_) f_.Release();
  }
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;
  bool Held() const { return held_; }

 private:
  const SettingsFile& f_;
  bool held_;
};

}  // namespace

bool ReadPrintSettings(const SettingsFile& f, const std::string& sec, PrintSettings& s) {
  // Never half way through another process's save.
  const Turn turn(f);
  if (!turn.Held()) return false;
  if (!f.Exists()) return true;
  // Every key of a file that does not open reads as missing: zeros, not the file's values.
  if (!f.Readable()) return false;
  // A document seen for the first time keeps its start values, also when the file exists: a
  // section of zeros would give no orientation, no margins and sheets of no lines.
  if (!f.HasSection(sec)) return true;
  const bool fontNamed = NamesAFont(f, sec);
  for (const Key& k : kKeys) Read(f, sec, k, fontNamed, s);
  return true;
}

bool WritePrintSettings(SettingsFile& f, const std::string& sec, const PrintSettings& s,
                        const WindowState& window, const PrintSettings* unread) {
  const Turn turn(f);
  if (!turn.Held()) return false;
  // The whole new file is made from the file as it is now, under the turn, and put in place in
  // one step: no moment leaves it cut short, and a failure leaves it as it was.
  std::string bytes;
  if (!f.Load(bytes)) return false;
  IniText ini(std::move(bytes));
  // After a read that failed, the viewer's values are start values, not the document's: only
  // those the user changed since are written, over the section as it is. A document without a
  // section would have had the start values anyway, so it gets them all.
  const bool changedOnly = unread && ini.HasSection(sec);
  // The main window's keys come from the window as it is now: TRUE for a normal window, whose
  // size is then written.
  PrintSettings out = s;
  out.MAINMINIMIZE = window.normal;
  out.MAINWIDTH = window.width;
  out.MAINHEIGHT = window.height;
  for (const Key& k : kKeys) {
    if (k.writtenWhen && !(out.*k.writtenWhen)) continue;
    if (changedOnly) {
      // The window opened at its start size, not at the one saved: that one stays.
      if (k.fromWindow || Text(k, s) == Text(k, *unread)) continue;
    }
    if (!ini.Set(sec, k.key, Text(k, out))) return false;
  }
  return f.Store(ini.Bytes());
}

int PrinterOrientation(int32_t stored) { return stored == 1 || stored == 2 ? stored : 0; }

}  // namespace qx::viewer

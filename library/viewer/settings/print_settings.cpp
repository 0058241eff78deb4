#include "viewer/settings/print_settings.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "rt/codepage.h"
#include "rt/numbers.h"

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

// A value read from the file replaces the setting only when it lies in [low, high].
void Checked(int32_t read, int32_t low, int32_t high, int32_t& into) {
  if (read >= low && read <= high) into = read;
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

// An integer key: a value that is no number ("abc") keeps the setting as it is, as a value
// out of range does; it would otherwise read as 0.
void CheckedInt(const SettingsFile& f, const std::string& sec, const char* key, int32_t low,
                int32_t high, int32_t& into) {
  const std::string text = f.GetString(sec, key);
  if (!text.empty() && !IsNumberText(text)) return;
  Checked(f.GetInt(sec, key), low, high, into);
}

void CheckedMargin(const std::string& text, float& into) {
  if (!text.empty() && !IsNumberText(text)) return;
  const double v = rt::Val(text);
  if (std::isfinite(v) && v >= 0 && v <= 99.9) into = static_cast<float>(v);
}

// The numbers every section may hold, with the range a read value must lie in.
struct IntKey {
  const char* key;
  int32_t low, high;
  int32_t PrintSettings::*member;
};
constexpr IntKey kIntKeys[] = {
    {"Orientation", 0, 2, &PrintSettings::PRNORIENTATION},
    {"TopTitl", 0, INT32_MAX, &PrintSettings::TOPTITL},
    {"BotTitl", 0, INT32_MAX, &PrintSettings::BOTTITL},
    {"RowList", 0, kCount999, &PrintSettings::ROWLIST},
    {"ColList", 0, kCount999, &PrintSettings::COLLIST},
    {"RowDoc", 0, kCount999, &PrintSettings::ROWDOC},
    {"WitBand", 0, kCount999, &PrintSettings::WITBAND},
    {"AmoBand", 0, 99, &PrintSettings::AMOBAND},
    {"MainWidth", 0, kWindowSize, &PrintSettings::MAINWIDTH},
    {"MainHeight", 0, kWindowSize, &PrintSettings::MAINHEIGHT},
    {"PreViewWidth", 0, kWindowSize, &PrintSettings::PREVIEWWIDTH},
    {"PreViewHeight", 0, kWindowSize, &PrintSettings::PREVIEWHEIGHT},
};

struct MarginKey {
  const char* key;
  float PrintSettings::*member;
};
constexpr MarginKey kMarginKeys[] = {
    {"MergeLeft", &PrintSettings::MELEFT},
    {"MergeRight", &PrintSettings::MERIGHT},
    {"MergeTop", &PrintSettings::METOP},
    {"MergeBottom", &PrintSettings::MEBOTTOM},
};

}  // namespace

bool ReadPrintSettings(const SettingsFile& f, const std::string& sec, PrintSettings& s) {
  if (!f.Exists()) return true;
  // Every key of a file that does not open reads as missing: zeros, not the file's values.
  if (!f.Readable()) return false;
  // A document seen for the first time keeps its start values, also when the file exists: a
  // section of zeros would give no orientation, no margins and sheets of no lines.
  if (!f.HasSection(sec)) return true;
  for (const IntKey& k : kIntKeys) CheckedInt(f, sec, k.key, k.low, k.high, s.*k.member);
  for (const MarginKey& k : kMarginKeys) CheckedMargin(f.GetString(sec, k.key), s.*k.member);
  // The font's size and pitch belong to a named font only.
  const std::string fontName = f.GetString(sec, "FontName");
  if (!fontName.empty()) {
    CheckedInt(f, sec, "FontPoint", 0, kCount999, s.PRNFONTPOINT);
    CheckedInt(f, sec, "FontPitch", 0, 255, s.PRNFONTPITCH);
    s.PRNFONTNAME = fontName;
  }
  const int32_t cond = f.GetInt(sec, "FontCond");
  s.PRNFONTCOND = 100;
  if (cond != 0) Checked(cond, 1, kCount999, s.PRNFONTCOND);
  s.WIDTHLIST = f.GetString(sec, "WidthList");
  s.CUPRTEXTPRN = f.GetString(sec, "UprTextPrn");
  s.LISTWIDTH = f.GetString(sec, "ListWidth");
  const std::string port = f.GetString(sec, "Port");
  if (!port.empty()) s.CLPT = port;
  s.MAINMINIMIZE = f.GetLogic(sec, "MainMinimize");
  s.PREVIEWMINIMIZE = f.GetLogic(sec, "PreViewMinimize");
  return true;
}

bool WritePrintSettings(SettingsFile& f, const std::string& sec, const PrintSettings& s,
                        const WindowState& window) {
  if (!f.Exists() && !f.Create()) return false;
  // Every key is tried, so that one refused value loses no other; one failure is enough to
  // say that the section was not saved.
  bool ok = true;
  ok &= f.SetInt(sec, "Orientation", s.PRNORIENTATION);
  ok &= f.SetString(sec, "FontName", s.PRNFONTNAME);
  ok &= f.SetInt(sec, "FontPoint", s.PRNFONTPOINT);
  ok &= f.SetInt(sec, "FontCond", s.PRNFONTCOND);
  ok &= f.SetInt(sec, "FontPitch", s.PRNFONTPITCH);
  ok &= f.SetInt(sec, "TopTitl", s.TOPTITL);
  ok &= f.SetInt(sec, "BotTitl", s.BOTTITL);
  ok &= f.SetInt(sec, "RowList", s.ROWLIST);
  ok &= f.SetInt(sec, "ColList", s.COLLIST);
  ok &= f.SetString(sec, "WidthList", s.WIDTHLIST);
  for (const MarginKey& k : kMarginKeys) ok &= f.SetString(sec, k.key, MarginText(s.*k.member));
  ok &= f.SetInt(sec, "RowDoc", s.ROWDOC);
  ok &= f.SetString(sec, "UprTextPrn", s.CUPRTEXTPRN);
  ok &= f.SetInt(sec, "WitBand", s.WITBAND);
  ok &= f.SetString(sec, "ListWidth", s.LISTWIDTH);
  ok &= f.SetInt(sec, "AmoBand", s.AMOBAND);
  ok &= f.SetString(sec, "Port", s.CLPT);
  ok &= f.SetLogic(sec, "MainMinimize", window.normal);
  if (window.normal) {
    ok &= f.SetInt(sec, "MainWidth", window.width);
    ok &= f.SetInt(sec, "MainHeight", window.height);
  }
  ok &= f.SetLogic(sec, "PreviewMinimize", s.PREVIEWMINIMIZE);
  if (s.PREVIEWMINIMIZE) {
    ok &= f.SetInt(sec, "PreviewWidth", s.PREVIEWWIDTH);
    ok &= f.SetInt(sec, "PreviewHeight", s.PREVIEWHEIGHT);
  }
  return ok;
}

int PrinterOrientation(int32_t stored) { return stored == 1 || stored == 2 ? stored : 0; }

}  // namespace qx::viewer

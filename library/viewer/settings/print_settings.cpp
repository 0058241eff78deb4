#include "viewer/settings/print_settings.h"

#include <cmath>
#include <cstdio>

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

void CheckedMargin(const std::string& text, float& into) {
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

void ReadPrintSettings(const SettingsFile& f, const std::string& sec, PrintSettings& s) {
  // A document seen for the first time keeps its start values, also when the file exists: a
  // section of zeros would give no orientation, no margins and sheets of no lines.
  if (!f.Exists() || !f.HasSection(sec)) return;
  for (const IntKey& k : kIntKeys) Checked(f.GetInt(sec, k.key), k.low, k.high, s.*k.member);
  for (const MarginKey& k : kMarginKeys) CheckedMargin(f.GetString(sec, k.key), s.*k.member);
  // The font's size and pitch belong to a named font only.
  const std::string fontName = f.GetString(sec, "FontName");
  if (!fontName.empty()) {
    Checked(f.GetInt(sec, "FontPoint"), 0, kCount999, s.PRNFONTPOINT);
    Checked(f.GetInt(sec, "FontPitch"), 0, 255, s.PRNFONTPITCH);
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
}

void WritePrintSettings(SettingsFile& f, const std::string& sec, const PrintSettings& s,
                        const WindowState& window) {
  if (!f.Exists()) f.Create();
  f.SetInt(sec, "Orientation", s.PRNORIENTATION);
  f.SetString(sec, "FontName", s.PRNFONTNAME);
  f.SetInt(sec, "FontPoint", s.PRNFONTPOINT);
  f.SetInt(sec, "FontCond", s.PRNFONTCOND);
  f.SetInt(sec, "FontPitch", s.PRNFONTPITCH);
  f.SetInt(sec, "TopTitl", s.TOPTITL);
  f.SetInt(sec, "BotTitl", s.BOTTITL);
  f.SetInt(sec, "RowList", s.ROWLIST);
  f.SetInt(sec, "ColList", s.COLLIST);
  f.SetString(sec, "WidthList", s.WIDTHLIST);
  for (const MarginKey& k : kMarginKeys) f.SetString(sec, k.key, MarginText(s.*k.member));
  f.SetInt(sec, "RowDoc", s.ROWDOC);
  f.SetString(sec, "UprTextPrn", s.CUPRTEXTPRN);
  f.SetInt(sec, "WitBand", s.WITBAND);
  f.SetString(sec, "ListWidth", s.LISTWIDTH);
  f.SetInt(sec, "AmoBand", s.AMOBAND);
  f.SetString(sec, "Port", s.CLPT);
  f.SetLogic(sec, "MainMinimize", window.normal);
  if (window.normal) {
    f.SetInt(sec, "MainWidth", window.width);
    f.SetInt(sec, "MainHeight", window.height);
  }
  f.SetLogic(sec, "PreviewMinimize", s.PREVIEWMINIMIZE);
  if (s.PREVIEWMINIMIZE) {
    f.SetInt(sec, "PreviewWidth", s.PREVIEWWIDTH);
    f.SetInt(sec, "PreviewHeight", s.PREVIEWHEIGHT);
  }
}

int PrinterOrientation(int32_t stored) { return stored == 1 || stored == 2 ? stored : 0; }

}  // namespace qx::viewer

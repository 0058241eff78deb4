#pragma once
// The viewer's print and window settings kept per document in "PRINT.INI": their start values,
// reading a document's section (with every value checked before use), writing it, and the
// comparison that decides whether closing asks to save.
#include <cstdint>
#include <string>

namespace qx::viewer {

// The 26 saved settings, by the viewer's names.
struct PrintSettings {
  int32_t PRNORIENTATION = 1;
  int32_t PRNFONTPOINT = 8;
  std::string PRNFONTNAME = "Courier New";
  int32_t PRNFONTPITCH = 0;
  int32_t PRNFONTCOND = 100;
  int32_t TOPTITL = 0;
  int32_t BOTTITL = 0;
  int32_t ROWLIST = 0;
  int32_t COLLIST = 0;
  std::string WIDTHLIST;
  float MELEFT = 10, MERIGHT = 10, METOP = 10, MEBOTTOM = 10;
  int32_t ROWDOC = 66;
  std::string CUPRTEXTPRN;
  std::string LISTWIDTH;
  int32_t WITBAND = 0;
  int32_t AMOBAND = 0;
  std::string CLPT = "LPT1:";
  bool MAINMINIMIZE = false;
  int32_t MAINWIDTH = 0, MAINHEIGHT = 0;
  bool PREVIEWMINIMIZE = false;
  int32_t PREVIEWWIDTH = 0, PREVIEWHEIGHT = 0;

  // Numbers by value, margins as floating-point values, texts exactly (case and trailing
  // blanks count), logicals by value.
  bool operator==(const PrintSettings& o) const;
  bool operator!=(const PrintSettings& o) const { return !(*this == o); }
};

// The INI file as the settings use it: read with one private-profile call per key, saved whole.
class SettingsFile {
 public:
  virtual ~SettingsFile() = default;
  // A whole read or save has the file to itself among the library's processes on this machine
  // from Hold until Release: no other save's keys come between its calls. FALSE when the file's
  // turn cannot be had; then it is neither read nor written.
  virtual bool Hold() const { return true; }
  virtual void Release() const {}
  virtual bool Exists() const = 0;
  // Whether the file opens for reading: a missing key of a file that does not is no answer.
  virtual bool Readable() const = 0;
  virtual bool HasSection(const std::string& section) const = 0;
  // Missing keys: "" and FALSE.
  virtual std::string GetString(const std::string& section, const std::string& key) const = 0;
  virtual bool GetLogic(const std::string& section, const std::string& key) const = 0;
  // The whole file's bytes; a missing file gives "". FALSE when it is there and cannot be read
  // whole.
  virtual bool Load(std::string& bytes) const = 0;
  // The whole new file in the old one's place in one step; FALSE, with the old file as it was,
  // when that cannot be done.
  virtual bool Store(const std::string& bytes) = 0;
};

// The section of a document: its file name as the client gave it, in the OEM code page.
std::string SettingsSection(const std::string& docFile);

// A margin as the picture "99.9" shows it ("10.0", " 5.5"), always with a point.
std::string MarginText(float millimetres);

// Reads the document's section over `s`. No file, or no section for the document: the start
// values stay. A value outside its range (the number as written, however many digits), or a
// value of a number key that is no number, keeps the start value of its setting. Answers FALSE
// when the file is there but cannot be read, or its turn cannot be had (the start values stay).
bool ReadPrintSettings(const SettingsFile& file, const std::string& section, PrintSettings& s);

// The window's state when the settings are written: a normal window gives its size.
struct WindowState {
  bool normal = true;  // neither maximized nor minimized
  int width = 0, height = 0;
};

// Writes the section: the keys from "Orientation" to "Port", then the window sizes, all in one
// turn of the file, into a whole new file that takes the old one's place (made when there is
// none); every other line stays as it was. `unread`: the reading at opening failed and these are
// the values the viewer took then; only the settings that differ from them are written, over the
// section as the file has it now (the window's keys stay), or all of them when the file has no
// such section. Answers FALSE, leaving the file as it was, when the file's turn could not be had,
// the file could not be read or replaced, or a value could not be written (a line break in it).
bool WritePrintSettings(SettingsFile& file, const std::string& section, const PrintSettings& s,
                        const WindowState& window, const PrintSettings* unread = nullptr);

// The orientation that may reach the printer: 1 portrait or 2 landscape; 0 for any other value
// (the device keeps its own).
int PrinterOrientation(int32_t stored);

}  // namespace qx::viewer

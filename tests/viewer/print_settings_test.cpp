// The print settings per document: start values, reading with the missing-key rules and range
// checks, writing (also read back by Python, print_settings_test.sh), the section names, and
// the comparison that decides the save question.
#include "viewer/settings/print_settings.h"
#include "viewer/settings/file_mutex.h"
#include "viewer/settings/ini_settings_file.h"
#include "viewer/settings/ini_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "qx_test.h"
#include "rt/codepage.h"
#include "rt/seams.h"
#include "rt/temp_files.h"

namespace {

using qx::viewer::PrintSettings;
using qx::viewer::ReadPrintSettings;
using qx::viewer::SettingsSection;
using qx::viewer::WindowState;
using qx::viewer::WritePrintSettings;

using Ini = qx::viewer::IniSettingsFile;

PrintSettings ReadFrom(const std::string& path, const std::string& docFile) {
  PrintSettings s;
  ReadPrintSettings(Ini(path), SettingsSection(docFile), s);
  return s;
}

TEST(PrintSettings, StartValuesWithoutAFileOrASection) {
  qxtest::TempDir dir;
  const PrintSettings start;
  EXPECT_EQ(start.PRNORIENTATION, 1);
  EXPECT_EQ(start.PRNFONTNAME, "Courier New");
  EXPECT_EQ(start.PRNFONTPOINT, 8);
  EXPECT_EQ(start.PRNFONTCOND, 100);
  EXPECT_EQ(start.MELEFT, 10.0f);
  EXPECT_EQ(start.ROWDOC, 66);
  EXPECT_EQ(start.CLPT, "LPT1:");
  EXPECT_TRUE(ReadFrom(dir / "PRINT.INI", "REPORT.TXT") == start);
  // A file with other documents only: this one keeps its start values too.
  qxtest::WriteFile(dir / "PRINT.INI", "[OTHER.TXT]\r\nOrientation=2\r\nRowDoc=10\r\n");
  EXPECT_TRUE(ReadFrom(dir / "PRINT.INI", "REPORT.TXT") == start);
  EXPECT_EQ(ReadFrom(dir / "PRINT.INI", "other.txt").ROWDOC, 10);  // names match in any case
}

TEST(PrintSettings, WrittenAndReadBackWithACyrillicName) {
  qxtest::TempDir dir;
  const std::string path = dir / "PRINT.INI";
  PrintSettings s;
  s.PRNORIENTATION = 2;
  s.PRNFONTNAME = "Lucida Console";
  s.PRNFONTPOINT = 11;
  s.PRNFONTPITCH = 49;
  s.PRNFONTCOND = 85;
  s.TOPTITL = 3;
  s.BOTTITL = 5;
  s.ROWLIST = 60;
  s.COLLIST = 80;
  s.WIDTHLIST = "1,81";
  s.MELEFT = 10;
  s.MERIGHT = 5.5f;
  s.METOP = 0;
  s.MEBOTTOM = 99.9f;
  s.ROWDOC = 60;
  s.CUPRTEXTPRN = "Сжатый";
  s.LISTWIDTH = "1,41";
  s.WITBAND = 80;
  s.AMOBAND = 2;
  s.CLPT = "LPT2:";
  s.PREVIEWMINIMIZE = true;
  s.PREVIEWWIDTH = 640;
  s.PREVIEWHEIGHT = 480;
  {
    Ini ini(path);
    WritePrintSettings(ini, SettingsSection("отчет.txt"), s, WindowState{true, 800, 600});
  }
  // The section is the OEM form of the name, the values 1251.
  const std::string bytes = qxtest::ReadFile(path);
  EXPECT_NE(bytes.find("[" + rt::ToOem("отчет.txt") + "]"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("MergeLeft=10.0"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("MergeBottom=99.9"), std::string::npos);
  EXPECT_NE(bytes.find("UprTextPrn=Сжатый"), std::string::npos);
  PrintSettings back = ReadFrom(path, "отчет.txt");
  PrintSettings want = s;
  want.MAINMINIMIZE = true;
  want.MAINWIDTH = 800;
  want.MAINHEIGHT = 600;
  EXPECT_TRUE(back == want);
  EXPECT_EQ(back.MEBOTTOM, 99.9f);
  // Another name is another section.
  EXPECT_TRUE(ReadFrom(path, "ОТЧЕТ.TXT") == PrintSettings{});
}

// Each setting changed alone comes back from the file, and only it: every key of the table
// reaches its own setting in both directions.
TEST(PrintSettings, EachSettingComesBackAlone) {
  struct Case {
    const char* what;
    std::function<void(PrintSettings&)> change;
  };
  const Case cases[] = {
      {"orientation", [](PrintSettings& s) { s.PRNORIENTATION = 2; }},
      {"font name", [](PrintSettings& s) { s.PRNFONTNAME = "Arial"; }},
      {"font point", [](PrintSettings& s) { s.PRNFONTPOINT = 11; }},
      {"font pitch", [](PrintSettings& s) { s.PRNFONTPITCH = 49; }},
      {"compression", [](PrintSettings& s) { s.PRNFONTCOND = 85; }},
      {"top titles", [](PrintSettings& s) { s.TOPTITL = 3; }},
      {"bottom titles", [](PrintSettings& s) { s.BOTTITL = 4; }},
      {"rows a sheet", [](PrintSettings& s) { s.ROWLIST = 61; }},
      {"columns a sheet", [](PrintSettings& s) { s.COLLIST = 81; }},
      {"width list", [](PrintSettings& s) { s.WIDTHLIST = "1,81"; }},
      {"left margin", [](PrintSettings& s) { s.MELEFT = 1.5f; }},
      {"right margin", [](PrintSettings& s) { s.MERIGHT = 2.5f; }},
      {"top margin", [](PrintSettings& s) { s.METOP = 3.5f; }},
      {"bottom margin", [](PrintSettings& s) { s.MEBOTTOM = 4.5f; }},
      {"rows a page", [](PrintSettings& s) { s.ROWDOC = 62; }},
      {"printer text", [](PrintSettings& s) { s.CUPRTEXTPRN = "Сжатый"; }},
      {"list width", [](PrintSettings& s) { s.LISTWIDTH = "1,41"; }},
      {"band width", [](PrintSettings& s) { s.WITBAND = 83; }},
      {"bands", [](PrintSettings& s) { s.AMOBAND = 7; }},
      {"port", [](PrintSettings& s) { s.CLPT = "LPT2:"; }},
      {"preview size", [](PrintSettings& s) {
         s.PREVIEWMINIMIZE = true;
         s.PREVIEWWIDTH = 640;
         s.PREVIEWHEIGHT = 480;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qxtest::TempDir dir;
    PrintSettings s;
    c.change(s);
    {
      Ini ini(dir / "PRINT.INI");
      ASSERT_TRUE(WritePrintSettings(ini, "R.TXT", s, WindowState{true, 800, 600}));
    }
    PrintSettings want = s;
    want.MAINMINIMIZE = true;
    want.MAINWIDTH = 800;
    want.MAINHEIGHT = 600;
    EXPECT_TRUE(ReadFrom(dir / "PRINT.INI", "R.TXT") == want);
  }
}

TEST(PrintSettings, AWindowNotInItsNormalStateKeepsTheSavedSize) {
  qxtest::TempDir dir;
  const std::string path = dir / "PRINT.INI";
  PrintSettings s;
  Ini ini(path);
  WritePrintSettings(ini, "R.TXT", s, WindowState{true, 700, 500});
  s.PREVIEWMINIMIZE = false;
  WritePrintSettings(ini, "R.TXT", s, WindowState{false, 1, 1});
  const std::string bytes = qxtest::ReadFile(path);
  EXPECT_NE(bytes.find("MainMinimize=FALSE"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("MainWidth=700"), std::string::npos);
  EXPECT_NE(bytes.find("MainHeight=500"), std::string::npos);
  EXPECT_EQ(bytes.find("PreviewWidth"), std::string::npos);
}

TEST(PrintSettings, KeysMissingEmptyOrOutOfRange) {
  struct Case {
    const char* what;
    const char* lines;
    std::function<void(PrintSettings&)> want;  // applied to the start values
  };
  const Case cases[] = {
      {"every key missing", "X=1",
       [](PrintSettings& s) {
         s.PRNORIENTATION = 0;
         s.MELEFT = s.MERIGHT = s.METOP = s.MEBOTTOM = 0;
         s.ROWDOC = 0;
       }},
      {"empty font name: point and pitch are not read",
       "Orientation=1\nFontName=\nFontPoint=12\nFontPitch=3\nRowDoc=66\nMergeLeft=10.0\n"
       "MergeRight=10.0\nMergeTop=10.0\nMergeBottom=10.0",
       [](PrintSettings&) {}},
      {"compression 0 is 100, no port is LPT1:",
       "Orientation=2\nFontCond=0\nPort=\nRowDoc=66\nMergeLeft=10\nMergeRight=10\nMergeTop=10\n"
       "MergeBottom=10",
       [](PrintSettings& s) { s.PRNORIENTATION = 2; }},
      {"preview keys in any case",
       "Orientation=1\nRowDoc=66\nMergeLeft=10\nMergeRight=10\nMergeTop=10\nMergeBottom=10\n"
       "PreviewMinimize=YES\nPreviewWidth=300\nPREVIEWHEIGHT=200",
       [](PrintSettings& s) {
         s.PREVIEWMINIMIZE = true;
         s.PREVIEWWIDTH = 300;
         s.PREVIEWHEIGHT = 200;
       }},
      {"damaged values keep their start values",
       "Orientation=7\nFontName=Arial\nFontPoint=5000\nFontPitch=4000\nFontCond=5000\n"
       "RowDoc=100000\nRowList=100000\nColList=1000\nBotTitl=5\nWitBand=5000\nAmoBand=100\n"
       "MergeLeft=abc\nMergeRight=-5.0\nMergeTop=250\nMergeBottom=100000\n"
       "MainMinimize=TRUE\nMainWidth=40000\nMainHeight=99999",
       [](PrintSettings& s) {
         s.PRNFONTNAME = "Arial";
         s.BOTTITL = 5;
         s.MAINMINIMIZE = true;
       }},
      {"values that are no number keep their start values",
       "Orientation=x\nFontName=Arial\nFontPoint=abc\nFontPitch=-\nRowDoc=abc\nAmoBand=.\n"
       "MergeLeft=abc\nMergeRight=nan\nMergeTop=nan\nMergeBottom=inf\nMainWidth=wide",
       [](PrintSettings& s) { s.PRNFONTNAME = "Arial"; }},
      {"numbers beyond 32 bits are out of range as written, not wrapped",
       "Orientation=4294967298\nFontName=Arial\nFontPoint=4294967308\nFontPitch=-4294967295\n"
       "FontCond=4294967346\nTopTitl=4294967298\nBotTitl=99999999999\nRowList=-4294967286\n"
       "ColList=000000000000000000004294967376\nRowDoc=4294967306\nWitBand=18446744073709551716\n"
       "AmoBand=99999999999999999999999999999999\nMergeLeft=10\nMergeRight=10\nMergeTop=10\n"
       "MergeBottom=10\nMainMinimize=TRUE\nMainWidth=4294967396\nMainHeight=-4294966796",
       [](PrintSettings& s) {
         s.PRNFONTNAME = "Arial";
         s.MAINMINIMIZE = true;
       }},
      {"leading zeros do not count against the range",
       "Orientation=0000000000000000000000002\nTopTitl=+000000000000000000000007\nRowDoc=66\n"
       "MergeLeft=10\nMergeRight=10\nMergeTop=10\nMergeBottom=10",
       [](PrintSettings& s) {
         s.PRNORIENTATION = 2;
         s.TOPTITL = 7;
       }},
      {"numbers with a sign or a point first are numbers",
       "Orientation=+2\nRowDoc=60 lines\nMergeLeft=.5\nMergeRight=-0\nMergeTop=10\n"
       "MergeBottom=10",
       [](PrintSettings& s) {
         s.PRNORIENTATION = 2;
         s.ROWDOC = 60;
         s.MELEFT = 0.5f;
         s.MERIGHT = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qxtest::TempDir dir;
    std::string text = std::string("[R.TXT]\n") + c.lines + "\n";
    qxtest::WriteFile(dir / "PRINT.INI", text);
    PrintSettings want;
    c.want(want);
    const PrintSettings got = ReadFrom(dir / "PRINT.INI", "R.TXT");
    EXPECT_TRUE(got == want) << "orientation " << got.PRNORIENTATION << " point "
                             << got.PRNFONTPOINT << " pitch " << got.PRNFONTPITCH << " cond "
                             << got.PRNFONTCOND << " header " << got.TOPTITL << "-"
                             << got.BOTTITL << " rows " << got.ROWLIST << " cols "
                             << got.COLLIST << " rowdoc " << got.ROWDOC << " bands "
                             << got.WITBAND << "x" << got.AMOBAND << " window "
                             << got.MAINWIDTH << "x" << got.MAINHEIGHT << " margins "
                             << got.MELEFT << " " << got.MERIGHT << " " << got.METOP << " "
                             << got.MEBOTTOM << " port " << got.CLPT;
  }
}

// Holds a file open so that no one else may open it, as another program can.
class Locked {
 public:
  explicit Locked(const std::string& path)
      : h_(CreateFileW(rt::ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Locked() { Release(); }
  bool Held() const { return h_ != INVALID_HANDLE_VALUE; }
  void Release() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_;
};

TEST(PrintSettings, AFileThatDoesNotOpenIsNoSectionOfZeros) {
  qxtest::TempDir dir;
  const std::string path = dir / "PRINT.INI";
  ASSERT_TRUE(qxtest::WriteFile(path, "[R.TXT]\r\nOrientation=2\r\nRowDoc=60\r\n"));
  {
    Locked lock(path);
    ASSERT_TRUE(lock.Held());
    PrintSettings s;
    EXPECT_FALSE(ReadPrintSettings(Ini(path), "R.TXT", s));
    EXPECT_TRUE(s == PrintSettings{});
  }
  PrintSettings s;
  EXPECT_TRUE(ReadPrintSettings(Ini(path), "R.TXT", s));
  EXPECT_EQ(s.ROWDOC, 60);
  // No file at all is no failure.
  EXPECT_TRUE(ReadPrintSettings(Ini(dir / "NONE.INI"), "R.TXT", s));
}

TEST(PrintSettings, ASaveThatFailsIsAnswered) {
  qxtest::TempDir dir;
  const std::string path = dir / "PRINT.INI";
  const std::string before = "[R.TXT]\r\nRowDoc=60\r\n";
  const PrintSettings s;
  {
    SCOPED_TRACE("locked by another program");
    ASSERT_TRUE(qxtest::WriteFile(path, before));
    Locked lock(path);
    ASSERT_TRUE(lock.Held());
    Ini ini(path);
    EXPECT_FALSE(WritePrintSettings(ini, "R.TXT", s, WindowState{}));
  }
  EXPECT_EQ(qxtest::ReadFile(path), before);
  {
    SCOPED_TRACE("no folder to make the file in");
    Ini ini(dir / "NONE\\PRINT.INI");
    EXPECT_FALSE(WritePrintSettings(ini, "R.TXT", s, WindowState{}));
  }
  {
    // A line break would add lines of its own: the whole save fails, no key is written.
    SCOPED_TRACE("one value not written");
    PrintSettings broken;
    broken.CLPT = "LPT2:\r\n[R.TXT]";
    Ini ini(path);
    EXPECT_FALSE(WritePrintSettings(ini, "R.TXT", broken, WindowState{}));
    EXPECT_EQ(qxtest::ReadFile(path), before);
  }
  Ini ini(path);
  EXPECT_TRUE(WritePrintSettings(ini, "R.TXT", s, WindowState{}));
  EXPECT_EQ(ReadFrom(path, "R.TXT").ROWDOC, 66);
}

// Another thread holds the file's turn, as a process in the middle of a save does.
class TurnHeldElsewhere {
 public:
  explicit TurnHeldElsewhere(const std::string& path) : path_(path) {
    held_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, &TurnHeldElsewhere::Main, this, 0, nullptr);
    HANDLE both[2] = {held_, thread_};
    ok_ = thread_ && WaitForMultipleObjects(2, both, FALSE, 60000) == WAIT_OBJECT_0;
  }
  ~TurnHeldElsewhere() {
    SetEvent(done_);
    if (thread_) {
      WaitForSingleObject(thread_, 60000);
      CloseHandle(thread_);
    }
    CloseHandle(held_);
    CloseHandle(done_);
  }
  bool Held() const { return ok_; }

 private:
  static DWORD WINAPI Main(void* p) {
    auto* self = static_cast<TurnHeldElsewhere*>(p);
    qx::viewer::FileMutex mutex(self->path_);
    if (!mutex.Lock(60000)) return 1;
    SetEvent(self->held_);
    WaitForSingleObject(self->done_, 60000);
    return 0;
  }
  std::string path_;
  HANDLE held_, done_, thread_;
  bool ok_ = false;
};

// A read or a save that cannot have the file's turn (another holds it for longer than the
// wait, or its name is taken by an object that is no mutex) touches nothing and answers
// FALSE, which the viewer says.
TEST(PrintSettings, AReadOrSaveThatCannotHaveTheFilesTurnIsAnswered) {
  qxtest::TempDir dir;
  const std::string path = dir / "PRINT.INI";
  const std::string before = "[R.TXT]\r\nRowDoc=60\r\n";
  ASSERT_TRUE(qxtest::WriteFile(path, before));
  PrintSettings s;
  s.ROWDOC = 30;
  {
    SCOPED_TRACE("held by another");
    TurnHeldElsewhere other(path);
    ASSERT_TRUE(other.Held());
    Ini ini(path, 0);
    EXPECT_FALSE(WritePrintSettings(ini, "R.TXT", s, WindowState{}));
    PrintSettings read;
    EXPECT_FALSE(ReadPrintSettings(ini, "R.TXT", read));
    EXPECT_TRUE(read == PrintSettings{});
  }
  {
    SCOPED_TRACE("name taken by an event");
    HANDLE squatter = CreateEventW(nullptr, TRUE, FALSE, qx::viewer::FileMutexName(path).c_str());
    ASSERT_NE(squatter, nullptr);
    Ini ini(path);
    EXPECT_FALSE(WritePrintSettings(ini, "R.TXT", s, WindowState{}));
    CloseHandle(squatter);
  }
  EXPECT_EQ(qxtest::ReadFile(path), before);
  Ini ini(path, 0);
  EXPECT_TRUE(WritePrintSettings(ini, "R.TXT", s, WindowState{}));
  EXPECT_EQ(ReadFrom(path, "R.TXT").ROWDOC, 30);
}

// Every spelling of one file's path gives one name of the turn, another file another; the name
// holds no backslash after its namespace and has one length whatever the path.
TEST(PrintSettings, OneFileHasOneTurnWhateverItsPathsSpelling) {
  using qx::viewer::FileMutexName;
  qxtest::TempDir dir;
  const std::string leaf = "Настройки печати", folder = dir / leaf, path = folder + "\\PRINT.INI";
  ASSERT_TRUE(CreateDirectoryW(rt::ToWide(folder).c_str(), nullptr));
  ASSERT_TRUE(qxtest::WriteFile(path, ""));
  const std::wstring name = FileMutexName(path);
  ASSERT_EQ(name.rfind(L"Global\\", 0), 0u);
  EXPECT_EQ(name.find(L'\\', 7), std::wstring::npos);
  EXPECT_EQ(FileMutexName(dir / std::string(200, 'x') + "\\PRINT.INI").size(), name.size());
  EXPECT_EQ(FileMutexName("PRINT.INI").size(), name.size());
  std::vector<std::string> spellings = {
      dir / "настройки ПЕЧАТИ\\print.ini",
      folder + "\\.\\PRINT.INI",
      folder + "\\..\\" + leaf + "\\PRINT.INI",
      folder + "/PRINT.INI",
  };
  wchar_t shortName[MAX_PATH];
  const DWORD n = GetShortPathNameW(rt::ToWide(folder).c_str(), shortName, MAX_PATH);
  if (n > 0 && n < MAX_PATH) spellings.push_back(rt::FromWide(shortName) + "\\PRINT.INI");
  for (const std::string& spelling : spellings)
    EXPECT_EQ(FileMutexName(spelling), name) << spelling;
  // Relative to the current folder.
  wchar_t current[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(rt::ToWide(dir.Path()).c_str()));
  const std::wstring relative = FileMutexName(leaf + "\\PRINT.INI");
  SetCurrentDirectoryW(current);
  EXPECT_EQ(relative, name);
  for (const std::string& other : {dir / "PRINT.INI", folder + "\\PRINT2.INI"})
    EXPECT_NE(FileMutexName(other), name) << other;
}

// The settings a saving child writes for its document.
PrintSettings SettingsOf(int child) {
  PrintSettings s;
  s.ROWLIST = 10 + child;
  s.WIDTHLIST = "1," + std::to_string(40 + child);
  s.CLPT = "LPT" + std::to_string(child) + ":";
  return s;
}

// The sections of an INI file's text in order, each with its "key=value" lines.
std::vector<std::pair<std::string, std::vector<std::string>>> Sections(const std::string& text) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '[')
      out.emplace_back(line, std::vector<std::string>{});
    else if (!out.empty())
      out.back().second.push_back(line);
  }
  return out;
}

std::vector<std::string> OtherSection(int i) {
  return {"Orientation=2", "RowList=" + std::to_string(i), "WidthList=1," + std::to_string(i + 2),
          "Port=LPT" + std::to_string(1 + i % 3) + ":", "RowDoc=" + std::to_string(i + 1),
          "MergeLeft=10.0", "MergeRight=10.0", "MergeTop=10.0", "MergeBottom=10.0"};
}

std::string OtherName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "OTHER%03d.TXT", i);
  return name;
}

// Saves the settings of document DOC<n> a few times, once the start is given.
QX_CHILD(print_ini_save) {
  if (argc < 6) return 2;
  HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, argv[4]);
  if (!go || WaitForSingleObject(go, 60000) != WAIT_OBJECT_0) return 3;
  const int child = std::atoi(argv[3]);
  bool ok = true;
  for (int round = std::atoi(argv[5]); round > 0; --round) {
    Ini ini(argv[2]);
    ok &= WritePrintSettings(ini, SettingsSection("DOC" + std::to_string(child) + ".TXT"),
                             SettingsOf(child), WindowState{true, 700, 500});
  }
  return ok ? 0 : 1;
}

// Reads another document's section a few times while the saves go on: always whole.
QX_CHILD(print_ini_look) {
  if (argc < 5) return 2;
  HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, argv[3]);
  if (!go || WaitForSingleObject(go, 60000) != WAIT_OBJECT_0) return 3;
  for (int round = std::atoi(argv[4]); round > 0; --round) {
    PrintSettings s;
    if (!ReadPrintSettings(Ini(argv[2]), SettingsSection(OtherName(50)), s)) return 4;
    if (s.ROWLIST != 50 || s.ROWDOC != 51 || s.CLPT != "LPT3:" || s.PRNORIENTATION != 2) return 5;
  }
  return 0;
}

// Several processes save their documents' sections at once, through two spellings of the
// file's path, while another reads: every other document's section stays whole, once, and
// each save is there once, with all its keys.
TEST(PrintSettings, SavesOfSeveralProcessesAtOnceLoseNoSection) {
  qxtest::TempDir dir;
  const std::string folder = dir / "Общие настройки", path = folder + "\\PRINT.INI";
  ASSERT_TRUE(CreateDirectoryW(rt::ToWide(folder).c_str(), nullptr));
  std::string text;
  for (int i = 0; i < 100; ++i) {
    text += '[' + OtherName(i) + "]\r\n";
    for (const std::string& line : OtherSection(i)) text += line + "\r\n";
  }
  ASSERT_TRUE(qxtest::WriteFile(path, text));
  const std::string other = dir / "общие НАСТРОЙКИ\\.\\print.ini";
  const std::string start = "qxprintini" + std::to_string(GetCurrentProcessId());
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, start.c_str());
  ASSERT_NE(go, nullptr);
  constexpr int kSavers = 4;
  std::vector<std::string> commands;
  for (int child = 1; child <= kSavers; ++child)
    commands.push_back(qxtest::ChildCommandLine(
        "print_ini_save",
        "\"" + (child % 2 ? path : other) + "\" " + std::to_string(child) + " " + start + " 3"));
  commands.push_back(qxtest::ChildCommandLine("print_ini_look", "\"" + path + "\" " + start + " 20"));
  std::vector<HANDLE> children;
  for (const std::string& command : commands) {
    std::wstring cmd = rt::ToWide(command);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
      break;
    CloseHandle(pi.hThread);
    children.push_back(pi.hProcess);
  }
  SetEvent(go);
  ASSERT_EQ(children.size(), commands.size());
  for (size_t i = 0; i < children.size(); ++i) {
    DWORD code = 99;
    EXPECT_EQ(WaitForSingleObject(children[i], 120000), WAIT_OBJECT_0);
    GetExitCodeProcess(children[i], &code);
    EXPECT_EQ(code, 0u) << commands[i];
    CloseHandle(children[i]);
  }
  CloseHandle(go);

  const auto sections = Sections(qxtest::ReadFile(path));
  std::map<std::string, int> seen;
  for (const auto& [name, lines] : sections) ++seen[name];
  for (int i = 0; i < 100; ++i) {
    const std::string name = '[' + OtherName(i) + ']';
    EXPECT_EQ(seen[name], 1) << name;
    for (const auto& [section, lines] : sections) {
      if (section == name) {
        EXPECT_EQ(lines, OtherSection(i)) << name;
      }
    }
  }
  for (int child = 1; child <= kSavers; ++child) {
    const std::string doc = "DOC" + std::to_string(child) + ".TXT";
    EXPECT_EQ(seen["[" + doc + "]"], 1) << doc;
    PrintSettings want = SettingsOf(child);
    want.MAINMINIMIZE = true;
    want.MAINWIDTH = 700;
    want.MAINHEIGHT = 500;
    EXPECT_TRUE(ReadFrom(path, doc) == want) << doc;
  }
  EXPECT_EQ(seen.size(), 100u + kSavers);
}

// Every name in a folder, hidden ones too.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> out;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW(rt::ToWide(folder + "\\*").c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::string name = rt::FromWide(d.cFileName);
    if (name != "." && name != "..") out.push_back(name);
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return out;
}

// Other documents' sections, each as OtherSection(i) gives it.
std::string OtherSections(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += '[' + OtherName(i) + "]\r\n";
    for (const std::string& line : OtherSection(i)) text += line + "\r\n";
  }
  return text;
}

// A save that cannot be done whole (the disk full at a write, the new file not put in place,
// the old one not read) answers FALSE and leaves the file byte for byte, or no file where
// there was none, and nothing beside it.
TEST(PrintSettings, ASaveThatFailsAnyStepLeavesTheFileAsItWas) {
  using rt::seams::FileOp;
  using rt::seams::FileOpCall;
  struct Row {
    const char* what;
    FileOp op;
    unsigned long error;
    bool needsAFile;  // a step that only a file already there has
  };
  const Row rows[] = {
      {"the new file cannot be made", FileOp::Create, ERROR_DISK_FULL, false},
      {"the disk is full at a write", FileOp::Write, ERROR_DISK_FULL, false},
      {"the data do not reach the disk", FileOp::Flush, ERROR_DISK_FULL, false},
      {"the new file does not close", FileOp::Close, ERROR_DISK_FULL, false},
      {"its attributes cannot be set", FileOp::SetAttributes, ERROR_ACCESS_DENIED, false},
      {"it cannot take the file's place", FileOp::Replace, ERROR_SHARING_VIOLATION, false},
      {"the file does not open", FileOp::Open, ERROR_SHARING_VIOLATION, true},
      {"the file cannot be read", FileOp::Read, ERROR_READ_FAULT, true},
  };
  // The last section as the full disk cut it off: the new file would end in its middle.
  const std::string before = OtherSections(270) + "[LAST.TXT]\r\nRowList=77\r\n";
  PrintSettings s;
  s.ROWDOC = 30;
  for (const bool fileThere : {true, false}) {
    for (const Row& r : rows) {
      if (r.needsAFile && !fileThere) continue;
      for (const char* doc : {"NEW.TXT", "OTHER005.TXT"}) {
        SCOPED_TRACE(std::string(r.what) + (fileThere ? ", file there, " : ", no file, ") + doc);
        qxtest::TempDir dir;
        const std::string path = dir / "PRINT.INI";
        if (fileThere) {
          ASSERT_TRUE(qxtest::WriteFile(path, before));
        }
        const std::vector<std::string> names = Names(dir.Path());
        int faults = 0;
        {
          auto fault = rt::seams::FileFaultSeam().Install([&](const FileOpCall& call) {
            if (call.op != r.op) return 0ul;
            ++faults;
            return r.error;
          });
          Ini ini(path);
          EXPECT_FALSE(WritePrintSettings(ini, doc, s, WindowState{true, 700, 500}));
        }
        EXPECT_GT(faults, 0);
        EXPECT_EQ(Names(dir.Path()), names);
        if (fileThere) {
          EXPECT_EQ(qxtest::ReadFile(path), before);
        }
      }
    }
  }
  // Without a fault the same save is done, and the last section is whole.
  qxtest::TempDir dir;
  const std::string path = dir / "PRINT.INI";
  ASSERT_TRUE(qxtest::WriteFile(path, before));
  Ini ini(path);
  EXPECT_TRUE(WritePrintSettings(ini, "NEW.TXT", s, WindowState{true, 700, 500}));
  EXPECT_EQ(ReadFrom(path, "NEW.TXT").ROWDOC, 30);
  EXPECT_EQ(ReadFrom(path, "LAST.TXT").ROWLIST, 77);
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"PRINT.INI"});
}

// A key set in a file's text changes only its own line, as the private-profile functions
// change it; every other byte stays, and the private-profile functions read the result.
TEST(PrintSettings, ASaveChangesOnlyItsOwnLines) {
  struct Row {
    const char* what;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  };
  const Row rows[] = {
      {"a key in place, its spelling kept", "[A]\r\nx=1\r\n[R.TXT]\r\nPreViewWidth=1\r\ny=2\r\n",
       "R.TXT", "PreviewWidth", "640", "[A]\r\nx=1\r\n[R.TXT]\r\nPreViewWidth=640\r\ny=2\r\n"},
      {"names in any case, blanks round them", "[r.txt]\r\n  ROWDOC = 5\r\n", "R.TXT", "RowDoc",
       "60", "[r.txt]\r\nROWDOC=60\r\n"},
      {"a new key after the section's last, before blank lines",
       "[R.TXT]\r\nx=1\r\n; note\r\n\r\n\r\n[B]\r\ny=2", "R.TXT", "RowDoc", "60",
       "[R.TXT]\r\nx=1\r\n; note\r\nRowDoc=60\r\n\r\n\r\n[B]\r\ny=2"},
      {"a new key in a last section without a line end", "[A]\nx=1\n[R.TXT]\nx=2", "R.TXT",
       "RowDoc", "60", "[A]\nx=1\n[R.TXT]\nx=2\r\nRowDoc=60\r\n"},
      {"a new section at the end of a file without a line end", "[A]\r\nx=1", "R.TXT", "RowDoc",
       "60", "[A]\r\nx=1\r\n[R.TXT]\r\nRowDoc=60\r\n"},
      {"an empty file", "", "R.TXT", "RowDoc", "60", "[R.TXT]\r\nRowDoc=60\r\n"},
      {"only the first section of the name", "[R.TXT]\r\nx=1\r\n[R.TXT]\r\nRowDoc=5\r\n", "R.TXT",
       "RowDoc", "60", "[R.TXT]\r\nx=1\r\nRowDoc=60\r\n[R.TXT]\r\nRowDoc=5\r\n"},
      {"a name with ] and ;", "[A]B;C.TXT]\r\nRowDoc=5\r\n[A]\r\nRowDoc=7\r\n", "A]B;C.TXT",
       "RowDoc", "60", "[A]B;C.TXT]\r\nRowDoc=60\r\n[A]\r\nRowDoc=7\r\n"},
      {"a key that is only a prefix is another key", "[R.TXT]\r\nRowDocs=5\r\n", "R.TXT",
       "RowDoc", "60", "[R.TXT]\r\nRowDocs=5\r\nRowDoc=60\r\n"},
      {"line ends of every kind kept", "[A]\rx=1\n\n[R.TXT]\r\r\nRowDoc=5\r\n", "R.TXT",
       "RowDoc", "60", "[A]\rx=1\n\n[R.TXT]\r\r\nRowDoc=60\r\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    qx::viewer::IniText text(r.before);
    ASSERT_TRUE(text.Set(r.section, r.key, r.value));
    EXPECT_EQ(text.Bytes(), r.after);
    qxtest::TempDir dir;
    ASSERT_TRUE(qxtest::WriteFile(dir / "PRINT.INI", text.Bytes()));
    EXPECT_EQ(IniFile(dir / "PRINT.INI").GetString(r.section, r.key), r.value);
  }
  // A Cyrillic name is found as the private-profile functions find it: in the OEM code page its
  // bytes read as other letters, so another letter case is another section there.
  const std::string lower = rt::ToOem("отчет.txt"), upper = rt::ToOem("ОТЧЕТ.TXT");
  qx::viewer::IniText text("[" + lower + "]\r\nRowDoc=5\r\n");
  EXPECT_TRUE(text.HasSection(lower));
  EXPECT_FALSE(text.HasSection(upper));
  EXPECT_TRUE(qx::viewer::IniText("[отчет.txt]\r\n").HasSection("ОТЧЕТ.TXT"));
  ASSERT_TRUE(text.Set(lower, "RowDoc", "60"));
  EXPECT_EQ(text.Bytes(), "[" + lower + "]\r\nRowDoc=60\r\n");
  // A line break in a name or a value is refused, and nothing changes.
  for (const char* bad : {"a\r\nb", "a\rb", "a\nb"}) {
    EXPECT_FALSE(text.Set("R.TXT", "RowDoc", bad));
    EXPECT_FALSE(text.Set(bad, "RowDoc", "1"));
    EXPECT_FALSE(text.Set("R.TXT", bad, "1"));
  }
  EXPECT_EQ(text.Bytes(), "[" + lower + "]\r\nRowDoc=60\r\n");
}

// When the reading at opening failed, the viewer holds start values, not the document's: a
// save writes only what was changed since, over the section as the file has it then; the
// window's saved size stays. Without a section the start values were right, and all is written.
TEST(PrintSettings, AfterAFailedReadOnlyTheChangedSettingsAreWritten) {
  const std::string stored =
      "[R.TXT]\r\nOrientation=2\r\nFontName=Arial\r\nTopTitl=1\r\nWidthList=1,80\r\n"
      "MergeLeft=25.0\r\nRowDoc=60\r\nPort=LPT3:\r\nMainMinimize=TRUE\r\nMainWidth=500\r\n"
      "MainHeight=400\r\n";
  const PrintSettings opened;  // the start values, taken when the read failed
  PrintSettings now = opened;
  now.ROWDOC = 55;
  now.MELEFT = 12.5f;
  now.PREVIEWMINIMIZE = true;
  now.PREVIEWWIDTH = 640;
  now.PREVIEWHEIGHT = 480;
  const WindowState window{true, 700, 300};
  {
    SCOPED_TRACE("the section is there");
    qxtest::TempDir dir;
    const std::string path = dir / "PRINT.INI";
    ASSERT_TRUE(qxtest::WriteFile(path, stored + "[OTHER.TXT]\r\nRowDoc=10\r\n"));
    Ini ini(path);
    ASSERT_TRUE(WritePrintSettings(ini, "R.TXT", now, window, &opened));
    EXPECT_EQ(qxtest::ReadFile(path),
              "[R.TXT]\r\nOrientation=2\r\nFontName=Arial\r\nTopTitl=1\r\nWidthList=1,80\r\n"
              "MergeLeft=12.5\r\nRowDoc=55\r\nPort=LPT3:\r\nMainMinimize=TRUE\r\nMainWidth=500\r\n"
              "MainHeight=400\r\nPreviewMinimize=TRUE\r\nPreviewWidth=640\r\nPreviewHeight=480\r\n"
              "[OTHER.TXT]\r\nRowDoc=10\r\n");
  }
  for (const bool fileThere : {true, false}) {
    SCOPED_TRACE(fileThere ? "another document's section only" : "no file");
    qxtest::TempDir dir;
    const std::string path = dir / "PRINT.INI";
    if (fileThere) {
      ASSERT_TRUE(qxtest::WriteFile(path, "[OTHER.TXT]\r\nRowDoc=10\r\n"));
    }
    Ini ini(path);
    ASSERT_TRUE(WritePrintSettings(ini, "R.TXT", now, window, &opened));
    PrintSettings want = now;
    want.MAINMINIMIZE = true;
    want.MAINWIDTH = 700;
    want.MAINHEIGHT = 300;
    EXPECT_TRUE(ReadFrom(path, "R.TXT") == want);
  }
  {
    SCOPED_TRACE("the file cannot be read again");
    qxtest::TempDir dir;
    const std::string path = dir / "PRINT.INI";
    ASSERT_TRUE(qxtest::WriteFile(path, stored));
    Locked lock(path);
    ASSERT_TRUE(lock.Held());
    Ini ini(path);
    EXPECT_FALSE(WritePrintSettings(ini, "R.TXT", now, window, &opened));
    lock.Release();
    EXPECT_EQ(qxtest::ReadFile(path), stored);
  }
}

// The two settings a saving child alternates between.
PrintSettings KeptSaving(int round) {
  PrintSettings s;
  s.ROWLIST = round % 2 ? 31 : 62;
  s.WIDTHLIST = round % 2 ? "1,31" : "1,62";
  s.CLPT = round % 2 ? "LPT2:" : "LPT3:";
  s.PREVIEWMINIMIZE = round % 2 == 0;
  s.PREVIEWWIDTH = 640;
  s.PREVIEWHEIGHT = 480;
  return s;
}

// Saves document KILLED.TXT's section over and over until it is killed; says when the first
// save is done.
QX_CHILD(print_ini_keep_saving) {
  if (argc < 4) return 2;
  HANDLE saved = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
  if (!saved) return 3;
  const ULONGLONG until = GetTickCount64() + 60000;
  for (int round = 0; GetTickCount64() < until; ++round) {
    Ini ini(argv[2]);
    if (!WritePrintSettings(ini, "KILLED.TXT", KeptSaving(round), WindowState{true, 700, 500}))
      return 1;
    if (round == 0) SetEvent(saved);
  }
  return 0;
}

// A process killed at any moment of its saves leaves a file of every other document's section,
// whole, once and in its place, and its own section as one save or the other wrote it; the
// file it was making is removed by the next save there.
TEST(PrintSettings, ASaveKilledAtAnyMomentLeavesEveryOtherSectionWhole) {
  qxtest::TempDir dir;
  const std::string path = dir / "PRINT.INI";
  constexpr int kOthers = 5000;
  ASSERT_TRUE(qxtest::WriteFile(path, OtherSections(kOthers)));
  const std::string savedName = "qxkeepsaving" + std::to_string(GetCurrentProcessId());
  HANDLE saved = CreateEventA(nullptr, TRUE, FALSE, savedName.c_str());
  ASSERT_NE(saved, nullptr);
  // The killed document's section as each of its two saves leaves it, one after the other as
  // the child makes them (a save keeps the keys it does not write).
  std::vector<std::string> killedLines[2];
  {
    qxtest::TempDir alone;
    for (int round : {0, 1}) {
      Ini ini(alone / "PRINT.INI");
      ASSERT_TRUE(
          WritePrintSettings(ini, "KILLED.TXT", KeptSaving(round), WindowState{true, 700, 500}));
      killedLines[round] = Sections(qxtest::ReadFile(alone / "PRINT.INI")).at(0).second;
    }
  }
  constexpr int kKills = 12;
  DWORD deadProcess = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    ResetEvent(saved);
    // Moments spread over a few saves.
    const unsigned long w = qxtest::KillChildWhen(
        "print_ini_keep_saving", "\"" + path + "\" " + savedName, saved,
        static_cast<unsigned long>(kill * 37 % 53), &deadProcess);
    ASSERT_EQ(w, WAIT_OBJECT_0) << "the child did not save";

    const auto sections = Sections(qxtest::ReadFile(path));
    ASSERT_EQ(sections.size(), kOthers + 1u);
    int whole = 0;
    for (int i = 0; i < kOthers; ++i)
      whole +=
          sections[i].first == '[' + OtherName(i) + ']' && sections[i].second == OtherSection(i);
    EXPECT_EQ(whole, kOthers);
    EXPECT_EQ(sections.back().first, "[KILLED.TXT]");
    EXPECT_TRUE(sections.back().second == killedLines[0] ||
                sections.back().second == killedLines[1]);
  }
  CloseHandle(saved);
  // A file as a killed save leaves it, and a user's file that only looks like one.
  const std::string left = rt::FromWide(rt::TempFileName(rt::TempKind::Settings, deadProcess, 7));
  ASSERT_TRUE(qxtest::WriteFile(dir / left, "[X]\r\n"));
  ASSERT_TRUE(SetFileAttributesW(rt::ToWide(dir / left).c_str(), FILE_ATTRIBUTE_HIDDEN));
  const std::string users = "~pi1-1.tmp";
  ASSERT_TRUE(qxtest::WriteFile(dir / users, "mine"));
  Ini ini(path);
  EXPECT_TRUE(WritePrintSettings(ini, "LAST.TXT", PrintSettings{}, WindowState{}));
  std::vector<std::string> names = Names(dir.Path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"PRINT.INI", users}));
}

TEST(PrintSettings, OnlyPortraitOrLandscapeReachesThePrinter) {
  EXPECT_EQ(qx::viewer::PrinterOrientation(1), 1);
  EXPECT_EQ(qx::viewer::PrinterOrientation(2), 2);
  EXPECT_EQ(qx::viewer::PrinterOrientation(0), 0);
  EXPECT_EQ(qx::viewer::PrinterOrientation(3), 0);
}

TEST(PrintSettings, MarginsAsThePictureShowsThem) {
  EXPECT_EQ(qx::viewer::MarginText(10), "10.0");
  EXPECT_EQ(qx::viewer::MarginText(5), " 5.0");
  EXPECT_EQ(qx::viewer::MarginText(12.25f), "12.3");
  EXPECT_EQ(qx::viewer::MarginText(99.9f), "99.9");
  EXPECT_EQ(qx::viewer::MarginText(100), "**.*");
}

// Every setting but these ones asks the question when it changed.
TEST(PrintSettings, AnyChangedSettingDiffersAndOnlyThat) {
  const PrintSettings a;
  EXPECT_TRUE(a == PrintSettings{});
  const std::function<void(PrintSettings&)> changes[] = {
      [](PrintSettings& s) { s.PRNORIENTATION = 2; },
      [](PrintSettings& s) { s.PRNFONTPOINT = 9; },
      [](PrintSettings& s) { s.PRNFONTNAME = "courier new"; },   // case counts
      [](PrintSettings& s) { s.PRNFONTNAME = "Courier New "; },  // trailing blanks count
      [](PrintSettings& s) { s.PRNFONTPITCH = 1; },
      [](PrintSettings& s) { s.PRNFONTCOND = 99; },
      [](PrintSettings& s) { s.TOPTITL = 1; },
      [](PrintSettings& s) { s.BOTTITL = 1; },
      [](PrintSettings& s) { s.ROWLIST = 60; },
      [](PrintSettings& s) { s.COLLIST = 1; },
      [](PrintSettings& s) { s.WIDTHLIST = '1'; },
      [](PrintSettings& s) { s.MELEFT = 10.5f; },
      [](PrintSettings& s) { s.MERIGHT = 9; },
      [](PrintSettings& s) { s.METOP = 0; },
      [](PrintSettings& s) { s.MEBOTTOM = 11; },
      [](PrintSettings& s) { s.ROWDOC = 65; },
      [](PrintSettings& s) { s.CUPRTEXTPRN = 'x'; },
      [](PrintSettings& s) { s.LISTWIDTH = '1'; },
      [](PrintSettings& s) { s.WITBAND = 1; },
      [](PrintSettings& s) { s.AMOBAND = 1; },
      [](PrintSettings& s) { s.MAINMINIMIZE = true; },
      [](PrintSettings& s) { s.MAINHEIGHT = 1; },
      [](PrintSettings& s) { s.MAINWIDTH = 1; },
      [](PrintSettings& s) { s.PREVIEWMINIMIZE = true; },
      [](PrintSettings& s) { s.PREVIEWHEIGHT = 1; },
      [](PrintSettings& s) { s.PREVIEWWIDTH = 1; },
      [](PrintSettings& s) { s.CLPT = "LPT2:"; },
  };
  int i = 0;
  for (const auto& change : changes) {
    PrintSettings b;
    change(b);
    EXPECT_FALSE(a == b) << "change " << i;
    ++i;
  }
}

// Child modes for the cross-check with Python (print_settings_test.sh).
QX_CHILD(print_ini_write) {
  if (argc < 3) return 2;
  Ini ini(argv[2]);
  PrintSettings s;
  s.CUPRTEXTPRN = "Сжатый";
  s.MERIGHT = 7.5f;
  WritePrintSettings(ini, SettingsSection("отчет.txt"), s, WindowState{true, 800, 600});
  return 0;
}

QX_CHILD(print_ini_read) {
  if (argc < 3) return 2;
  const PrintSettings s = ReadFrom(argv[2], "итоги.txt");
  return s.PRNORIENTATION == 2 && s.MELEFT == 12.5f && s.ROWDOC == 55 && s.CLPT == "LPT3:" &&
                 s.CUPRTEXTPRN == "Обычный" && s.PRNFONTNAME == "Courier New"
             ? 0
             : 1;
}

}  // namespace

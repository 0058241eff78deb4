// The print settings per document: start values, reading with the missing-key rules and range
// checks, writing (also read back by Python, print_settings_test.sh), the section names, and
// the comparison that decides the save question.
#include "viewer/settings/print_settings.h"
#include "viewer/settings/file_mutex.h"
#include "viewer/settings/ini_settings_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "qx_test.h"
#include "rt/codepage.h"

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
  ~Locked() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  bool Held() const { return h_ != INVALID_HANDLE_VALUE; }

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

// One key that does not reach the file (a full disk) makes the whole save fail, and the other
// keys are still written.
class FailingKey : public Ini {
 public:
  FailingKey(std::string path, std::string key) : Ini(std::move(path)), key_(std::move(key)) {}
  bool SetString(const std::string& s, const std::string& k, const std::string& v) override {
    return k != key_ && Ini::SetString(s, k, v);
  }

 private:
  std::string key_;
};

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
    SCOPED_TRACE("one value not written");
    FailingKey ini(path, "MergeTop");
    EXPECT_FALSE(WritePrintSettings(ini, "R.TXT", s, WindowState{}));
    const std::string bytes = qxtest::ReadFile(path);
    EXPECT_EQ(bytes.find("MergeTop"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Port=LPT1:"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("RowDoc=66"), std::string::npos) << bytes;
  }
  Ini ini(path);
  EXPECT_TRUE(WritePrintSettings(ini, "R.TXT", s, WindowState{}));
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
    text += "[" + OtherName(i) + "]\r\n";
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
    const std::string name = "[" + OtherName(i) + "]";
    EXPECT_EQ(seen[name], 1) << name;
    for (const auto& [section, lines] : sections)
      if (section == name) EXPECT_EQ(lines, OtherSection(i)) << name;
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
      [](PrintSettings& s) { s.WIDTHLIST = "1"; },
      [](PrintSettings& s) { s.MELEFT = 10.5f; },
      [](PrintSettings& s) { s.MERIGHT = 9; },
      [](PrintSettings& s) { s.METOP = 0; },
      [](PrintSettings& s) { s.MEBOTTOM = 11; },
      [](PrintSettings& s) { s.ROWDOC = 65; },
      [](PrintSettings& s) { s.CUPRTEXTPRN = "x"; },
      [](PrintSettings& s) { s.LISTWIDTH = "1"; },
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

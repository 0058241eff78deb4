// INI files through the Windows private-profile functions, on real files.
#include "quarnex/inifile.h"

#include <string>
#include <utility>
#include <vector>

#include "qx_test.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The values that the cross-check with Python writes and reads back; keep in step with
// inifile_test.sh.
const Pairs kCrossValues = {
    {"plain", "abc"},
    {"cyrillic", "Итого за месяц: ёжик ЁЖИК"},
    {"equals", "x=y"},
    {"number", "-42"},
};

TEST(IniFile, StringsRoundTrip) {
  qxtest::TempDir dir;
  IniFile ini(dir / "Настройки.ini");
  struct Case {
    const char* key;
    // SetString gets `written` and GetString must return `read`. The two differ where reading
    // trims the blanks around a value ("  abc  " comes back as "abc") or cuts its length (3000 'z'
    // come back as 2047).
    std::string written, read;
  } cases[] = {
      {"plain", "abc", "abc"},
      {"blanks", "  abc  ", "abc"},
      {"cyrillic", "Итого: Ёлка и ёж", "Итого: Ёлка и ёж"},
      {"equals", "b=x=y", "b=x=y"},
      {"empty", "", ""},
      {"long", std::string(3000, 'z'), std::string(2047, 'z')},
  };
  // All writes run before any read, so each read also shows that the later writes to the same
  // section kept the earlier keys.
  for (const auto& c : cases) EXPECT_TRUE(ini.SetString("Раздел", c.key, c.written)) << c.key;
  for (const auto& c : cases) EXPECT_EQ(ini.GetString("Раздел", c.key), c.read) << c.key;
  // Key names are matched without regard to case, so "PLAIN" finds the entry written as "plain".
  EXPECT_EQ(ini.GetString("Раздел", "PLAIN"), "abc");  // key names ignore case
  // The upper-casing covers Cyrillic letters as well, Ё included.
  EXPECT_EQ(ini.GetStringUpper("Раздел", "cyrillic"), "ИТОГО: ЁЛКА И ЁЖ");
  EXPECT_EQ(ini.GetString("Раздел", "missing"), "");
  EXPECT_EQ(ini.GetString("missing", "plain"), "");
  IniFile nowhere(dir / "missing.ini");
  EXPECT_EQ(nowhere.GetString("Раздел", "plain"), "");
  EXPECT_EQ(nowhere.GetInt("Раздел", "plain"), 0);
  EXPECT_FALSE(nowhere.GetLogic("Раздел", "plain"));
  EXPECT_TRUE(nowhere.GetSection("Раздел").empty());
  EXPECT_FALSE(qxtest::Exists(dir / "missing.ini"));
}

TEST(IniFile, NumbersAndLogicalValues) {
  qxtest::TempDir dir;
  IniFile ini(dir / "n.ini");
  struct IntCase {
    const char* text;
    // GetInt takes the leading number after the trimmed blanks. "12abc" gives 12, while "abc" and
    // "" give 0, and the largest 32-bit value comes back unchanged.
    int32_t value;
  } ints[] = {{"-5", -5}, {"12abc", 12}, {"abc", 0},
              {"", 0},    {" 7 ", 7},    {"2147483647", 2147483647}};
  for (const auto& c : ints) {
    ASSERT_TRUE(ini.SetString("s", "k", c.text));
    EXPECT_EQ(ini.GetInt("s", "k"), c.value) << c.text;
  }
  struct LogicCase {
    const char* text;
    bool value;
  } logic[] = {{"yes", true}, {"On", true},      {" TRUE ", true}, {"TRUE", true},  {"1", false},
               {"Y", false},  {"TRUE X", false}, {"", false},      {"false", false}};
  for (const auto& c : logic) {
    ASSERT_TRUE(ini.SetString("s", "k", c.text));
    EXPECT_EQ(ini.GetLogic("s", "k"), c.value) << c.text;
  }
  EXPECT_FALSE(ini.GetLogic("s", "missing"));

  // Create empties the file before the typed writes. The raw bytes then show that SetInt writes
  // the number in decimal and SetLogic writes TRUE or FALSE, on lines ending in CR LF.
  ASSERT_TRUE(ini.Create());
  EXPECT_TRUE(ini.SetInt("s", "i", -3));
  EXPECT_TRUE(ini.SetLogic("s", "l", false));
  EXPECT_TRUE(ini.SetLogic("s", "t", true));
  EXPECT_EQ(ini.GetInt("s", "i"), -3);
  EXPECT_FALSE(ini.GetLogic("s", "l"));
  EXPECT_TRUE(ini.GetLogic("s", "t"));
  std::string bytes = qxtest::ReadFile(dir / "n.ini");
  EXPECT_NE(bytes.find("i=-3\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("l=FALSE\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("t=TRUE"), std::string::npos) << bytes;
}

TEST(IniFile, SectionsAndDeletion) {
  qxtest::TempDir dir;
  // The file is written by hand, so GetSection is tested on input that IniFile did not produce.
  ASSERT_TRUE(qxtest::WriteFile(dir / "s.ini",
                                "[one]\r\na=1\r\nb=x=y\r\nПоле=Значение\r\n"
                                "[two]\r\nc=3\r\n"));
  IniFile ini(dir / "s.ini");
  // Pairs come back in file order, and each line is split at its first '=': "b=x=y" gives key "b"
  // and value "x=y".
  EXPECT_EQ(ini.GetSection("one"), (Pairs{{"a", "1"}, {"b", "x=y"}, {"Поле", "Значение"}}));
  // Section names also ignore case.
  EXPECT_EQ(ini.GetSection("TWO"), (Pairs{{"c", "3"}}));
  EXPECT_TRUE(ini.GetSection("three").empty());

  EXPECT_TRUE(ini.DeleteEntry("one", "b"));
  EXPECT_EQ(ini.GetSection("one"), (Pairs{{"a", "1"}, {"Поле", "Значение"}}));
  EXPECT_EQ(ini.GetString("one", "b"), "");
  EXPECT_TRUE(ini.DeleteSection("one"));
  EXPECT_TRUE(ini.GetSection("one").empty());
  EXPECT_EQ(ini.GetInt("two", "c"), 3);
}

TEST(IniFile, SectionBufferCutsLongSections) {
  qxtest::TempDir dir;
  IniFile ini(dir / "big.ini");
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(ini.SetString("big", "key" + std::to_string(i), std::string(20, 'v')));
  EXPECT_EQ(ini.GetSection("big").size(), 300u);
  // The 300 entries need far more than 2048 characters ("key0=" plus 20 'v' is 25 characters
  // before its terminator). The cut result therefore holds fewer pairs, but its first pair is
  // still whole.
  Pairs cut = ini.GetSection("big", 1);  // 2048 characters
  EXPECT_GT(cut.size(), 0u);
  EXPECT_LT(cut.size(), 300u);
  EXPECT_EQ(cut[0], (std::pair<std::string, std::string>{"key0", std::string(20, 'v')}));
}

TEST(IniFile, LineBreaksAreRefused) {
  qxtest::TempDir dir;
  IniFile ini(dir / "b.ini");
  ASSERT_TRUE(ini.SetString("s", "k", "old"));
  std::string before = qxtest::ReadFile(dir / "b.ini");
  EXPECT_FALSE(ini.SetString("s", "k", "x\r\n[evil]\r\nk=1"));
  EXPECT_FALSE(ini.SetString("s", "k\nk2", "v"));
  EXPECT_FALSE(ini.SetString("s\n", "k", "v"));
  EXPECT_EQ(qxtest::ReadFile(dir / "b.ini"), before);
  EXPECT_EQ(ini.GetString("s", "k"), "old");
}

TEST(IniFile, CreateEmptiesAndRefusesWin) {
  qxtest::TempDir dir;
  ASSERT_TRUE(qxtest::WriteFile(dir / "WIN.INI", "[x]\r\ny=1\r\n"));
  IniFile ini(dir / "WIN.INI");
  // WIN.INI given with a folder path is an ordinary file and can be emptied. Only the bare name
  // win, in any case and with blanks around it, is refused.
  EXPECT_TRUE(ini.Create());
  bool ok = false;
  EXPECT_EQ(qxtest::ReadFile(dir / "WIN.INI", &ok), "");
  EXPECT_TRUE(ok);
  for (const char* name : {"win", " Win ", "WIN"}) {
    // The setter stores the name as given, blanks included, and the getter returns it unchanged.
    ini.FileName(name);
    EXPECT_EQ(ini.FileName(), name);
    EXPECT_FALSE(ini.Create()) << name;
  }
  // Create fails when the folder of the file does not exist.
  ini.FileName(dir / "missing\\x.ini");
  EXPECT_FALSE(ini.Create());
}

// Child modes for the cross-check with Python (inifile_test.sh).
QX_CHILD(ini_write) {
  // Returns 2 when no file path was passed in argv[2], 1 when a write fails, and 0 when all writes
  // succeed.
  if (argc < 3) return 2;
  IniFile ini(argv[2]);
  for (const auto& [k, v] : kCrossValues)
    if (!ini.SetString("Сводка", k, v)) return 1;
  if (!ini.SetInt("Числа", "minus", -3) || !ini.SetLogic("Числа", "flag", true)) return 1;
  return 0;
}

QX_CHILD(ini_read) {
  // Returns 1 when any value read back differs from kCrossValues or from the numbers written by
  // ini_write.
  if (argc < 3) return 2;
  IniFile ini(argv[2]);
  for (const auto& [k, v] : kCrossValues)
    if (ini.GetString("Сводка", k) != v) return 1;
  if (ini.GetInt("Числа", "minus") != -3 || !ini.GetLogic("Числа", "flag")) return 1;
  return 0;
}

}  // namespace

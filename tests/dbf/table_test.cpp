/*
 * Checks the table layer against the on-disk dBASE-style byte layout and against the runtime's
 * work-area calls. Each test builds a table through the fixture's MakeTable or DbCreate, and
 * sometimes patches its bytes directly. It then opens the table with DbUseArea and checks field
 * values, positions, DbLastError codes, NetErr and the errors gathered through Raised. The current
 * area and the SetDeleted and SetExclusive settings are runtime state shared by every call, so the
 * order of calls inside each test matters. Byte offsets assume a 32-byte header, 32 bytes per
 * field descriptor, a terminator plus one more byte, and records that begin with a one-byte
 * deletion flag.
 */
#include <cstring>

#include "dbf_fixture.h"
#include "rt/settings.h"

using dbftest::DbfTest;
using dbftest::Jd;
using rt::Value;

using dbftest::U32;

namespace {

// Each field is given as name, type, width and decimals; the widths 10+8+5+8+1 plus the one-byte
// deletion flag give the 33-byte record checked below.
const std::vector<rt::DbField> kFields = {{"NAME", 'C', 10, 0},
                                          {"QTY", 'N', 8, 2},
                                          {"CNT", 'N', 5, 0},
                                          {"DAY", 'D', 8, 0},
                                          {"OK", 'L', 1, 0}};


}  // namespace

// Empty subclass that gives the tests below their suite name and DbfTest's helpers such as Path
// and Raised.
class Table : public DbfTest {};

TEST_F(Table, ValuesAreWrittenInTheClassicLayoutAndReadBack) {
  std::string p = Path("goods");
  dbftest::MakeTable(
      p, kFields,
      {{"Ёлка\x98й", 12.5, -3, rt::Date{Jd(2024, 2, 29)}, true}, {"", 0, 0, rt::Date{}, false}});
  std::string b = qxtest::ReadFile(p + ".dbf");
  // The 32-byte header, five 32-byte descriptors, the terminator and one more byte make 194; two
  // 33-byte records and the trailing 0x1A end mark bring the file to 261 bytes.
  ASSERT_EQ(b.size(), 32 + 5 * 32 + 2 + 2 * 33 + 1u);
  // Version byte 0x03, followed by the record count as a little-endian 32-bit value at offset 4.
  EXPECT_EQ(b[0], 0x03);
  EXPECT_EQ(U32(b, 4), 2u);
  // The header length is little-endian 16-bit at offset 8; only the low byte of the record length
  // at offset 10 is checked, since 33 fits in it.
  EXPECT_EQ(static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8), 194);
  EXPECT_EQ(static_cast<unsigned char>(b[10]), 33);
  // Each descriptor starts with an 11-byte name padded with zero bytes and has its type letter at
  // offset 11; in the second descriptor, at 64, offset 16 holds the width and 17 the decimals.
  EXPECT_EQ(b.substr(32, 11), std::string("NAME\0\0\0\0\0\0\0", 11));
  EXPECT_EQ(b[32 + 11], 'C');
  EXPECT_EQ(b[64 + 16], 8);
  EXPECT_EQ(b[64 + 17], 2);
  // The terminator sits right after the fifth descriptor, at 32 + 5*32 = 192.
  EXPECT_EQ(b[192], 0x0D);
  // Record one: a space as the not-deleted flag, the name copied byte for byte and padded with
  // spaces to 10, numbers right-aligned with their decimals, the date as YYYYMMDD and the logical
  // as T.
  EXPECT_EQ(b.substr(194, 33),
            " Ёлка\x98й    "
            "   12.50"
            "   -3"
            "20240229"
            "T");
  // A blank record keeps every width: spaces for text and for the empty date, zeros formatted to
  // the field's decimals, and F for false.
  EXPECT_EQ(b.substr(227, 33),
            "           "
            "    0.00"
            "    0"
            "        "
            "F");
  EXPECT_EQ(b.back(), 0x1A);

  // Opens in a new area with no driver named, shared and read-only; with no alias given, the alias
  // becomes the upper-cased file name.
  ASSERT_TRUE(rt::DbUseArea(true, "", p, "", true, true));
  EXPECT_EQ(rt::Alias(), "GOODS");
  EXPECT_EQ(rt::FCount(), 5);
  EXPECT_EQ(rt::FieldName(4), "DAY");
  // Field positions are 1-based and the name lookup ignores case; 0 means no such field, and a
  // position past the last field gives an empty name.
  EXPECT_EQ(rt::FieldPos("qty"), 2);
  EXPECT_EQ(rt::FieldPos("nope"), 0);
  EXPECT_EQ(rt::FieldName(6), "");
  EXPECT_EQ(rt::LastRec(), 2u);
  EXPECT_EQ(rt::RecNo(), 1u);
  // Text reads back with its trailing padding; an N field with zero decimals reads as an integer,
  // and one with decimals reads as a number.
  EXPECT_EQ(rt::FieldGet(1).AsString(), "Ёлка\x98й    ");
  EXPECT_EQ(rt::FieldGet(2).AsNumber(), 12.5);
  EXPECT_TRUE(rt::FieldGet(3).IsInteger());
  EXPECT_EQ(rt::FieldGet(3).AsInteger(), -3);
  EXPECT_EQ(rt::FieldGet(4).AsDate().jd, Jd(2024, 2, 29));
  EXPECT_TRUE(rt::FieldGet(5).AsLogical());
  ASSERT_TRUE(rt::DbSkip(1));
  // The blank record reads as spaces, zero, an empty date and false instead of failing.
  EXPECT_EQ(rt::FieldGet(1).AsString(), std::string(10, ' '));
  EXPECT_EQ(rt::FieldGet(2).AsNumber(), 0);
  EXPECT_TRUE(rt::FieldGet(4).AsDate().empty());
  EXPECT_FALSE(rt::FieldGet(5).AsLogical());
}

// Each case fails with its own DbLastError code and raises exactly one error, naming the driver as
// subsystem and the .dbf path as operation; at the end the record on disk still holds its earlier
// values.
TEST_F(Table, AValueOfTheWrongTypeOrWidthLeavesTheFieldAsItWas) {
  std::string p = Path("t");
  dbftest::MakeTable(p, kFields, {{"keep", 1.25, 7, rt::Date{Jd(2020, 1, 2)}, true}});
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", p, "", false));
  // No conversion is tried: a C field refuses a number, N refuses a string, D refuses a date-like
  // string and L refuses a number; -10000 takes six characters against CNT's width of 5.
  struct Case {
    int pos;
    Value v;
    rt::DbErrorCode code;
  } cases[] = {
      {1, Value(5), rt::DbErrorCode::DataType},
      {2, Value("1"), rt::DbErrorCode::DataType},
      {2, Value(123456.0), rt::DbErrorCode::DataWidth},  // needs 9 places with 2 decimals
      {3, Value(-10000), rt::DbErrorCode::DataWidth},
      {4, Value("20200102"), rt::DbErrorCode::DataType},
      {5, Value(1), rt::DbErrorCode::DataType},
      {6, Value("x"), rt::DbErrorCode::NoField},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(rt::FieldPut(c.pos, c.v)) << c.pos;
    EXPECT_EQ(rt::DbLastError().code, c.code) << c.pos;
    std::vector<rt::Error> raised = Raised();
    // Raised gives back the errors gathered since its previous call, so each case sees only its
    // own error.
    ASSERT_EQ(raised.size(), 1u) << c.pos;
    EXPECT_EQ(raised[0].subsystem, "DBFNTX");
    EXPECT_EQ(raised[0].operation, p + ".dbf");
  }
  // Widths that just fit are taken.
  EXPECT_TRUE(rt::FieldPut(2, Value(99999.99)));
  EXPECT_TRUE(rt::FieldPut(3, Value(-9999)));
  ASSERT_TRUE(rt::DbCloseArea());
  std::string b = qxtest::ReadFile(p + ".dbf");
  // Only the two fitting puts changed the record; the name, date and logical keep the values
  // MakeTable wrote.
  EXPECT_EQ(b.substr(194, 33),
            " keep      "
            "99999.99"
            "-9999"
            "20200102"
            "T");
}

TEST_F(Table, NavigationInNaturalOrder) {
  std::string p = Path("nav");
  std::vector<std::vector<Value>> recs;
  for (int i = 1; i <= 5; ++i) recs.push_back({std::to_string(i)});
  dbftest::MakeTable(p, {{"N", 'C', 3, 0}}, recs);
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", p));
  // Each step runs one navigation call, which must succeed, and then checks the record number and
  // both end flags. Past the last record the position is LastRec()+1, here 6, with Eof set; moving
  // before record 1 leaves it at 1 with Bof set. Skipping 10 from 3 stops at 6, skipping -10 from
  // 4 stops at 1, and DbGoto with 0 or 99 also lands on 6 without failing.
  struct Step {
    const char* what;
    std::function<bool()> op;
    uint32_t recno;
    bool eof, bof;
  } steps[] = {
      {"top", [] { return rt::DbGoTop(); }, 1, false, false},
      {"skip -1 at top", [] { return rt::DbSkip(-1); }, 1, false, true},
      {"skip 2", [] { return rt::DbSkip(2); }, 3, false, false},
      {"skip 0", [] { return rt::DbSkip(0); }, 3, false, false},
      {"skip 10", [] { return rt::DbSkip(10); }, 6, true, false},
      {"skip 1 at eof", [] { return rt::DbSkip(1); }, 6, true, false},
      {"skip -1 at eof", [] { return rt::DbSkip(-1); }, 5, false, false},
      {"bottom", [] { return rt::DbGoBottom(); }, 5, false, false},
      {"goto 4", [] { return rt::DbGoto(4); }, 4, false, false},
      {"skip -10", [] { return rt::DbSkip(-10); }, 1, false, true},
      {"goto 0", [] { return rt::DbGoto(0); }, 6, true, false},
      {"goto 99", [] { return rt::DbGoto(99); }, 6, true, false},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(s.op()) << s.what;
    EXPECT_EQ(rt::RecNo(), s.recno) << s.what;
    EXPECT_EQ(rt::Eof(), s.eof) << s.what;
    EXPECT_EQ(rt::Bof(), s.bof) << s.what;
  }
  // The record past the end reads as blanks.
  EXPECT_EQ(rt::FieldGet(1).AsString(), "   ");

  // In a table with no records RecNo is LastRec()+1 = 1, and both Eof and Bof hold, even after
  // DbGoBottom.
  ASSERT_TRUE(rt::DbCreate(Path("empty"), {{"N", 'C', 3, 0}}));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("empty")));
  EXPECT_EQ(rt::RecNo(), 1u);
  EXPECT_TRUE(rt::Eof());
  EXPECT_TRUE(rt::Bof());
  ASSERT_TRUE(rt::DbGoBottom());
  EXPECT_TRUE(rt::Eof());
  EXPECT_TRUE(rt::Bof());
}

TEST_F(Table, DeletedRecordsAreHiddenOnlyWhenTheSettingIsOn) {
  std::string p = Path("del");
  std::vector<std::vector<Value>> recs;
  for (int i = 1; i <= 5; ++i) recs.push_back({std::to_string(i)});
  dbftest::MakeTable(p, {{"N", 'C', 3, 0}}, recs);
  std::string b = qxtest::ReadFile(p + ".dbf");
  // The header is 32 + one 32-byte descriptor + 2 = 66, and each record takes 4 bytes (the flag
  // and the 3-wide field), so record 3's flag is at 66 + 2*4 = 74.
  size_t hlen = 32 + 32 + 2;
  for (int r : {1, 3, 5}) b[hlen + size_t(r - 1) * 4] = '*';
  ASSERT_TRUE(qxtest::WriteFile(p + ".dbf", b));

  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", p));
  // With the setting off, deleted records are visited like any other.
  EXPECT_EQ(dbftest::Forward(), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  rt::SetDeleted(true);
  // SetDeleted(true) makes skipping pass over records 1, 3 and 5 in both directions.
  EXPECT_EQ(dbftest::Forward(), (std::vector<uint32_t>{2, 4}));
  EXPECT_EQ(dbftest::Backward(), (std::vector<uint32_t>{4, 2}));
  ASSERT_TRUE(rt::DbGoto(3));  // a record named by number is reached even when deleted
  EXPECT_EQ(rt::RecNo(), 3u);
  EXPECT_FALSE(rt::Eof());
  ASSERT_TRUE(rt::DbSkip(-1));
  EXPECT_EQ(rt::RecNo(), 2u);
}

TEST_F(Table, WorkAreasAliasesAndSelection) {
  dbftest::MakeTable(Path("alpha"), {{"A", 'C', 1, 0}}, {{"a"}});
  dbftest::MakeTable(Path("beta"), {{"B", 'C', 1, 0}}, {{"b"}});
  // The alias is left out, so it becomes ALPHA, and the first free area is 1.
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", Path("alpha"), "", true));
  EXPECT_EQ(rt::Select(), 1);
  // The driver name matches without regard to case, and the file name may carry the .dbf
  // extension; the explicit alias Second replaces the file name, so beta is not found.
  ASSERT_TRUE(rt::DbUseArea(true, "dbfntx", Path("beta.dbf"), "Second"));
  EXPECT_EQ(rt::Select(), 2);
  EXPECT_EQ(rt::Select("ALPHA"), 1);
  EXPECT_EQ(rt::Select("second"), 2);
  EXPECT_EQ(rt::Select("beta"), 0);
  EXPECT_EQ(rt::Select(), 2);  // looking up an alias selects nothing

  // DbSelectArea with an alias changes the current area; on an unknown alias DbSelectAreaQuiet
  // returns 0 while DbSelectArea fails with NoAlias, and neither moves the selection.
  ASSERT_TRUE(rt::DbSelectArea("Alpha"));
  EXPECT_EQ(rt::FieldName(1), "A");
  EXPECT_EQ(rt::DbSelectAreaQuiet("nope"), 0);
  EXPECT_EQ(rt::Select(), 1);
  EXPECT_FALSE(rt::DbSelectArea("nope"));
  EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::NoAlias);
  EXPECT_EQ(rt::Select(), 1);
  EXPECT_EQ(rt::DbSelectAreaQuiet("SECOND"), 2);

  // An alias that is open already, an unknown driver.
  EXPECT_FALSE(rt::DbUseArea(true, "DBFNTX", Path("beta"), "alpha"));
  EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::DupAlias);
  // DBFCDX is refused as a driver, and the failed open leaves no alias behind.
  EXPECT_FALSE(rt::DbUseArea(true, "DBFCDX", Path("beta"), "third"));
  EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::Driver);
  EXPECT_EQ(rt::Select("third"), 0);

  // Opening in the current area replaces its table.
  ASSERT_TRUE(rt::DbSelectArea(2));
  // false means the current area, so area 2 now holds alpha under the alias again and the alias
  // second is gone.
  ASSERT_TRUE(rt::DbUseArea(false, "DBFNTX", Path("alpha"), "again", true));
  EXPECT_EQ(rt::Select(), 2);
  EXPECT_EQ(rt::Select("second"), 0);
  EXPECT_EQ(rt::FieldName(1), "A");

  // An empty area answers neutral values; actions in it fail.
  ASSERT_TRUE(rt::DbSelectArea(0));
  // Area 0 selects the lowest unused area, here 3, because 1 and 2 are in use.
  EXPECT_EQ(rt::Select(), 3);
  EXPECT_FALSE(rt::Used());
  EXPECT_EQ(rt::RecNo(), 0u);
  EXPECT_TRUE(rt::Eof());
  EXPECT_FALSE(rt::DbGoTop());
  EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::NoTable);

  ASSERT_TRUE(rt::DbSelectArea(1));
  // Closing frees area 1 together with its alias.
  ASSERT_TRUE(rt::DbCloseArea());
  EXPECT_EQ(rt::Select("alpha"), 0);
  EXPECT_FALSE(rt::Used());
  ASSERT_TRUE(rt::DbSelectArea(0));
  EXPECT_EQ(rt::Select(), 1);  // the lowest free area again
}

TEST_F(Table, AnExclusiveTableRefusesOtherOpensWithNetErr) {
  std::string p = Path("ex");
  dbftest::MakeTable(p, {{"A", 'C', 1, 0}}, {{"a"}});
  // Exclusive open; any later open of the same file, even a shared one, fails and sets NetErr
  // instead of taking an area.
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", p, "one", false));
  EXPECT_FALSE(rt::NetErr());
  EXPECT_FALSE(rt::DbUseArea(true, "DBFNTX", p, "two", true));
  EXPECT_TRUE(rt::NetErr());
  EXPECT_EQ(rt::Select("two"), 0);
  ASSERT_TRUE(rt::DbCloseArea());

  // Shared opens live side by side; an exclusive one is then refused.
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", p, "one", true));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", p, "two", true));
  EXPECT_FALSE(rt::NetErr());
  EXPECT_FALSE(rt::DbUseArea(true, "DBFNTX", p, "three", false));
  EXPECT_TRUE(rt::NetErr());
  EXPECT_TRUE(Raised().empty());  // a table in use elsewhere is no error, only NetErr

  // The exclusive setting decides when the caller leaves the choice open.
  rt::DbCloseAll();
  // With the shared argument left out, SetExclusive(false) lets both opens share the file, and
  // SetExclusive(true) makes the third ask for exclusive use, which the two shared opens refuse.
  rt::SetExclusive(false);
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", p, "one"));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", p, "two"));
  rt::SetExclusive(true);
  EXPECT_FALSE(rt::DbUseArea(true, "DBFNTX", p, "three"));
  EXPECT_TRUE(rt::NetErr());

  // A missing table is an error, not a network conflict.
  Raised();
  EXPECT_FALSE(rt::DbUseArea(true, "DBFNTX", Path("missing"), "four", true));
  EXPECT_FALSE(rt::NetErr());
  EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::Open);
  std::vector<rt::Error> raised = Raised();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].operation, Path("missing.dbf"));
  // 2 is the operating system's file-not-found code, passed on in osCode.
  EXPECT_EQ(raised[0].osCode, 2u);
}

TEST_F(Table, AReadOnlyTableTakesNoWrites) {
  std::string p = Path("ro");
  dbftest::MakeTable(p, {{"A", 'C', 1, 0}}, {{"a"}});
  std::string before = qxtest::ReadFile(p + ".dbf");
  // Shared and read-only: both FieldPut and DbAppend fail with ReadOnly, and the file bytes still
  // match those read before opening.
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", p, "", true, true));
  EXPECT_FALSE(rt::FieldPut(1, Value("b")));
  EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::ReadOnly);
  EXPECT_FALSE(rt::DbAppend());
  EXPECT_EQ(rt::DbLastError().code, rt::DbErrorCode::ReadOnly);
  ASSERT_TRUE(rt::DbCloseArea());
  EXPECT_EQ(qxtest::ReadFile(p + ".dbf"), before);
}

TEST_F(Table, DamagedTablesAreRefusedWithoutAByteChanged) {
  std::string p = Path("dmg");
  dbftest::MakeTable(p, {{"A", 'C', 4, 0}, {"B", 'N', 3, 0}}, {{"one", 1}, {"two", 2}, {"thr", 3}});
  const std::string good = qxtest::ReadFile(p + ".dbf");
  // The 32-byte header, two descriptors and 2 closing bytes give 98; records are 1+4+3 = 8 bytes,
  // so the intact file is 98 + 3*8 + 1 = 123 bytes.
  const size_t hlen = 32 + 2 * 32 + 2;
  // Copies the intact bytes and replaces the record count at offsets 4 to 7 with n, little-endian.
  auto withCount = [&](uint32_t n) {
    std::string b = good;
    for (int i = 0; i < 4; ++i) b[4 + size_t(i)] = static_cast<char>(n >> (8 * i));
    return b;
  };
  // hlen + 8 + 5 keeps record one whole and cuts record two after 5 of its 8 bytes. A count of 5
  // asks for more records than the file holds and a count of 1 for fewer, so the count must match
  // the records present. 40 bytes end inside the first descriptor.
  struct Case {
    const char* what;
    std::string bytes;
    rt::DbErrorCode code;
    const char* says;
  } cases[] = {
      {"truncated within a record", good.substr(0, hlen + 8 + 5), rt::DbErrorCode::Corrupt,
       "truncated"},
      {"count above the records", withCount(5), rt::DbErrorCode::Corrupt, "record count"},
      {"count below the records", withCount(1), rt::DbErrorCode::Corrupt, "record count"},
      {"header cut short", good.substr(0, 40), rt::DbErrorCode::Corrupt, "header"},
      {"field list without its end",
       [&] {
         std::string b = good;
         // hlen - 2 = 96 is the 0x0D terminator after the second descriptor; overwriting it leaves
         // the field list without an end.
         b[hlen - 2] = 'X';
         return b;
       }(),
       rt::DbErrorCode::Corrupt, "field list"},
      {"memo field",
       [&] {
         std::string b = good;
         // 64 + 11 is the type byte of the second field, B, changed to a memo type that this
         // driver refuses.
         b[64 + 11] = 'M';
         return b;
       }(),
       rt::DbErrorCode::Unsupported, "type M"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(qxtest::WriteFile(p + ".dbf", c.bytes));
    // Each kind of damage is tried both exclusive and shared. It must be reported as an error
    // rather than a NetErr, leave the area unused, raise one error and leave the file exactly as
    // written.
    for (bool shared : {false, true}) {
      EXPECT_FALSE(rt::DbUseArea(true, "DBFNTX", p, "", shared)) << c.what;
      EXPECT_FALSE(rt::NetErr()) << c.what;
      EXPECT_EQ(rt::DbLastError().code, c.code) << c.what;
      EXPECT_NE(rt::DbLastError().description.find(c.says), std::string::npos)
          << c.what << ": " << rt::DbLastError().description;
      EXPECT_FALSE(rt::Used());
      std::vector<rt::Error> raised = Raised();
      ASSERT_EQ(raised.size(), 1u) << c.what;
      EXPECT_EQ(raised[0].operation, p + ".dbf") << c.what;
      EXPECT_EQ(qxtest::ReadFile(p + ".dbf"), c.bytes) << c.what;
    }
  }
  // The intact table without its end mark is fine.
  ASSERT_TRUE(qxtest::WriteFile(p + ".dbf", good.substr(0, good.size() - 1)));
  ASSERT_TRUE(rt::DbUseArea(true, "DBFNTX", p));
  EXPECT_EQ(rt::LastRec(), 3u);
}

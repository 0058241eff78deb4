// A FieldSpec's writing of a value as text and its reading back, without windows.
#include <gtest/gtest.h>

#include <string>

#include "gui/edit.h"
#include "rt/numbers.h"
#include "rt/settings.h"

namespace {

class FieldSpecNumbers : public ::testing::Test {
 protected:
  void SetUp() override { rt::ResetSettings(); }
  void TearDown() override { rt::ResetSettings(); }
};

// Without a picture a number shows the decimal separator in effect and reads back as the
// value it shows, whatever the pair of separators.
TEST_F(FieldSpecNumbers, WithoutAPictureTheShownNumberIsTheValue) {
  struct Pair {
    char dec, thou;
  } pairs[] = {{'.', ','}, {',', '.'}, {',', ' '}, {'.', ' '}, {'.', '\''}};
  struct Row {
    gui::FieldSpec field;
    double value;
    const char* shown;  // with "." for the decimal separator in effect
  } rows[] = {
      {gui::FieldSpec('N', 10, 2), 12.5, "     12.50"},
      {gui::FieldSpec('N', 10, 2), -1234.75, "  -1234.75"},
      {gui::FieldSpec('N', 10, 2), 0, "      0.00"},
      {gui::FieldSpec('N', 6, 0), 1234, "  1234"},
      {gui::FieldSpec('N', 0, 2), 3.25, "3.25"},
  };
  for (const Pair& p : pairs) {
    rt::SetDecimalSep(p.dec);
    rt::SetThousandSep(p.thou);
    for (const Row& r : rows) {
      std::string shown = r.shown;
      for (char& c : shown)
        if (c == '.') c = p.dec;
      const std::string text = r.field.Transform(rt::Value(r.value));
      EXPECT_EQ(text, shown) << r.value << " under " << p.dec << p.thou;
      EXPECT_DOUBLE_EQ(r.field.Val(text).AsNumber(), r.value) << text << " under " << p.dec << p.thou;
    }
  }
  // Under "," a "." is no point: the number ends there.
  rt::SetDecimalSep(',');
  rt::SetThousandSep(' ');
  EXPECT_DOUBLE_EQ(gui::FieldSpec('N', 10, 2).Val("  12.50").AsNumber(), 12);
  EXPECT_DOUBLE_EQ(gui::FieldSpec('N', 10, 2).Val("  12,5").AsNumber(), 12.5);
}

}  // namespace

// The template editor's rules, without windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/picture.h"
#include "rt/settings.h"

namespace {

using gui::EditState;
using gui::PictureTemplate;
using gui::TemplateEditor;

// The template "99:99" counts positions from 1, so 0 and 6 lie outside it and 3 is the literal
// colon. NextEditPos(2) skips that colon to 4. Past the last edit position NextEditPos answers 0,
// and before the first PrevEditPos answers 0. In "(999)" the first digit is at 2, behind the
// bracket. Blank() keeps the literals and shows each edit position as a space.
TEST(Picture, EditPositionsSkipLiterals) {
  PictureTemplate t("99:99", 'C');
  std::vector<bool> edit;
  for (int p = 0; p <= 6; ++p) edit.push_back(t.IsEditPos(p));
  EXPECT_EQ(edit, (std::vector<bool>{false, true, true, false, true, true, false}));
  EXPECT_EQ(t.NextEditPos(2), 4);
  EXPECT_EQ(t.NextEditPos(0), 1);
  EXPECT_EQ(t.NextEditPos(5), 0);
  EXPECT_EQ(t.PrevEditPos(4), 2);
  EXPECT_EQ(t.PrevEditPos(5), 4);
  EXPECT_EQ(t.PrevEditPos(1), 0);
  EXPECT_EQ(PictureTemplate("(999)", 'N').FirstEditPos(), 2);
  EXPECT_EQ(t.Blank(), "  :  ");
}

// A picture that starts with "@" carries a function part; a template may follow it after a space.
// DatePicture turns each letter of a date format into "9" and keeps the separators.
TEST(Picture, FunctionPartAndDatePictures) {
  PictureTemplate upper("@!", 'C');
  EXPECT_TRUE(upper.UpperAll());
  EXPECT_FALSE(upper.HasTemplate());
  PictureTemplate both("@! AAA", 'C');
  EXPECT_TRUE(both.UpperAll());
  EXPECT_EQ(both.Template(), "AAA");
  EXPECT_EQ(PictureTemplate::DatePicture("DD.MM.YY"), "99.99.99");
  EXPECT_EQ(PictureTemplate::DatePicture("MM/DD/YYYY"), "99/99/9999");
}

// text, caret and finish give the state before the keys are typed. fresh says the field's value is
// still untouched, and overwrite chooses overwrite over insert mode.
struct TypeCase {
  const char* what;
  const char* picture;
  char type;
  const char* text;
  int caret;
  int finish;  // the selection's end
  const char* keys;
  bool overwrite;
  bool fresh;
  const char* expectText;
  int expectCaret;
};

TEST(TemplateEditor, Typing) {
  // The settings go back to their defaults because other tests change the separators, and the case
  // with the point types ".".
  rt::ResetSettings();
  const TypeCase cases[] = {
      {"an untouched number is replaced by the first digit", "999", 'N', "  0", 0, 0, "10", true,
       true, "10 ", 2},
      {"also in insert mode", "999", 'N', "  0", 0, 0, "10", false, true, "10 ", 2},
      {"a touched number is overwritten in place", "999", 'N', "  0", 0, 0, "1", true, false, "1 0",
       1},
      {"the caret jumps over literals", "99:99", 'C', "12:30", 0, 0, "45", true, false, "45:30", 3},
      {"insert pushes the rest of the run", "99:99", 'C', "1 :  ", 0, 0, "2", false, false, "21:  ",
       1},
      {"a letter in a digit position is refused", "999", 'N', "  5", 0, 0, "x", true, true, "  5", 0},
      {"a full run refuses an insert", "99:99", 'C', "12:30", 0, 0, "4", false, false, "12:30", 0},
      {"typing after the last position is refused", "999", 'C', "123", 3, 3, "4", true, false,
       "123", 3},
      {"! upper-cases", "!!!", 'C', "   ", 0, 0, "ab", true, false, "AB ", 2},
      {"the function ! upper-cases Cyrillic too", "@! XXX", 'C', "   ", 0, 0, "бя", true, false,
       "БЯ ", 2},
      {"A takes letters only", "AAA", 'C', "   ", 0, 0, "1", true, false, "   ", 0},
      {"the point moves behind the template's point", "999.99", 'N', "  0.00", 0, 0, "1.5", true,
       true, "1  .5 ", 5},
      {"a number accepts a sign", "999", 'N', "   ", 0, 0, "-5", true, false, "-5 ", 2},
      {"a selection is replaced", "99:99", 'C', "12:30", 3, 5, "9", true, false, "12:9 ", 4},
  };
  for (const TypeCase& c : cases) {
    PictureTemplate t(c.picture, c.type);
    TemplateEditor ed(t);
    EditState s{c.text, c.caret, c.finish};
    // fresh is cleared after the first accepted key. For "10" on an untouched "  0", the "1"
    // replaces the whole field and leaves "1  " with the caret at 1; the "0" then goes in at the
    // caret, giving "10 " with the caret at 2.
    bool fresh = c.fresh;
    for (const char* k = c.keys; *k; ++k) {
      if (ed.Type(s, *k, c.overwrite, fresh)) fresh = false;
    }
    EXPECT_EQ(s.text, c.expectText) << c.what;
    EXPECT_EQ(s.start, c.expectCaret) << c.what;
    // Every case ends with the selection collapsed onto the caret.
    EXPECT_EQ(s.start, s.finish) << c.what;
  }
}

TEST(TemplateEditor, BackspaceDeleteAndCut) {
  PictureTemplate t("99:99", 'C');
  TemplateEditor ed(t);
  struct Case {
    const char* what;
    char op;  // B backspace, D delete, X remove the selection
    int start, finish;
    const char* text;
    int caret;
    bool done;
  } cases[] = {
      {"backspace behind a literal takes the digit before it", 'B', 3, 3, "1 :30", 1, true},
      {"backspace at the start does nothing", 'B', 0, 0, "12:30", 0, false},
      {"delete pulls the rest of the run left", 'D', 0, 0, "2 :30", 0, true},
      {"delete before a literal takes the next run's digit", 'D', 2, 2, "12:0 ", 2, true},
      {"delete at the end does nothing", 'D', 5, 5, "12:30", 5, false},
      {"a selection leaves the template, literals stay", 'X', 1, 4, "1 :0 ", 1, true},
      {"backspace on a selection removes it", 'B', 0, 5, "  :  ", 0, true},
  };
  for (const Case& c : cases) {
    // Each case starts again from "12:30".
    EditState s{"12:30", c.start, c.finish};
    // For 'X' there is no result to check, so done is set true. RemoveSelection then returns the
    // text taken from positions 1 to 4, which is "2:3".
    bool done = c.op == 'B' ? ed.Backspace(s) : c.op == 'D' ? ed.Delete(s) : true;
    std::string removed;
    if (c.op == 'X') removed = ed.RemoveSelection(s);
    EXPECT_EQ(done, c.done) << c.what;
    EXPECT_EQ(s.text, c.text) << c.what;
    EXPECT_EQ(s.start, c.caret) << c.what;
    if (c.op == 'X') {
      EXPECT_EQ(removed, "2:3") << c.what;
    }
  }
}

}  // namespace

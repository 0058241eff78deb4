// The message after a run that could not do everything: how many, which files or folders on
// which side, and why, in words.
#include <gtest/gtest.h>
#include <windows.h>

#include "sync_report.h"

namespace {

using mirvalt::FileOutcome;
using mirvalt::RunProblem;
using mirvalt::RunReport;

// Builds a report with only the two roots and the problems filled in; every other field keeps its
// default, so ProblemsText sees only what each case supplies.
RunReport Report(const std::string& source, const std::string& target,
                 std::vector<RunProblem> problems) {
  RunReport r;
  r.sourceRoot = source;
  r.targetRoot = target;
  r.problems = std::move(problems);
  return r;
}

// Every message that is not empty starts with this, then the count, then a blank line before the
// first name.
const std::string kHead = "Не синхронизировано файлов и папок: ";

// In these cases the root comes from the first field together with the outcome: with true,
// NotOpened names the source and Failed or Skipped the target; with false, NotOpened and Failed
// swap sides. An error that has no words of its own is shown by its number.
TEST(SyncMessage, NamesEachFileOnItsSideWithTheReason) {
  const struct {
    const char* name;
    RunProblem problem;
    std::string line;
  } cases[] = {
      {"a source held open", {true, "log.txt", FileOutcome::NotOpened, ERROR_SHARING_VIOLATION},
       "C:\\SRC\\log.txt — занят другой программой"},
      {"the older copy in the target held open",
       {true, "db\\base.dbf", FileOutcome::Failed, ERROR_SHARING_VIOLATION},
       "D:\\DST\\db\\base.dbf — занят другой программой"},
      {"a target file that cannot be read",
       {false, "a.txt", FileOutcome::NotOpened, ERROR_ACCESS_DENIED}, "D:\\DST\\a.txt — нет доступа"},
      {"a copy into the source that does not fit",
       {false, "big.iso", FileOutcome::Failed, ERROR_DISK_FULL},
       "C:\\SRC\\big.iso — нет места на диске"},
      {"a root gone during the run", {true, "x\\y.txt", FileOutcome::Failed, ERROR_PATH_NOT_FOUND},
       "D:\\DST\\x\\y.txt — папка не найдена"},
      {"a folder that could not be made",
       {true, "Отчёты", FileOutcome::Failed, ERROR_ACCESS_DENIED, true},
       "D:\\DST\\Отчёты — нет доступа"},
      {"a folder of that name on the other side",
       {true, "notes", FileOutcome::Skipped, ERROR_ALREADY_EXISTS},
       "D:\\DST\\notes — на другой стороне это имя занято"},
      {"a name that 1251 cannot write", {true, "Caf?.txt", FileOutcome::NotOpened, ERROR_LOCK_VIOLATION},
       "C:\\SRC\\Caf?.txt — занят другой программой"},
      {"an error without words of its own", {true, "n.txt", FileOutcome::Failed, 1117},
       "D:\\DST\\n.txt — ошибка 1117"},
  };
  // Each case holds one problem, so the expected count is always 1.
  for (const auto& c : cases)
    EXPECT_EQ(mirvalt::ProblemsText(Report("C:\\SRC", "D:\\DST", {c.problem})),
              kHead + "1\n\n" + c.line)
        << c.name;
}

TEST(SyncMessage, NothingToTellWithoutProblemsOrForWhatIsLeftAloneOnPurpose) {
  // With no problems the message is empty, not a head with a count of 0.
  EXPECT_EQ(mirvalt::ProblemsText(Report("C:\\SRC", "D:\\DST", {})), "");
  // A link is never entered; a second spelling of a name is the same file.
  const RunProblem link{true, "link", FileOutcome::Skipped, 0};
  // The Skipped link carries error 0 and is neither counted nor named, even when it appears twice,
  // so only the held file makes up the count of 1.
  const RunProblem held{false, "b.txt", FileOutcome::NotOpened, ERROR_SHARING_VIOLATION};
  EXPECT_EQ(mirvalt::ProblemsText(Report("C:\\SRC", "D:\\DST", {link})), "");
  EXPECT_EQ(mirvalt::ProblemsText(Report("C:\\SRC", "D:\\DST", {link, held, link})),
            kHead + "1\n\nD:\\DST\\b.txt — занят другой программой");
}

// Twelve problems: the head counts all 12, ten lines are listed, and the tail gives 12 − 10 = 2.
TEST(SyncMessage, TheFirstTenNamesAndHowManyMore) {
  std::vector<RunProblem> problems;
  std::string want = kHead + "12\n";
  for (int i = 1; i <= 12; ++i) {
    const std::string name = std::string("f").append(std::to_string(i)).append(".txt");
    problems.push_back({true, name, FileOutcome::NotOpened, ERROR_SHARING_VIOLATION});
    // The head ends in "\n" and each line starts with one, which leaves the blank line after the
    // head.
    if (i <= 10) want.append("\nQ:\\").append(name).append(" — занят другой программой");
  }
  want += "\n... и ещё 2";
  // Below a drive's root, one backslash.
  EXPECT_EQ(mirvalt::ProblemsText(Report("Q:\\", "R:\\", problems)), want);
}

}  // namespace

#include "sync_report.h"

#include <windows.h>

namespace mirvalt {

namespace {

// Names shown in one message; the count says how many there are in all.
constexpr size_t kShown = 10;

// root + "\" + rel, without a second backslash after a drive's root.
std::string Below(const std::string& root, const std::string& rel) {
  if (root.empty() || root.back() == '\\') return root + rel;
  return root + "\\" + rel;
}

// The file or folder a problem is about: the one that could not be read on its own side, or
// the copy or folder that could not be made or replaced on the other.
std::string PathOf(const RunReport& r, const RunProblem& p) {
  const bool onSource = (p.outcome == FileOutcome::NotOpened) == p.toTarget;
  return Below(onSource ? r.sourceRoot : r.targetRoot, p.path);
}

}  // namespace

std::vector<RunProblem> ToldProblems(const RunReport& report) {
  std::vector<RunProblem> told;
  for (const RunProblem& p : report.problems)
    if (p.outcome != FileOutcome::Skipped || p.error != 0) told.push_back(p);
  return told;
}

std::string ReasonText(unsigned long error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return "занят другой программой";
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
      return "нет доступа";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "нет места на диске";
    case ERROR_FILE_NOT_FOUND:
      return "файл не найден";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return "папка не найдена";
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return "на другой стороне это имя занято";
    case ERROR_DIRECTORY:
      return "на месте файла теперь папка";
    case ERROR_HANDLE_EOF:
      return "файл изменился во время копирования";
    case ERROR_NETNAME_DELETED:
    case ERROR_BAD_NETPATH:
    case ERROR_UNEXP_NET_ERR:
      return "нет связи с сетевой папкой";
    case ERROR_FILENAME_EXCED_RANGE:
      return "слишком длинное имя";
    default:
      return std::string("ошибка ").append(std::to_string(error));
  }
}

std::string ProblemsText(const RunReport& report) {
  const std::vector<RunProblem> told = ToldProblems(report);
  if (told.empty()) return {};
  std::string text = "Не синхронизировано файлов и папок: ";
  text += std::to_string(told.size());
  text += '\n';
  for (size_t i = 0; i < told.size() && i < kShown; ++i) {
    text += '\n';
    text += PathOf(report, told[i]);
    text += " — ";
    text += ReasonText(told[i].error);
  }
  if (told.size() > kShown) {
    text += "\n... и ещё ";
    text += std::to_string(told.size() - kShown);
  }
  return text;
}

}  // namespace mirvalt

#include "quarnex/files.h"

#include <windows.h>

#include <string>
#include <vector>

#include "gui/msgbox.h"
#include "quarnex/fileobject.h"
#include "rt/codepage.h"
#include "rt/handles.h"
#include "drive_root.h"
#include "rt/strings.h"
#include "rt/value.h"

using rt::AllTrim;
using rt::Upper;

namespace {

// A message box with an OK button and the system's default caption.
void Say(void* owner, const std::string& text) {
  gui::MsgBox(static_cast<HWND>(owner), text).Show();
}

bool IsFile(const std::string& path) {
  rt::FileEntry e;
  return rt::FileInfo(path, e) && !(e.attributeBits & rt::FA_DIRECTORY);
}

bool IsBlank(std::string_view s) {
  return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

extern "C" QX_API bool Apendf(ProgressHost* window, const char* source, const char* target,
                              int blockSize, rt::FHandle sourceHandle) {
  const std::string src = source ? source : "";
  const std::string dst = target ? target : "";
  void* owner = window ? window->Handle() : nullptr;
  const bool bar = window && window->HasProgressBar();
  // A block of 0 bytes would never finish.
  int64_t block = blockSize < 1 ? 1024 : blockSize;
  const char* kOpen = "Ошибка открытия массива ";

  rt::FHandle hs = sourceHandle ? sourceHandle : rt::FOpen(src, rt::FO_READ | rt::FO_EXCLUSIVE);
  if (hs == rt::F_ERROR) {
    Say(owner, kOpen + src);
    return false;
  }
  const bool created = !IsFile(dst);
  rt::FHandle ht = created ? rt::FCreate(dst) : rt::FOpen(dst, rt::FO_READWRITE);
  if (bar) {
    window->ProgressPosition(1);
    window->ProgressRange(1, 100);
  }
  if (ht == rt::F_ERROR) {
    Say(owner, kOpen + dst);
    rt::FClose(hs);
    return false;
  }
  const int64_t oldLength = rt::FSeek(ht, 0, rt::FS_END);
  // Closes both files; after a failure the target goes back to what it was.
  auto finish = [&](bool ok) {
    if (!ok && oldLength >= 0) rt::FSetSize(ht, uint64_t(oldLength));
    rt::FClose(hs);
    rt::FClose(ht);
    if (!ok && created) rt::FErase(dst);
    return ok;
  };
  if (oldLength < 0) {
    Say(owner, kOpen + dst);
    return finish(false);
  }
  const int64_t size = rt::FSeek(hs, 0, rt::FS_END);
  if (size < 0 || rt::FSeek(hs, 0, rt::FS_SET) != 0) {
    Say(owner, kOpen + src);
    return finish(false);
  }
  int64_t rest = size;
  int64_t reported = 0;
  std::vector<char> buffer(
      static_cast<size_t>(std::min<int64_t>(block, std::max<int64_t>(size, 1))));
  while (rest > 0) {
    int64_t percent = (size - rest) * 100 / size;
    if (percent > reported) {
      reported = percent;
      if (bar) window->DOPROGRESS();
    }
    if (rest < block) block = rest;
    if (buffer.size() < size_t(block)) buffer.resize(size_t(block));
    if (rt::FRead(hs, buffer.data(), size_t(block)) < size_t(block)) {
      Say(owner, "Ошибка чтения " + src);
      return finish(false);
    }
    if (rt::FWrite(ht, buffer.data(), size_t(block)) < size_t(block)) {
      Say(owner, "Ошибка записи " + dst);
      return finish(false);
    }
    rest -= block;
  }
  return finish(true);
}

extern "C" QX_API int CheckFilePath(const char* path, bool quiet) {
  const std::string p = path ? path : rt::WorkDir();
  const UINT type = qx::detail::DriveTypeOf(p);

  // Found: a folder that could be made the current folder (opened for traversal, as making it
  // current does), or an existing file.
  std::wstring w = rt::ToWide(p);
  bool found = false;
  DWORD attr = GetFileAttributesW(w.c_str());
  if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) {
    const rt::ScopedHandle h(CreateFileW(w.c_str(), FILE_TRAVERSE | SYNCHRONIZE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                         nullptr));
    found = h.Valid();
  }
  if (!found) found = rt::File(p);

  const bool folderForm = !p.empty() && p.back() == '\\';
  int code = 0;
  std::string text;
  if (type == DRIVE_UNKNOWN) {
    code = 1;
    text = "Не определено устройство:" + Upper(p.substr(0, 2));
  } else if (type == DRIVE_NO_ROOT_DIR) {
    if (p.size() < 2 || p[1] != ':') {
      code = 2;
      text = "Не правильно назначено устройство :" + Upper(p.substr(0, 2));
    } else if (p.size() < 3 || p[2] != '\\') {
      code = 3;
      text = "Не правильно назначен путь устройства :" + Upper(p.substr(0, 3)) + "...";
    } else {
      code = 4;
      text = "Не верно задано или не подключено устройство:" + Upper(p.substr(0, 2));
    }
  } else if (!found) {
    if (type == DRIVE_REMOTE) {
      code = folderForm ? 6 : 5;
      text = (folderForm ? "Не верно задан сетевой  путь:" : "Не найден сетевой файл:") + Upper(p);
    } else if (type == DRIVE_FIXED) {
      code = folderForm ? 8 : 7;
      text = (folderForm ? "Не верно задан путь:" : "Не найден файл:") + Upper(p);
    } else {
      code = 9;
      text = "Нет доступа по маршруту:" + Upper(p);
    }
  }
  if (code != 0 && !quiet) {
    gui::MsgBox(nullptr, text, "Ошибка!", MB_OK | MB_ICONSTOP).Show();
  }
  return code;
}

namespace {

// Appends one line to the end of the log, creating the log when it is missing.
void AppendLine(const std::string& log, const std::string& line) {
  FileObject f(log);
  if (IsFile(log) ? f.Open(rt::FO_READWRITE) == rt::F_ERROR : f.Create() == rt::F_ERROR) return;
  f.GoBottom();
  f.Puts(line);
  f.Close();
}

// After a trim that could not be finished: the whole old log (in the temporary file) comes
// back under the log's name, and the line goes after it. Should even that fail, the
// temporary file is kept, not erased.
void RestoreAndAppend(const std::string& tmp, const std::string& log, const std::string& line) {
  rt::FReplace(tmp, log);
  AppendLine(log, line);
}

}  // namespace

extern "C" QX_API bool ErrorWrite(const char* line, const char* logName, int lineLimit) {
  const std::string text = line ? line : "";
  if (IsBlank(text)) return true;
  const std::string dir = rt::WorkDir();
  const std::string log = dir + (logName && *logName ? logName : "ERRAPP.LOG");
  // The trimming file belongs to its log: a leftover of one log is never taken for another.
  const std::string tmp = log + ".tmp";

  // A temporary file left by an earlier trim: when the log is gone it holds the log, else it
  // is stale and removed, so that the rename below can succeed.
  if (IsFile(tmp)) {
    if (!IsFile(log))
      rt::FRename(tmp, log);
    else
      rt::FErase(tmp);
  }

  FileObject f(log);
  rt::FHandle h = IsFile(log) ? f.Open(rt::FO_READWRITE) : f.Create();
  if (h == rt::F_ERROR) {
    f.Close();
    return true;
  }
  const int64_t count = f.LineCount();
  f.GoBottom();
  if (count <= lineLimit) {
    f.Puts(text);
    f.Close();
    return true;
  }
  f.Close();

  if (!rt::FRename(log, tmp)) {
    Say(nullptr, "Ошибка переименования ERRAPP.LOG");
    AppendLine(log, text);
    return true;
  }
  FileObject from(tmp);
  if (from.Open(rt::FO_READ) == rt::F_ERROR) {
    Say(nullptr, "Ошибка открытия ERRAPP.TMP");
    RestoreAndAppend(tmp, log, text);
    return true;
  }
  FileObject to(log);
  if (to.Create() == rt::F_ERROR) {
    Say(nullptr, "Ошибка открытия ERRAPP.LOG");
    from.Close();
    RestoreAndAppend(tmp, log, text);
    return true;
  }
  const int64_t skip = lineLimit > 0 ? lineLimit / 2 : 0;
  int64_t number = 0;
  bool ok = true;
  std::string kept;
  while (ok && rt::FReadLine(from.FileHandle(), kept)) {
    if (++number <= skip) continue;
    std::string trimmed = AllTrim(kept);
    ok = to.Puts(trimmed) == trimmed.size() + 2;
  }
  ok = ok && rt::FError() == 0;  // a read failure is not the end of the old log
  ok = ok && to.Puts(text) == text.size() + 2;
  ok = to.Close() == 0 && ok;
  from.Close();
  if (!ok) {
    RestoreAndAppend(tmp, log, text);
    return true;
  }
  rt::FErase(tmp);
  return true;
}

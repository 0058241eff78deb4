#pragma once
// The settings file over the library's INI file class. Kept in a header so that both the
// library and the tests that drive the settings engine without it use the one adapter.
#include <string>
#include <utility>

#include "quarnex/inifile.h"
#include "rt/files.h"
#include "viewer/settings/file_mutex.h"
#include "viewer/settings/print_settings.h"
#include "viewer/settings/whole_file.h"

namespace qx::viewer {

// The file is read with the private-profile functions and saved whole, in one step. A save
// reads the file, changes it and puts it back: two processes saving at once would each put back
// a file without the other's keys. So a whole read or save takes the file's turn among the
// library's processes.
class IniSettingsFile : public SettingsFile {
 public:
  // A save takes a fraction of a second; a process that hangs holding the file is waited for
  // this long, then the read or save is refused.
  static constexpr unsigned long kTurnWait = 30000;
  explicit IniSettingsFile(std::string path, unsigned long turnWait = kTurnWait)
      : path_(std::move(path)), ini_(path_), mutex_(path_), turnWait_(turnWait) {}
  bool Hold() const override { return mutex_.Lock(turnWait_); }
  void Release() const override { mutex_.Unlock(); }
  bool Exists() const override { return rt::File(path_); }
  // Opened as the private-profile functions open it, sharing reading and writing.
  bool Readable() const override {
    rt::FHandle h = rt::FOpen(path_, rt::FO_READ | rt::FO_SHARED);
    if (h == rt::F_ERROR) return false;
    rt::FClose(h);
    return true;
  }
  bool HasSection(const std::string& s) const override { return !ini_.GetSection(s).empty(); }
  std::string GetString(const std::string& s, const std::string& k) const override {
    return ini_.GetString(s, k);
  }
  bool GetLogic(const std::string& s, const std::string& k) const override {
    return ini_.GetLogic(s, k);
  }
  bool Load(std::string& bytes) const override { return ReadWholeFile(path_, bytes); }
  bool Store(const std::string& bytes) override { return ReplaceWholeFile(path_, bytes); }

 private:
  std::string path_;
  IniFile ini_;
  mutable FileMutex mutex_;
  unsigned long turnWait_;
};

}  // namespace qx::viewer

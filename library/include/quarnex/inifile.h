#pragma once
// Typed access to one INI file through the Windows private-profile functions. Every call
// opens and closes the file; the object holds only the path (callers pass a full path).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quarnex/api.h"

class QX_API IniFile {
 public:
  explicit IniFile(std::string path = {});

  const std::string& FileName() const { return cIniFileName; }
  void FileName(std::string path) { cIniFileName = std::move(path); }

  // Creates the file empty (an existing file is emptied). The name "WIN" (trimmed, in any
  // case) is refused with FALSE and nothing is touched.
  bool Create();
  bool DeleteEntry(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);
  // The value as the system reads profile integers; 0 when missing or not a number.
  int32_t GetInt(std::string_view section, std::string_view key) const;
  // TRUE when the value is "TRUE", "ON" or "YES" in any case.
  bool GetLogic(std::string_view section, std::string_view key) const;
  // The section's entries in file order as {text before the first "=", text after it};
  // an entry without "=" gives {entry, ""}. The buffer holds 2048 x size characters
  // (10 x 2048 when no size is given); a longer section comes back cut off.
  std::vector<std::pair<std::string, std::string>> GetSection(
      std::string_view section, std::optional<int> size = std::nullopt) const;
  // Without leading and trailing blanks; "" when missing; at most 2047 characters.
  std::string GetString(std::string_view section, std::string_view key) const;
  std::string GetStringUpper(std::string_view section, std::string_view key) const;
  bool SetInt(std::string_view section, std::string_view key, int64_t number);
  bool SetLogic(std::string_view section, std::string_view key, bool value);
  // Writes the value, adding the section, the key or the file as needed. A section, key or
  // value that holds a line break is refused with FALSE: it would add lines of its own.
  bool SetString(std::string_view section, std::string_view key, std::string_view value);

 private:
  bool Write(std::string_view section, const std::string_view* key, const std::string_view* value);

  std::string cIniFileName;
};

// IniFile: typed access to one INI file through the private-profile functions.
#include "quarnex/inifile.h"

#include <windows.h>

#include "rt/codepage.h"
#include "rt/files.h"
#include "rt/strings.h"

using rt::AllTrim;
using rt::Upper;

namespace {

// A CR or LF in a section, key or value would put a line of its own into the file, so `Write`
// refuses any of them and reports false.
bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

IniFile::IniFile(std::string path) : cIniFileName(std::move(path)) {}

// A trimmed name of "WIN", in any case, is refused. Otherwise the file is made with `FCreate` and
// closed at once, so the object holds no open handle.
bool IniFile::Create() {
  if (Upper(AllTrim(cIniFileName)) == "WIN") return false;
  rt::FHandle h = rt::FCreate(cIniFileName, rt::FC_NORMAL);
  if (h == rt::F_ERROR) return false;
  rt::FClose(h);
  return true;
}

// Every write and delete passes through here. `WritePrivateProfileString` removes the whole
// section when the key is null and removes the key when the value is null. `DeleteSection` and
// `DeleteEntry` rely on exactly that. Text goes through the wide API so non-ASCII names keep their
// characters.
bool IniFile::Write(std::string_view section, const std::string_view* key,
                    const std::string_view* value) {
  if (HasLineBreak(section) || (key && HasLineBreak(*key)) || (value && HasLineBreak(*value)))
    return false;
  std::wstring s = rt::ToWide(section), k, v;
  if (key) k = rt::ToWide(*key);
  if (value) v = rt::ToWide(*value);
  return WritePrivateProfileStringW(s.c_str(), key ? k.c_str() : nullptr,
                                    value ? v.c_str() : nullptr,
                                    rt::ToWide(cIniFileName).c_str()) != FALSE;
}

bool IniFile::DeleteEntry(std::string_view section, std::string_view key) {
  return Write(section, &key, nullptr);
}

bool IniFile::DeleteSection(std::string_view section) { return Write(section, nullptr, nullptr); }

// A missing key, or one whose text does not start with a number, reads as 0. So "no entry" and "0"
// look the same to callers.
int32_t IniFile::GetInt(std::string_view section, std::string_view key) const {
  return static_cast<int32_t>(GetPrivateProfileIntW(
      rt::ToWide(section).c_str(), rt::ToWide(key).c_str(), 0, rt::ToWide(cIniFileName).c_str()));
}

// Only TRUE, ON or YES, in any case and with spaces trimmed, count as true. A missing key, "1" or
// "Y" all give false.
bool IniFile::GetLogic(std::string_view section, std::string_view key) const {
  std::string v = GetStringUpper(section, key);
  return v == "TRUE" || v == "ON" || v == "YES";
}

std::vector<std::pair<std::string, std::string>> IniFile::GetSection(
    std::string_view section, std::optional<int> size) const {
  // A `size` that is absent or not positive means 10 units. Each unit is 2048 wide characters, so
  // the default buffer is 20480. A section larger than the buffer comes back cut short by the API.
  int units = size && *size > 0 ? *size : 10;
  std::wstring buf(static_cast<size_t>(units) * 2048, L'\0');
  DWORD n =
      GetPrivateProfileSectionW(rt::ToWide(section).c_str(), buf.data(),
                                static_cast<DWORD>(buf.size()), rt::ToWide(cIniFileName).c_str());
  std::vector<std::pair<std::string, std::string>> out;
  std::wstring_view kept(buf.data(), n);
  // Entries end in a zero; what follows the last zero is dropped.
  size_t start = 0;
  for (size_t zero; (zero = kept.find(L'\0', start)) != std::wstring_view::npos; start = zero + 1) {
    std::string entry = rt::FromWide(kept.substr(start, zero - start));
    // The split is at the first "=" only, so "a=b=c" gives key "a" and value "b=c". An entry with
    // no "=" keeps all its text as the key, with an empty value.
    size_t eq = entry.find('=');
    if (eq == std::string::npos)
      out.emplace_back(entry, "");
    else
      out.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
  }
  return out;
}

// A missing key gives the empty default. At most 2047 characters fit, and `n` excludes the
// terminator. The result is trimmed at both ends.
std::string IniFile::GetString(std::string_view section, std::string_view key) const {
  wchar_t buf[2048];
  DWORD n = GetPrivateProfileStringW(rt::ToWide(section).c_str(), rt::ToWide(key).c_str(), L"", buf,
                                     2048, rt::ToWide(cIniFileName).c_str());
  return AllTrim(rt::FromWide(std::wstring_view(buf, n)));
}

std::string IniFile::GetStringUpper(std::string_view section, std::string_view key) const {
  return Upper(GetString(section, key));
}

// Written as decimal text, which `GetInt` reads back.
bool IniFile::SetInt(std::string_view section, std::string_view key, int64_t number) {
  return SetString(section, key, std::to_string(number));
}

// Writes "TRUE" or "FALSE", both of which `GetLogic` and `ReadFont` read back correctly.
bool IniFile::SetLogic(std::string_view section, std::string_view key, bool value) {
  return SetString(section, key, value ? "TRUE" : "FALSE");
}

bool IniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
  return Write(section, &key, &value);
}

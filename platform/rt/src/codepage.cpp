#include "rt/codepage.h"

#include <windows.h>

namespace rt {

std::wstring ToWide(std::string_view s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(1251, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(1251, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string FromWide(std::wstring_view w) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(1251, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, "?",
                              nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(1251, 0, w.data(), static_cast<int>(w.size()), s.data(), n, "?", nullptr);
  return s;
}

}  // namespace rt

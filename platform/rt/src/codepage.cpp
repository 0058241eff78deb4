/*
 * Converts text between Windows code page 1251 and UTF-16, and between 1251 and an OEM code page.
 * The wide conversions first ask Windows for the needed length, then convert into a buffer of that
 * size. The OEM conversion uses a pair of 256-byte tables built once on first use. Those tables
 * map byte to byte, so ToOem and FromOem keep the length of the text, and bytes without a
 * counterpart become '?' or a look-alike.
 */
#include "rt/codepage.h"

#include <windows.h>

#include <array>

namespace rt {

std::wstring ToWide(std::string_view s) {
  // Empty input returns early, because the conversion call reports failure for a zero length.
  if (s.empty()) return {};
  int n = MultiByteToWideChar(1251, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(1251, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string FromWide(std::wstring_view w) {
  if (w.empty()) return {};
  // Characters that the code page lacks are written as '?', the default character passed here.
  int n = WideCharToMultiByte(1251, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, "?",
                              nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(1251, 0, w.data(), static_cast<int>(w.size()), s.data(), n, "?", nullptr);
  return s;
}

std::string FromWideExact(std::wstring_view w) {
  if (w.empty()) return {};
  const int length = static_cast<int>(w.size());
  // WC_NO_BEST_FIT_CHARS stops Windows from substituting a similar-looking character, so anything
  // without an exact 1251 equivalent becomes '?'.
  int n = WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, w.data(), length, nullptr, 0, "?",
                              nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, w.data(), length, s.data(), n, "?", nullptr);
  return s;
}

namespace {

struct OemTables {
  std::array<unsigned char, 256> toOem{}, toAnsi{};
  OemTables() {
    // Both tables start as identity for ASCII and '?' for the upper half; the steps below only
    // overwrite entries.
    for (int c = 0; c < 128; ++c) toOem[c] = toAnsi[c] = static_cast<unsigned char>(c);
    for (int c = 128; c < 256; ++c) toOem[c] = toAnsi[c] = '?';
    // pair sets both directions at once, for characters that convert exactly in both directions.
    auto pair = [this](int oem, int ansi) {
      toAnsi[oem] = static_cast<unsigned char>(ansi);
      toOem[ansi] = static_cast<unsigned char>(oem);
    };
    // Characters both pages hold.
    for (int i = 0; i < 32; ++i) pair(0x80 + i, 0xC0 + i);  // А..Я
    for (int i = 0; i < 16; ++i) pair(0xA0 + i, 0xE0 + i);  // а..п
    for (int i = 0; i < 16; ++i) pair(0xE0 + i, 0xF0 + i);  // р..я
    const int exact[][2] = {{0xF0, 0xA8}, {0xF1, 0xB8}, {0xF2, 0xAA}, {0xF3, 0xBA},
                            {0xF4, 0xAF}, {0xF5, 0xBF}, {0xF6, 0xA1}, {0xF7, 0xA2},
                            {0xF8, 0xB0}, {0xFA, 0xB7}, {0xFC, 0xB9}, {0xFD, 0xA4},
                            {0xFF, 0xA0}};
    for (const auto& e : exact) pair(e[0], e[1]);
    // OEM characters without a 1251 counterpart: box drawing, shades, blocks.
    for (int c = 0xB0; c <= 0xDF; ++c) toAnsi[c] = '+';
    for (int c : {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFE}) toAnsi[c] = '#';
    toAnsi[0xB3] = toAnsi[0xBA] = '|';
    toAnsi[0xC4] = '-';
    toAnsi[0xCD] = '=';
    toAnsi[0xF9] = 0x95;  // bullet operator -> bullet
    // 1251 characters without an OEM counterpart.
    const int lookAlike[][2] = {{0x82, ','},  {0x84, '"'},  {0x8B, '<'},  {0x91, '\''}, {0x92, '\''},
                           {0x93, '"'},  {0x94, '"'},  {0x95, 0xF9}, {0x96, '-'},  {0x97, '-'},
                           {0x9B, '>'},  {0xA3, 'J'},  {0xA5, 0x83}, {0xA6, '|'},  {0xAB, '"'},
                           {0xAD, '-'},  {0xB2, 'I'},  {0xB3, 'i'},  {0xB4, 0xA3}, {0xBB, '"'},
                           {0xBC, 'j'},  {0xBD, 'S'},  {0xBE, 's'}};
    // These entries fill toOem only, so text sent to OEM and back does not always return the same
    // bytes.
    for (const auto& e : lookAlike) toOem[e[0]] = static_cast<unsigned char>(e[1]);
  }
};

const OemTables& Oem() {
  // Built on the first call. The language ensures a function-local static is initialized only
  // once, even with concurrent callers.
  static const OemTables t;
  return t;
}

std::string Map(std::string_view s, const std::array<unsigned char, 256>& table) {
  std::string r(s);
  // Each byte is read as unsigned before indexing, so bytes from 0x80 up reach the upper half of
  // the table.
  for (char& c : r) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return r;
}

}  // namespace

std::string ToOem(std::string_view s) { return Map(s, Oem().toOem); }
std::string FromOem(std::string_view s) { return Map(s, Oem().toAnsi); }

}  // namespace rt

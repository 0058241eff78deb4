/*
 * Opens an HTML help file, either at its start or at a keyword, through HtmlHelpW loaded from
 * hhctrl.ocx in the system folder, unless a hook installed in HelpSeam takes the call instead.
 */
#include "gui/help.h"

#include <windows.h>

#include "rt/codepage.h"
#include "rt/files.h"

namespace gui {
namespace {

constexpr unsigned kDisplayTopic = 0x0000;    // HH_DISPLAY_TOPIC
constexpr unsigned kKeywordLookup = 0x000D;  // HH_KEYWORD_LOOKUP

// HH_AKLINK of the HTML help API.
struct KeywordLink {
  int cbStruct;
  BOOL fReserved;
  LPCWSTR pszKeywords;
  LPCWSTR pszUrl;
  LPCWSTR pszMsgText;
  LPCWSTR pszMsgTitle;
  LPCWSTR pszWindow;
  BOOL fIndexOnFail;
};

using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

bool IsFullPath(const std::string& s) {
  return (s.size() >= 3 && s[1] == ':' && (s[2] == '\\' || s[2] == '/')) ||
         (s.size() >= 2 && (s[0] == '\\' || s[0] == '/') && (s[1] == '\\' || s[1] == '/'));
}

HtmlHelpFn LoadHtmlHelp() {
  // The lookup runs once, on the first call, and a failure stays null for the rest of the run.
  static HtmlHelpFn fn = [] {
    wchar_t sys[MAX_PATH] = {};
    UINT n = GetSystemDirectoryW(sys, MAX_PATH);
    // A failed or too-long system directory gives up rather than use a truncated path.
    if (n == 0 || n >= MAX_PATH) return HtmlHelpFn(nullptr);
    std::wstring path = std::wstring(sys) + L"\\hhctrl.ocx";
    HMODULE m = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return m ? reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(m, "HtmlHelpW")))
             : HtmlHelpFn(nullptr);
  }();
  return fn;
}

}  // namespace

HelpDisplay::HelpDisplay(const std::string& fileName) {
  // Never the current folder: a bare name is the program's own folder's file.
  path_ = IsFullPath(fileName) ? fileName : rt::FromWide(rt::ProgramFolder()) + fileName;
}

bool HelpDisplay::Show(const std::string& keyword) const {
  // An empty keyword opens the file's default topic, and any other keyword does a keyword lookup.
  HelpCall call{path_, keyword.empty() ? kDisplayTopic : kKeywordLookup, keyword};
  if (auto h = seams::HelpSeam().Get()) return h(call);
  HtmlHelpFn fn = LoadHtmlHelp();
  if (!fn) return false;
  std::wstring file = rt::ToWide(path_);
  if (keyword.empty()) return fn(GetDesktopWindow(), file.c_str(), kDisplayTopic, 0) != nullptr;
  std::wstring kw = rt::ToWide(keyword);
  KeywordLink link{};
  link.cbStruct = sizeof link;
  link.pszKeywords = kw.c_str();
  // If the keyword is not found, the index is shown.
  link.fIndexOnFail = TRUE;
  return fn(GetDesktopWindow(), file.c_str(), kKeywordLookup,
            reinterpret_cast<DWORD_PTR>(&link)) != nullptr;
}

rt::Seam<HelpHook>& seams::HelpSeam() {
  // Allocated once and never deleted, so the seam stays usable during static destruction.
  static auto* s = new rt::Seam<HelpHook>;
  return *s;
}

}  // namespace gui

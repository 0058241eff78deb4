#include "quarnex/window_layout.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/canvas.h"
#include "quarnex/inifile.h"
#include "rt/codepage.h"
#include "rt/errors.h"
#include "rt/files.h"
#include "rt/numbers.h"
#include "rt/strings.h"

namespace {

constexpr char kSaveName[] = "Orvik.ini";
constexpr char kRestoreName[] = "Orvik.Ini";
constexpr char kDefaultFontSection[] = "BrowseDefaultFont";

// Positions and sizes from the file are kept within this distance of zero: far beyond any
// screen, and small enough that the library's coordinate arithmetic cannot overflow.
constexpr int kCoordinateLimit = 1 << 20;

struct FontKeys {
  const char* size;
  const char* bold;
  const char* italic;
  const char* name;
};
constexpr FontKeys kBrowseFont{"FontSize", "FontBold", "FontItalic", "FontName"};
constexpr FontKeys kFormFont{"FormFontSize", "FormFontBold", "FormFontItalic", "FormFontName"};

// The settings file's full path, or "" when there is no such file: nothing is ever created.
std::string SettingsFile(const std::string& fileName, const char* defaultName) {
  std::string name = rt::AllTrim(fileName);
  if (name.empty()) name = defaultName;
  std::string path = rt::WorkDir() + name;
  DWORD a = GetFileAttributesW(rt::ToWide(path).c_str());
  if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) return {};
  return path;
}

std::string SectionOf(const gui::Window& w, const std::string& section) {
  return rt::Upper(section.empty() ? w.Caption() : section);
}

bool IsMaximized(HWND h) { return IsZoomed(h) != FALSE; }
bool IsMinimized(HWND h) { return IsIconic(h) != FALSE; }

std::string ColumnKey(const std::string& caption) {
  std::string key = caption;
  std::replace(key.begin(), key.end(), '\n', '_');
  std::replace(key.begin(), key.end(), '\r', '_');
  return key;
}

// Runs of "_" in a column key: a caption's line breaks (CR LF gives one run).
int UnderscoreRuns(const std::string& key) {
  int runs = 0;
  for (size_t i = 0; i < key.size(); ++i)
    if (key[i] == '_' && (i == 0 || key[i - 1] != '_')) ++runs;
  return runs;
}

// The open columns as the control lists them, no more than it counts.
std::vector<std::shared_ptr<BrowseColumn>> OpenColumns(const BrowseControl& browse) {
  auto list = browse.ColumnOpenList();
  size_t count = static_cast<size_t>(std::max(browse.ColumnOpenCount(), 0));
  if (list.size() > count) list.resize(count);
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  return list;
}

void WritePlacement(IniFile& ini, const std::string& section, const gui::Window& w) {
  gui::Dimension d = w.Size();
  gui::Point p = w.Origin();
  if (d.width > 0 && d.height > 0) {
    ini.SetInt(section, "Width", d.width);
    ini.SetInt(section, "Height", d.height);
  }
  if (p.x != 0 && p.y != 0) {
    ini.SetInt(section, "X", p.x);
    ini.SetInt(section, "Y", p.y);
  }
}

void WriteFont(IniFile& ini, const std::string& section, const gui::Font* font,
               const FontKeys& keys) {
  if (!font) return;
  std::string face = font->FaceName();
  int size = font->PointSize();
  if (size < 1 || face.empty()) return;
  ini.SetInt(section, keys.size, size);
  ini.SetLogic(section, keys.bold, font->Bold());
  ini.SetLogic(section, keys.italic, font->Italic());
  ini.SetString(section, keys.name, face);
}

std::shared_ptr<gui::Font> ReadFont(const IniFile& ini, const std::string& section,
                                    const FontKeys& keys) {
  int size = ini.GetInt(section, keys.size);
  std::string face = ini.GetString(section, keys.name);
  if (size <= 0 || face.empty()) return nullptr;
  auto font = std::make_shared<gui::Font>(size, face);
  font->SetBold(ini.GetString(section, keys.bold) == "TRUE");
  font->SetItalic(ini.GetString(section, keys.italic) == "TRUE");
  return font;
}

int Coordinate(const IniFile& ini, const std::string& section, const char* key) {
  double v = rt::Val(ini.GetString(section, key));
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -double(kCoordinateLimit), double(kCoordinateLimit)));
}

int Length(const IniFile& ini, const std::string& section, const char* key) {
  return std::min(ini.GetInt(section, key), kCoordinateLimit);
}

// A stored column width; a column the file does not know (one added since) gets 0, as
// files written by earlier versions expect.
int StoredWidth(const IniFile& ini, const std::string& section, const std::string& key) {
  return std::max(ini.GetInt(section, key), 0);
}

// A top-level window that does not lie wholly on the screen (a smaller or different screen
// than the one it was kept on) is brought into the work area of the nearest monitor, shrunk
// to it when larger.
void KeepOnScreen(HWND h) {
  if ((GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD) || IsMinimized(h)) return;
  RECT r{};
  if (!GetWindowRect(h, &r)) return;
  int sx = GetSystemMetrics(SM_XVIRTUALSCREEN), sy = GetSystemMetrics(SM_YVIRTUALSCREEN);
  RECT screen{sx, sy, sx + GetSystemMetrics(SM_CXVIRTUALSCREEN),
              sy + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  if (r.left >= screen.left && r.top >= screen.top && r.right <= screen.right &&
      r.bottom <= screen.bottom)
    return;
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi)) return;
  const RECT& work = mi.rcWork;
  int width = std::min<int>(r.right - r.left, work.right - work.left);
  int height = std::min<int>(r.bottom - r.top, work.bottom - work.top);
  int left = std::clamp<int>(r.left, work.left, work.right - width);
  int top = std::clamp<int>(r.top, work.top, work.bottom - height);
  SetWindowPos(h, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The height of a caption row of lines of text in the font, measured on the window.
int CaptionRowHeight(HWND window, gui::Font& font, int lineBreaks) {
  gui::ClientCanvas canvas(window);
  if (!canvas.Handle()) return 0;
  gui::SelectedObject selected(canvas, font);
  const TEXTMETRICW tm = canvas.TextMetrics();
  int64_t h = tm.tmHeight;
  int64_t row = (h + h / 5) * (int64_t(lineBreaks) + 1);
  return static_cast<int>(std::clamp<int64_t>(row, 0, 0x7FFF));
}

// No exception may leave the library: an error raised or thrown inside goes on to the error
// system once the work has stopped (to the caller's guarded scope, or to the handler).
template <class F>
void Reporting(F&& f) {
  if (std::optional<rt::Error> error = rt::Guarded(std::forward<F>(f))) rt::RaiseError(*error);
}

// Writes a window's place and size into its section, then what more writes there; nothing
// while the window is maximized or minimized, whose place is not its own.
template <class More>
void SaveLayout(gui::Window* window, const std::string& fileName, const std::string& section,
                More&& more) {
  Reporting([&] {
    if (!window || !window->Handle()) return;
    HWND h = window->Handle();
    if (IsMaximized(h) || IsMinimized(h)) return;
    std::string path = SettingsFile(fileName, kSaveName);
    if (path.empty()) return;
    IniFile ini(path);
    std::string sec = SectionOf(*window, section);
    WritePlacement(ini, sec, *window);
    more(ini, sec);
  });
}

// What a window's section keeps of its place, size and font.
struct StoredLayout {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  std::shared_ptr<gui::Font> font;
};

// Reads a window's place, size and font (by the keys given) from its section, then hands them
// on with the file and the section for what more is read there; nothing without a file.
template <class Apply>
void RestoreLayout(gui::Window* window, const std::string& fileName, const std::string& section,
                   const FontKeys& fontKeys, Apply&& apply) {
  Reporting([&] {
    if (!window || !window->Handle()) return;
    std::string path = SettingsFile(fileName, kRestoreName);
    if (path.empty()) return;
    IniFile ini(path);
    std::string sec = SectionOf(*window, section);
    StoredLayout stored;
    stored.width = Length(ini, sec, "Width");
    stored.height = Length(ini, sec, "Height");
    stored.x = Coordinate(ini, sec, "X");
    stored.y = Coordinate(ini, sec, "Y");
    stored.font = ReadFont(ini, sec, fontKeys);
    apply(ini, sec, stored);
  });
}

}  // namespace

extern "C" QX_API void SaveEnvironment(gui::Window* window, BrowseControl* browse,
                                       const std::string& fileName, const std::string& section) {
  SaveLayout(window, fileName, section, [&](IniFile& ini, const std::string& sec) {
    if (!browse) return;
    WriteFont(ini, sec, browse->GetFont().get(), kBrowseFont);
    for (const auto& column : OpenColumns(*browse))
      ini.SetInt(sec, ColumnKey(column->Caption()), column->Width());
  });
}

extern "C" QX_API void RestoreEnvironment(gui::Window* window, BrowseControl* browse,
                                          const std::string& fileName,
                                          const std::string& section) {
  RestoreLayout(window, fileName, section, kBrowseFont,
                [&](const IniFile& ini, const std::string& sec, const StoredLayout& stored) {
    struct Column {
      std::shared_ptr<BrowseColumn> column;
      int width;
    };
    std::vector<Column> columns;
    int lineBreaks = 0;
    bool anyWidth = false;
    if (browse) {
      for (auto& c : OpenColumns(*browse)) {
        std::string key = ColumnKey(c->Caption());
        lineBreaks = std::max(lineBreaks, UnderscoreRuns(key));
        int width = StoredWidth(ini, sec, key);
        if (width != 0) anyWidth = true;
        columns.push_back({std::move(c), width});
      }
    }

    HWND h = window->Handle();
    if (!IsMaximized(h)) {
      gui::Point at{stored.x, stored.y};
      if (HWND owner = window->OwnerHandle()) {
        RECT o{};
        GetWindowRect(owner, &o);
        if (!(o.right - o.left > stored.x && o.bottom - o.top > stored.y)) at = {0, 0};
      }
      window->SetOrigin(at);
      if (stored.width > 0 && stored.height > 0) window->SetSize({stored.width, stored.height});
      KeepOnScreen(h);
    }

    if (!stored.font || !browse) return;
    browse->SetFont(stored.font);
    if (anyWidth) {
      for (auto& c : columns) c.column->SetWidth(c.width);
    }
    if (lineBreaks > 0) browse->SetCaptionHeight(CaptionRowHeight(h, *stored.font, lineBreaks));
  });
}

extern "C" QX_API void ResetEnvironment(gui::Window* window, const std::string& fileName,
                                        const std::string& section) {
  Reporting([&] {
    if (!window) return;
    std::string path = SettingsFile(fileName, kSaveName);
    if (path.empty()) return;
    IniFile(path).DeleteSection(SectionOf(*window, section));
  });
}

extern "C" QX_API void SaveForm(gui::Window* window, const std::string& fileName,
                                const std::string& section) {
  SaveLayout(window, fileName, section, [&](IniFile& ini, const std::string& sec) {
    WriteFont(ini, sec, window->GetFont().get(), kFormFont);
  });
}

extern "C" QX_API void RestoreForm(gui::Window* window, const std::string& fileName,
                                   const std::string& section) {
  RestoreLayout(window, fileName, section, kFormFont,
                [&](const IniFile&, const std::string&, const StoredLayout& stored) {
    HWND h = window->Handle();
    if (!IsMaximized(h)) {
      bool moved = false;
      if (stored.x > 0 && stored.y > 0) {
        window->SetOrigin({stored.x, stored.y});
        moved = true;
      }
      if (stored.width > 0 && stored.height > 0) {
        window->SetSize({stored.width, stored.height});
        moved = true;
      }
      if (moved) KeepOnScreen(h);
    }
    if (stored.font) window->SetFont(stored.font);
  });
}

extern "C" QX_API void SaveBrowseDefaultFont(const gui::Font* font, const std::string& fileName) {
  Reporting([&] {
    if (!font) return;
    std::string path = SettingsFile(fileName, kSaveName);
    if (path.empty()) return;
    IniFile ini(path);
    WriteFont(ini, kDefaultFontSection, font, kBrowseFont);
  });
}

extern "C" QX_API std::shared_ptr<gui::Font> RestoreBrowserDefaultFont(const std::string& fileName) {
  std::shared_ptr<gui::Font> font;
  Reporting([&] {
    std::string path = SettingsFile(fileName, kRestoreName);
    if (path.empty()) return;
    font = ReadFont(IniFile(path), kDefaultFontSection, kBrowseFont);
  });
  return font;
}

/*
 * Saves window positions, sizes, fonts and browse column widths to an INI file in the work folder
 * and puts them back. Each window gets a section named by the given section or by its caption,
 * upper-cased. Save and restore functions share the key names: Width, Height, X, Y, the Font keys
 * (prefixed "Form" for forms), and one key per column caption. Every function returns without
 * effect when the settings file is missing, so none of them ever creates it. `ListViewBrowse`
 * serves as a `BrowseControl` over a list view. Its subclassed header lets a restore make room for
 * captions with line breaks.
 */
#include "quarnex/layout.h"

#include <algorithm>
#include <vector>

#include "quarnex/fontaccess.h"
#include "quarnex/inifile.h"
#include "quarnex/system.h"
#include "rt/codepage.h"
#include "rt/files.h"
#include "rt/numbers.h"
#include "rt/strings.h"

namespace {

constexpr const char* kDefaultFile = "Orvik.ini";
constexpr const char* kDefaultFontSection = "BrowseDefaultFont";

// The trimmed name is joined straight onto `WorkDir` with no separator added. An empty name in an
// optional falls back to nothing; only an absent one gives the default.
std::string SettingsPath(const std::optional<std::string>& fileName) {
  std::string name = rt::AllTrim(fileName ? *fileName : std::string(kDefaultFile));
  return rt::WorkDir() + name;
}

// Upper-cased, so two windows whose captions differ only in case share one section.
std::string SectionOf(const gui::Window& w, const std::optional<std::string>& section) {
  return rt::Upper(section ? *section : w.Caption());
}

// A column caption as a key: every line feed and carriage return becomes "_".
std::string ColumnKey(const std::string& caption) {
  std::string k = caption;
  for (char& c : k)
    if (c == '\n' || c == '\r') c = '_';
  return k;
}

// The runs of "_" in a key: its caption's line breaks (a CR LF pair is one run).
int LineBreaks(const std::string& key) {
  // For example, "Total\r\nsum" becomes "Total__sum", which has 1 run. An underscore already in a
  // caption counts as a break too.
  int runs = 0;
  for (size_t i = 0; i < key.size(); ++i)
    if (key[i] == '_' && (i == 0 || key[i - 1] != '_')) ++runs;
  return runs;
}

struct FontKeys {
  int size = 0;
  bool bold = false;
  bool italic = false;
  std::string name;
};

FontKeys FontOf(const gui::Font& f) { return {PointSize(f), f.Bold(), f.Italic(), FaseName(f)}; }

void WriteFont(IniFile& ini, const std::string& section, const FontKeys& f,
               const std::string& prefix) {
  // A font with no size or no name writes nothing, so whatever keys the section already holds are
  // kept.
  if (f.size < 1 || f.name.empty()) return;
  ini.SetInt(section, prefix + "FontSize", f.size);
  ini.SetLogic(section, prefix + "FontBold", f.bold);
  ini.SetLogic(section, prefix + "FontItalic", f.italic);
  ini.SetString(section, prefix + "FontName", f.name);
}

FontKeys ReadFont(const IniFile& ini, const std::string& section, const std::string& prefix) {
  FontKeys f;
  f.size = ini.GetInt(section, prefix + "FontSize");
  f.name = rt::AllTrim(ini.GetString(section, prefix + "FontName"));
  // Bold and italic need exactly "TRUE" after trimming, a stricter test than `GetLogic`. A missing
  // FontSize reads as 0, and `MakeFont` then gives no font.
  f.bold = rt::AllTrim(ini.GetString(section, prefix + "FontBold")) == "TRUE";
  f.italic = rt::AllTrim(ini.GetString(section, prefix + "FontItalic")) == "TRUE";
  return f;
}

std::shared_ptr<gui::Font> MakeFont(const FontKeys& f) {
  // A null result tells callers to leave the current font unchanged.
  if (f.size <= 0 || f.name.empty()) return nullptr;
  auto font = std::make_shared<gui::Font>(f.size, f.name);
  font->SetBold(f.bold);
  font->SetItalic(f.italic);
  return font;
}

// Whether the section holds the key at all.
bool HasKey(const std::string& path, const std::string& section, const std::string& key) {
  // `GetInt` answers 0 both for a missing key and for "0", so presence is tested instead. The
  // default is a lone control character; getting exactly that back means the key is absent. Four
  // characters are enough because only the first two are compared.
  wchar_t buf[4] = {};
  GetPrivateProfileStringW(rt::ToWide(section).c_str(), rt::ToWide(key).c_str(), L"\x1",
                           buf, 4, rt::ToWide(path).c_str());
  return !(buf[0] == 1 && buf[1] == 0);
}

void WritePosition(IniFile& ini, const std::string& section, gui::Window& w) {
  gui::Dimension d = w.Size();
  gui::Point p = w.Origin();
  // The size is stored only when both sides are positive.
  if (d.width > 0 && d.height > 0) {
    ini.SetInt(section, "Width", d.width);
    ini.SetInt(section, "Height", d.height);
  }
  // The origin is stored only when both X and Y are nonzero. For example, a window at (0, 120)
  // leaves the old X and Y in place.
  if (p.x != 0 && p.y != 0) {
    ini.SetInt(section, "X", p.x);
    ini.SetInt(section, "Y", p.y);
  }
}

// A top-level window placed where the screen no longer reaches is moved onto the work area,
// so that the user can still get at it.
void KeepOnScreen(gui::Window& w) {
  HWND h = w.Handle();
  // Child windows are left alone; their coordinates are not screen positions.
  if (!h || (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD)) return;
  RECT r{}, work{};
  GetWindowRect(h, &r);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int width = r.right - r.left, height = r.bottom - r.top;
  // The left edge is clamped into the work area. For example, with a work area 0 to 1920 and a
  // window 400 wide at 1800, x becomes min(1800, 1520) = 1520. A window wider than the work area
  // is put at its left edge.
  int x = std::max<int>(work.left, std::min<int>(r.left, work.right - width));
  int y = std::max<int>(work.top, std::min<int>(r.top, work.bottom - height));
  if (x != r.left || y != r.top)
    SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

BrowseControl::~BrowseControl() = default;

// --- ListViewBrowse ---

namespace {
// The list view's header, subclassed to give the column captions a height of their own.
class HeaderWindow : public gui::Window {
 public:
  // 0 leaves the header at the height the list view gives it.
  int height = 0;
  bool Bind(HWND h) { return Attach(h); }
  long Dispatch(gui::Event& e) override {
    // The default layout runs first. The header's height is then replaced, and the list's area is
    // moved to start below it. The list view still gets the default handler's return value.
    if (e.message == HDM_LAYOUT && height > 0) {
      LRESULT r = CallDefault(e.message, e.wParam, e.lParam);
      auto* layout = reinterpret_cast<HDLAYOUT*>(e.lParam);
      layout->pwpos->cy = height;
      layout->prc->top = layout->pwpos->y + height;
      SetEventReturnValue(r);
      return 1;
    }
    return Window::Dispatch(e);
  }
};
}  // namespace

ListViewBrowse::ListViewBrowse() = default;
ListViewBrowse::~ListViewBrowse() = default;

// When the header cannot be attached, `header_` stays empty, and `SetCaptionHeight` only relays
// out.
void ListViewBrowse::Bound() {
  HWND h = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
  auto header = std::make_shared<HeaderWindow>();
  if (h && header->Bind(h)) header_ = header;
}

bool ListViewBrowse::AddColumn(const std::string& caption, int width) {
  std::wstring text = rt::ToWide(caption);
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH;
  c.pszText = text.data();
  c.cx = width;
  // The new column goes after the last one, since its index is the current count. A result of -1
  // is the list view's failure answer.
  int n = ColumnOpenCount();
  return Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(&c)) >= 0;
}

int ListViewBrowse::ColumnOpenCount() const {
  HWND h = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
  return h ? static_cast<int>(SendMessageW(h, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// Turns a position as shown into a column index through the header's order. For example, with
// order {2, 0, 1}, position 0 is column 2. Out of range gives -1. If the order cannot be read, the
// position is used as the index.
int ListViewBrowse::ColumnIndex(int shown) const {
  int n = ColumnOpenCount();
  if (shown < 0 || shown >= n) return -1;
  std::vector<int> order(static_cast<size_t>(n));
  if (!Send(LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(order.data())))
    return shown;
  return order[static_cast<size_t>(shown)];
}

std::string ListViewBrowse::ColumnCaption(int column) const {
  int i = ColumnIndex(column);
  if (i < 0) return {};
  // A caption longer than the buffer comes back cut short.
  wchar_t buf[260] = {};
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT;
  c.pszText = buf;
  c.cchTextMax = 260;
  if (!Send(LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c))) return {};
  return rt::FromWide(buf);
}

int ListViewBrowse::ColumnWidth(int column) const {
  int i = ColumnIndex(column);
  return i < 0 ? 0 : static_cast<int>(Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i)));
}

void ListViewBrowse::SetColumnWidth(int column, int width) {
  int i = ColumnIndex(column);
  if (i >= 0) Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MAKELPARAM(width, 0));
}

void ListViewBrowse::SetBrowseFont(std::shared_ptr<gui::Font> font) {
  SetFont(std::move(font));
  Relayout();
}

void ListViewBrowse::SetCaptionHeight(int height) {
  // `header_` is only ever set in `Bound`, to a `HeaderWindow`, so the cast holds.
  if (auto* h = static_cast<HeaderWindow*>(header_.get())) h->height = height;
  Relayout();
}

int ListViewBrowse::CaptionHeight() const {
  HWND h = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
  RECT r{};
  if (!h || !GetWindowRect(h, &r)) return 0;
  return r.bottom - r.top;
}

void ListViewBrowse::Relayout() {
  // A new size makes the list view lay out its header again.
  if (!Handle()) return;
  RECT r{};
  GetWindowRect(Handle(), &r);
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  // Widening by one pixel and then restoring means the size really changes twice, and the window
  // ends at its old size.
  SetWindowPos(Handle(), nullptr, 0, 0, r.right - r.left + 1, r.bottom - r.top, flags);
  SetWindowPos(Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top, flags);
}

// --- the layout functions ---

extern "C" QX_API void SaveEnvironment(gui::Window* window, BrowseControl* browse,
                                       std::optional<std::string> fileName,
                                       std::optional<std::string> section) {
  // A maximized or minimized window is skipped, so its stored normal geometry is not overwritten.
  if (!window || IsMaxiMize(window) || IsMiniMize(window)) return;
  std::vector<std::pair<std::string, int>> columns;
  FontKeys font;
  if (browse) {
    auto f = browse->BrowseFont();
    // Columns are read by position as shown, and each caption becomes its key.
    for (int i = 0; i < browse->ColumnOpenCount(); ++i)
      columns.push_back({ColumnKey(browse->ColumnCaption(i)), browse->ColumnWidth(i)});
    if (f) font = FontOf(*f);
  }
  std::string path = SettingsPath(fileName);
  if (!rt::File(path)) return;
  IniFile ini(path);
  std::string sec = SectionOf(*window, section);
  WritePosition(ini, sec, *window);
  WriteFont(ini, sec, font, "");
  for (const auto& [key, width] : columns) ini.SetInt(sec, key, width);
}

// Everything is read from the file first and applied afterwards.
extern "C" QX_API void RestoreEnvironment(gui::Window* window, BrowseControl* browse,
                                          std::optional<std::string> fileName,
                                          std::optional<std::string> section) {
  if (!window) return;
  std::vector<std::pair<std::string, int>> columns;
  // The most breaks in any caption decides how many text lines the header needs.
  int breaks = 0;
  if (browse) {
    for (int i = 0; i < browse->ColumnOpenCount(); ++i) {
      std::string key = ColumnKey(browse->ColumnCaption(i));
      breaks = std::max(breaks, LineBreaks(key));
      columns.push_back({key, browse->ColumnWidth(i)});
    }
  }
  std::string path = SettingsPath(fileName);
  if (!rt::File(path)) return;
  IniFile ini(path);
  std::string sec = SectionOf(*window, section);
  int width = ini.GetInt(sec, "Width"), height = ini.GetInt(sec, "Height");
  int x = static_cast<int>(rt::Val(ini.GetString(sec, "X")));
  int y = static_cast<int>(rt::Val(ini.GetString(sec, "Y")));
  FontKeys fk = ReadFont(ini, sec, "");
  bool anyWidth = false;
  for (auto& [key, w] : columns) {
    // A column the section does not know (one added since) keeps its width.
    if (!HasKey(path, sec, key)) continue;
    w = ini.GetInt(sec, key);
    if (w != 0) anyWidth = true;
  }

  if (!IsMaxiMize(window)) {
    gui::Point p{x, y};
    auto owner = window->Owner();
    HWND ownerHandle = window->OwnerHandle();
    // For an owned window, the stored origin is kept only when the owner's rectangle is larger
    // than X and Y; otherwise it becomes (0, 0). For example, an owner 800 wide with a stored X of
    // 900 gives (0, 0). With no owner handle the rectangle stays empty, so any X or Y of 0 or more
    // gives (0, 0).
    if (owner || ownerHandle) {
      RECT r{};
      if (ownerHandle) GetWindowRect(ownerHandle, &r);
      int ow = r.right - r.left, oh = r.bottom - r.top;
      if (!(ow > x && oh > y)) p = {0, 0};
    }
    window->SetOrigin(p);
    if (width > 0 && height > 0) window->SetSize({width, height});
    KeepOnScreen(*window);
  }

  auto font = MakeFont(fk);
  // Without a stored font, neither the column widths nor the caption height are applied.
  if (!browse || !font) return;
  browse->SetBrowseFont(font);
  // Widths are set only when some stored width is nonzero. Columns with no key get their current
  // width back.
  if (anyWidth)
    for (size_t i = 0; i < columns.size(); ++i)
      browse->SetColumnWidth(static_cast<int>(i), columns[i].second);
  if (breaks > 0) {
    HWND h = window->Handle();
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, font->Handle());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    // The font's height plus a fifth of it, times the number of lines. For example, a height of 20
    // and 1 break give (20 + 4) × 2 = 48.
    browse->SetCaptionHeight((tm.tmHeight + tm.tmHeight / 5) * (breaks + 1));
  }
}

extern "C" QX_API void ResetEnvironment(gui::Window* window, std::optional<std::string> fileName,
                                        std::optional<std::string> section) {
  if (!window) return;
  std::string path = SettingsPath(fileName);
  if (!rt::File(path)) return;
  // Removes the window's whole section, including column widths and fonts.
  IniFile(path).DeleteSection(SectionOf(*window, section));
}

extern "C" QX_API void SaveForm(gui::Window* window, std::optional<std::string> fileName,
                                std::optional<std::string> section) {
  if (!window || IsMaxiMize(window) || IsMiniMize(window)) return;
  std::string path = SettingsPath(fileName);
  if (!rt::File(path)) return;
  IniFile ini(path);
  std::string sec = SectionOf(*window, section);
  WritePosition(ini, sec, *window);
  // Uses the "Form" prefix, so a form's font keys never clash with a browse font in the same
  // section.
  if (auto f = window->GetFont()) WriteFont(ini, sec, FontOf(*f), "Form");
}

extern "C" QX_API void RestoreForm(gui::Window* window, std::optional<std::string> fileName,
                                   std::optional<std::string> section) {
  if (!window) return;
  std::string path = SettingsPath(fileName);
  if (!rt::File(path)) return;
  IniFile ini(path);
  std::string sec = SectionOf(*window, section);
  int width = ini.GetInt(sec, "Width"), height = ini.GetInt(sec, "Height");
  int x = static_cast<int>(rt::Val(ini.GetString(sec, "X")));
  int y = static_cast<int>(rt::Val(ini.GetString(sec, "Y")));
  FontKeys fk = ReadFont(ini, sec, "Form");
  if (!IsMaxiMize(window)) {
    // Unlike `RestoreEnvironment`, the origin is set only when both X and Y are positive, and
    // owners are not considered.
    if (x > 0 && y > 0) window->SetOrigin({x, y});
    if (width > 0 && height > 0) window->SetSize({width, height});
    KeepOnScreen(*window);
  }
  if (auto font = MakeFont(fk)) window->SetFont(font);
}

extern "C" QX_API void SaveBrowseDefaultFont(const gui::Font* font,
                                             std::optional<std::string> fileName) {
  std::string path = SettingsPath(fileName);
  if (!font || !rt::File(path)) return;
  IniFile ini(path);
  // One shared section, not a window's own, holds the default browse font.
  WriteFont(ini, kDefaultFontSection, FontOf(*font), "");
}

extern "C" QX_API std::shared_ptr<gui::Font> RestoreBrowserDefaultFont(
    std::optional<std::string> fileName) {
  std::string path = SettingsPath(fileName);
  if (!rt::File(path)) return nullptr;
  IniFile ini(path);
  // Gives null when no size or name is stored.
  return MakeFont(ReadFont(ini, kDefaultFontSection, ""));
}

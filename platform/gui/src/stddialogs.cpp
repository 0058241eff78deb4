/*
 * Shows the system file, folder, font and print-setup dialogs, each behind its own hook point.
 * Every Show call, and ShowPrintSetup, first asks its seam for a hook. When a hook is set, it
 * answers the call record in place of the system dialog. Otherwise a Real* function turns the
 * record into the Win32 structure, runs the dialog and converts the answer back. The dialog
 * classes fill their call record in the constructor and setters, and keep the last answer for
 * reading after Show.
 */
#include "gui/stddialogs.h"

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstring>

#include "gui/window.h"
#include "rt/codepage.h"

namespace gui {
namespace {

// A null owner gives a dialog with no owner window.
HWND OwnerHandle(Window* owner) { return owner ? owner->Handle() : nullptr; }

std::optional<std::string> RealFileDialog(const FileDialogCall& c) {
  // Filters: "description\0pattern\0" pairs, ended by an empty one.
  std::wstring filter;
  // An empty description falls back to the pattern, so {"*.txt", ""} shows "*.txt" in the list.
  for (const auto& [pattern, description] : c.filters) {
    filter += rt::ToWide(description.empty() ? pattern : description);
    filter.push_back(L'\0');
    filter += rt::ToWide(pattern);
    filter.push_back(L'\0');
  }
  filter.push_back(L'\0');
  // The dialog writes the chosen path into this buffer. The initial name is cut so at least one
  // NUL remains, so a 40000-character name keeps only its first 32767 characters.
  std::wstring name(32768, L'\0');
  std::wstring initial = rt::ToWide(c.fileName);
  initial.resize(std::min<size_t>(initial.size(), name.size() - 1));
  std::copy(initial.begin(), initial.end(), name.begin());
  std::wstring dir = rt::ToWide(c.initialDirectory), title = rt::ToWide(c.caption);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = c.owner;
  // With no filters the dialog gets no filter list at all, rather than one holding only the
  // terminator.
  ofn.lpstrFilter = c.filters.empty() ? nullptr : filter.c_str();
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  // The process's current folder stays where it is.
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
  BOOL ok = c.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!ok) return std::nullopt;
  return rt::FromWide(name.c_str());
}

// On BFFM_INITIALIZED the start folder passed as data is selected; TRUE tells the dialog that data
// is a path string. With no start folder, data is 0 and nothing is selected.
int CALLBACK BrowseCallback(HWND h, UINT msg, LPARAM, LPARAM data) {
  if (msg == BFFM_INITIALIZED && data)
    SendMessageW(h, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}

std::optional<std::string> RealFolderDialog(const FolderDialogCall& c) {
  // CoUninitialize at the end runs only when this call succeeded, which includes S_FALSE on a
  // thread already initialized. This keeps the count balanced and leaves a thread in another mode
  // alone.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::wstring title = rt::ToWide(c.title), start = rt::ToWide(c.startFolder);
  wchar_t display[MAX_PATH] = {};
  BROWSEINFOW bi{};
  bi.hwndOwner = c.owner;
  bi.pszDisplayName = display;
  bi.lpszTitle = title.c_str();
  bi.ulFlags = c.flags;
  bi.lpfn = &BrowseCallback;
  // start must outlive SHBrowseForFolderW, since the callback reads the folder through this
  // pointer.
  bi.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
  std::optional<std::string> out;
  // A cancelled dialog returns no ID list and leaves out empty. A chosen item with no file-system
  // path also gives no answer, and the ID list is freed either way.
  if (PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi)) {
    wchar_t path[MAX_PATH * 4] = {};
    if (SHGetPathFromIDListW(pidl, path)) out = rt::FromWide(path);
    CoTaskMemFree(pidl);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return out;
}

std::optional<LOGFONTW> RealFontDialog(const FontDialogCall& c) {
  LOGFONTW lf = c.font;
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = c.owner;
  cf.hDC = c.printer;
  cf.lpLogFont = &lf;
  // CF_INITTOLOGFONTSTRUCT opens the dialog on the preset font; with a printer context, printer
  // fonts are listed as well.
  cf.Flags = CF_INITTOLOGFONTSTRUCT | (c.printer ? CF_BOTH : CF_SCREENFONTS) |
             (c.fixedPitchOnly ? CF_FIXEDPITCHONLY : 0);
  if (!ChooseFontW(&cf)) return std::nullopt;
  return lf;
}

// Empty bytes give a null handle, which lets PrintDlgW start from the default printer.
HGLOBAL ToGlobal(const std::vector<BYTE>& bytes) {
  if (bytes.empty()) return nullptr;
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!g) return nullptr;
  std::memcpy(GlobalLock(g), bytes.data(), bytes.size());
  GlobalUnlock(g);
  return g;
}

std::vector<BYTE> FromGlobal(HGLOBAL g) {
  if (!g) return {};
  // GlobalSize can exceed the size that was asked for, so the copy may carry trailing bytes.
  std::vector<BYTE> out(GlobalSize(g));
  if (void* p = GlobalLock(g)) {
    std::memcpy(out.data(), p, out.size());
    GlobalUnlock(g);
  }
  return out;
}

PrintSetupAnswer RealPrintSetup(const PrintSetupCall& c) {
  PRINTDLGW pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = c.owner;
  pd.hDevMode = ToGlobal(c.devMode);
  pd.hDevNames = ToGlobal(c.devNames);
  pd.Flags = PD_PRINTSETUP;
  PrintSetupAnswer a;
  // PrintDlgW may replace the handles it was given, so the answer is read from pd after the call.
  // On cancel the caller's bytes come back, unless the dialog left no handle, which yields an
  // empty vector.
  a.confirmed = PrintDlgW(&pd) != FALSE;
  a.devMode = a.confirmed || !pd.hDevMode ? FromGlobal(pd.hDevMode) : c.devMode;
  a.devNames = a.confirmed || !pd.hDevNames ? FromGlobal(pd.hDevNames) : c.devNames;
  // Both blocks are freed here, so the answer holds only copies.
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  return a;
}

}  // namespace

rt::Seam<FileDialogHook>& seams::FileDialogSeam() {
  // Each seam is made on first use and never freed, so it stays usable while other statics are
  // torn down.
  static auto* s = new rt::Seam<FileDialogHook>;
  return *s;
}
rt::Seam<FolderDialogHook>& seams::FolderDialogSeam() {
  static auto* s = new rt::Seam<FolderDialogHook>;
  return *s;
}
rt::Seam<FontDialogHook>& seams::FontDialogSeam() {
  static auto* s = new rt::Seam<FontDialogHook>;
  return *s;
}
rt::Seam<PrintSetupHook>& seams::PrintSetupSeam() {
  static auto* s = new rt::Seam<PrintSetupHook>;
  return *s;
}

StandardFileDialog::StandardFileDialog(Window* owner, const std::string& initialFileName,
                                       bool save) {
  call_.owner = OwnerHandle(owner);
  call_.fileName = initialFileName;
  call_.save = save;
}
StandardFileDialog::~StandardFileDialog() = default;

void StandardFileDialog::SetFilter(const std::string& pattern, const std::string& description) {
  call_.filters.emplace_back(pattern, description);
}

bool StandardFileDialog::Show() {
  auto hook = seams::FileDialogSeam().Get();
  std::optional<std::string> r = hook ? hook(call_) : RealFileDialog(call_);
  // A cancelled dialog clears the previous answer.
  fileName_ = r.value_or(std::string());
  return r.has_value();
}

StandardFolderDialog::StandardFolderDialog(Window* owner, const std::string& title,
                                           const std::string& startFolder, unsigned flags) {
  call_.owner = OwnerHandle(owner);
  call_.title = title;
  call_.startFolder = startFolder;
  call_.flags = flags;
}

bool StandardFolderDialog::Show() {
  auto hook = seams::FolderDialogSeam().Get();
  std::optional<std::string> r = hook ? hook(call_) : RealFolderDialog(call_);
  folder_ = r.value_or(std::string());
  return r.has_value();
}

StandardFontDialog::StandardFontDialog(Window* owner, std::shared_ptr<Font> preset)
    : font_(std::move(preset)) {
  call_.owner = OwnerHandle(owner);
  if (font_) call_.font = font_->LogFont();
}

int StandardFontDialog::Show() {
  auto hook = seams::FontDialogSeam().Get();
  std::optional<LOGFONTW> r = hook ? hook(call_) : RealFontDialog(call_);
  if (!r) return 0;
  font_ = std::make_shared<Font>(*r);
  return 1;
}

PrintSetupAnswer ShowPrintSetup(const PrintSetupCall& call) {
  auto hook = seams::PrintSetupSeam().Get();
  return hook ? hook(call) : RealPrintSetup(call);
}

}  // namespace gui

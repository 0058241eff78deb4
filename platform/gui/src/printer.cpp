/*
 * Chooses, configures and drives printers. PrintingDevice holds a printer's name, port and
 * DEVMODE, read from the spooler or, when the printers seam is set, made up from the seam's list.
 * Printer opens a PrintSurface for it: a SpoolerSurface over a printer device context or, under
 * the seam, the seam's surface or a RecordingPrintSurface. Printer::Start opens the document, and
 * RunPages asks PrinterExpose for one page at a time until it reports no more, a break is asked or
 * a step fails; then the document is ended or aborted. PrinterPort writes raw bytes to an existing
 * port or file.
 */
#include "gui/printer.h"

#include <winspool.h>

#include <commdlg.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "gui/application.h"
#include "gui/stddialogs.h"
#include "rt/codepage.h"

namespace gui {

// ---- The printer seam -----------------------------------------------------------------------

rt::Seam<std::optional<seams::Printers>>& seams::PrintersSeam() {
  // Allocated once and never destroyed, so it stays reachable while other statics are torn down.
  static auto* s = new rt::Seam<std::optional<Printers>>;
  return *s;
}

namespace {

std::optional<seams::Printers> CurrentSeam() { return seams::PrintersSeam().Get(); }

}  // namespace

// ---- Surfaces -------------------------------------------------------------------------------

PrintSurface::~PrintSurface() = default;

RecordingPrintSurface::RecordingPrintSurface() {
  // An A4 page at 300 dots per inch, as a laser printer has it.
  canvas_.SetDeviceCaps(LOGPIXELSX, 300);
  canvas_.SetDeviceCaps(LOGPIXELSY, 300);
  canvas_.SetDeviceCaps(HORZSIZE, 203);
  canvas_.SetDeviceCaps(VERTSIZE, 288);
  canvas_.SetDeviceCaps(HORZRES, 2400);
  canvas_.SetDeviceCaps(VERTRES, 3400);
}

RecordingPrintSurface::~RecordingPrintSurface() = default;

bool RecordingPrintSurface::StartDoc(const std::string& jobName) {
  calls_.push_back("StartDoc " + jobName);
  return !failStartDoc;
}

bool RecordingPrintSurface::StartPage() {
  calls_.push_back("StartPage");
  canvas_.Clear();
  // Counts started pages; the page whose number equals failStartPage fails.
  return ++started_ != failStartPage;
}

bool RecordingPrintSurface::EndPage() {
  calls_.push_back("EndPage");
  // Each ended page keeps what was drawn on it, for PageTexts.
  pages_.push_back(canvas_.Items());
  canvas_.Clear();
  // The spooler asks the abort procedure while it sends the page.
  if (check_) check_();
  return true;
}

bool RecordingPrintSurface::EndDoc() {
  calls_.push_back("EndDoc");
  return true;
}

void RecordingPrintSurface::AbortDoc() { calls_.push_back("AbortDoc"); }

std::vector<std::string> RecordingPrintSurface::PageTexts(size_t page) const {
  std::vector<std::string> out;
  if (page >= pages_.size()) return out;
  for (const Drawn& d : pages_[page])
    if (d.kind == Drawn::Text || d.kind == Drawn::DrawnText) out.push_back(d.text);
  return out;
}

namespace {

// A printer's device context, spooled by Windows.
class SpoolerSurface : public PrintSurface {
 public:
  explicit SpoolerSurface(HDC dc) : dc_(dc), canvas_(dc) {}
  ~SpoolerSurface() override {
    {
      // The check is removed before the context is deleted, so a later context with the same
      // handle value finds no stale check.
      rt::SlimLock::Guard l(Lock());
      Checks().erase(dc_);
    }
    DeleteDC(dc_);
  }
  Canvas& GetCanvas() override { return canvas_; }
  void SetAbortCheck(std::function<bool()> check) override {
    {
      rt::SlimLock::Guard l(Lock());
      Checks()[dc_] = std::move(check);
    }
    SetAbortProc(dc_, &AbortProc);
  }
  bool StartDoc(const std::string& jobName) override {
    std::wstring name = rt::ToWide(jobName);
    DOCINFOW di{};
    di.cbSize = sizeof di;
    di.lpszDocName = name.c_str();
    return ::StartDocW(dc_, &di) > 0;
  }
  bool StartPage() override { return ::StartPage(dc_) > 0; }
  bool EndPage() override { return ::EndPage(dc_) > 0; }
  bool EndDoc() override { return ::EndDoc(dc_) > 0; }
  void AbortDoc() override { ::AbortDoc(dc_); }

 private:
  // An abort procedure gets only the device context, so the check is found by it.
  static rt::SlimLock& Lock() {
    static auto* m = new rt::SlimLock;
    return *m;
  }
  static std::unordered_map<HDC, std::function<bool()>>& Checks() {
    static auto* c = new std::unordered_map<HDC, std::function<bool()>>;
    return *c;
  }
  static BOOL CALLBACK AbortProc(HDC dc, int) {
    std::function<bool()> check;
    {
      rt::SlimLock::Guard l(Lock());
      auto it = Checks().find(dc);
      if (it != Checks().end()) check = it->second;
    }
    // No registered check means go on; a check that returns false asks the spooler to cancel the
    // job.
    return !check || check() ? TRUE : FALSE;
  }

  HDC dc_;
  DeviceCanvas canvas_;
};

}  // namespace

// ---- PrintingDevice -------------------------------------------------------------------------

namespace {

std::wstring DefaultPrinterName() {
  DWORD n = 0;
  // The first call, with no buffer, reports the size needed, terminator included; zero means no
  // default printer.
  GetDefaultPrinterW(nullptr, &n);
  if (n == 0) return {};
  std::wstring w(n, L'\0');
  if (!GetDefaultPrinterW(w.data(), &n)) return {};
  // Trims to the name's length, dropping the terminator.
  w.resize(wcslen(w.c_str()));
  return w;
}

}  // namespace

PrintingDevice::PrintingDevice() : PrintingDevice(std::string()) {}

PrintingDevice::PrintingDevice(const std::string& name) {
  if (auto seam = CurrentSeam()) {
    seamed_ = true;
    const auto& list = seam->printers;
    std::string found;
    // An empty name picks the first listed printer; otherwise only an exact match counts. With no
    // match the device keeps no name.
    if (name.empty() && !list.empty()) found = list.front();
    for (const std::string& p : list)
      if (!name.empty() && p == name) found = p;
    if (found.empty()) return;
    name_ = found;
    port_ = "FILE:";
    DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    std::wstring w = rt::ToWide(found);
    // Copies at most CCHDEVICENAME-1 characters into the zeroed field, so the name stays
    // terminated.
    wcsncpy(dm.dmDeviceName, w.c_str(), CCHDEVICENAME - 1);
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_A4;
    SetDevMode(&dm);
    return;
  }

  std::wstring w = name.empty() ? DefaultPrinterName() : rt::ToWide(name);
  if (w.empty()) return;
  HANDLE h = nullptr;
  if (!OpenPrinterW(w.data(), &h, nullptr) || !h) return;
  DWORD need = 0;
  GetPrinterW(h, 2, nullptr, 0, &need);
  // The second query fills a buffer of the size the first one reported.
  std::vector<BYTE> info(need ? need : 1);
  if (need && GetPrinterW(h, 2, info.data(), need, &need)) {
    auto* pi = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
    if (pi->pPortName) port_ = rt::FromWide(pi->pPortName);
  }
  // The printer's own settings, completed by its driver.
  LONG size = DocumentPropertiesW(nullptr, h, w.data(), nullptr, nullptr, 0);
  if (size > 0) {
    std::vector<BYTE> dm(static_cast<size_t>(size));
    if (DocumentPropertiesW(nullptr, h, w.data(), reinterpret_cast<DEVMODEW*>(dm.data()),
                            nullptr, DM_OUT_BUFFER) == IDOK) {
      // The name is kept only once a DEVMODE is obtained.
      name_ = rt::FromWide(w);
      devMode_ = std::move(dm);
    }
  }
  ClosePrinter(h);
}

PrintingDevice::~PrintingDevice() = default;

const DEVMODEW* PrintingDevice::GetDevMode() const {
  return devMode_.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(devMode_.data());
}

void PrintingDevice::SetDevMode(const DEVMODEW* dm) {
  if (!dm) return;
  // Copies the public part and the driver's private bytes that follow it.
  size_t n = static_cast<size_t>(dm->dmSize) + dm->dmDriverExtra;
  const BYTE* p = reinterpret_cast<const BYTE*>(dm);
  devMode_.assign(p, p + n);
}

int PrintingDevice::Orientation() const {
  const DEVMODEW* dm = GetDevMode();
  // 0 means there is no DEVMODE to read.
  if (!dm) return 0;
  // A driver that leaves the field out prints upright.
  if (!(dm->dmFields & DM_ORIENTATION)) return OrientationPortrait;
  return dm->dmOrientation == DMORIENT_LANDSCAPE ? OrientationLandscape : OrientationPortrait;
}

void PrintingDevice::SetOrientation(int orientation) {
  // Only the two orientations reach the printer: 0 would print landscape under some drivers.
  bool known = orientation == OrientationPortrait || orientation == OrientationLandscape;
  if (devMode_.empty() || !known) return;
  auto* dm = reinterpret_cast<DEVMODEW*>(devMode_.data());
  dm->dmFields |= DM_ORIENTATION;
  dm->dmOrientation = static_cast<short>(orientation);
}

int PrintingDevice::PaperSize() const {
  const DEVMODEW* dm = GetDevMode();
  // 0 when there is no DEVMODE or it leaves the paper size out.
  return dm && (dm->dmFields & DM_PAPERSIZE) ? dm->dmPaperSize : 0;
}

void PrintingDevice::SetPaperSize(int paper) {
  // Nothing to change without a DEVMODE; zero or negative paper codes are ignored.
  if (devMode_.empty() || paper <= 0) return;
  auto* dm = reinterpret_cast<DEVMODEW*>(devMode_.data());
  dm->dmFields |= DM_PAPERSIZE;
  dm->dmPaperSize = static_cast<short>(paper);
}

int PrintingDevice::DeviceCapabilities(WORD capability) const {
  if (!IsValid()) return -1;
  if (seamed_) {
    // Under the seam: 90 degrees of landscape rotation, and one paper size.
    if (capability == DC_ORIENTATION) return 90;
    if (capability == DC_PAPERS) return 1;
    return -1;
  }
  std::wstring n = rt::ToWide(name_), p = rt::ToWide(port_);
  return ::DeviceCapabilitiesW(n.c_str(), p.c_str(), capability, nullptr, GetDevMode());
}

std::vector<WORD> PrintingDevice::Papers() const {
  if (!IsValid()) return {};
  if (seamed_) return {DMPAPER_A4};
  std::wstring n = rt::ToWide(name_), p = rt::ToWide(port_);
  // Asked twice: first for the count, then to fill a buffer of that many paper codes; the second
  // count trims the result.
  int count = ::DeviceCapabilitiesW(n.c_str(), p.c_str(), DC_PAPERS, nullptr, GetDevMode());
  if (count <= 0) return {};
  std::vector<WORD> out(static_cast<size_t>(count));
  count = ::DeviceCapabilitiesW(n.c_str(), p.c_str(), DC_PAPERS,
                              reinterpret_cast<LPWSTR>(out.data()), GetDevMode());
  out.resize(static_cast<size_t>(std::max(count, 0)));
  return out;
}

bool PrintingDevice::Setup(HWND owner) {
  if (!IsValid()) return false;
  if (seamed_) {
    auto seam = CurrentSeam();
    return seam && seam->setup && seam->setup(owner, *this);
  }
  // DEVNAMES: offsets (in characters) of the driver, device and port names that follow it.
  std::wstring device = rt::ToWide(name_), port = rt::ToWide(port_), driver = L"winspool";
  // The DEVNAMES header takes whole wchar_t cells; the 3 extra cells are the names' terminators,
  // left zero by the vector.
  std::vector<wchar_t> names(sizeof(DEVNAMES) / sizeof(wchar_t) + driver.size() + device.size() +
                             port.size() + 3);
  auto* dn = reinterpret_cast<DEVNAMES*>(names.data());
  WORD at = sizeof(DEVNAMES) / sizeof(wchar_t);
  dn->wDriverOffset = at;
  std::copy(driver.begin(), driver.end(), names.begin() + at);
  at = static_cast<WORD>(at + driver.size() + 1);
  dn->wDeviceOffset = at;
  std::copy(device.begin(), device.end(), names.begin() + at);
  at = static_cast<WORD>(at + device.size() + 1);
  dn->wOutputOffset = at;
  std::copy(port.begin(), port.end(), names.begin() + at);

  PrintSetupCall call;
  call.owner = owner;
  call.devMode = devMode_;
  const auto* raw = reinterpret_cast<const BYTE*>(names.data());
  call.devNames.assign(raw, raw + names.size() * sizeof(wchar_t));
  PrintSetupAnswer a = ShowPrintSetup(call);
  if (!a.confirmed) return false;
  // The answer is used only if its buffer holds the header fields read here and the full size they
  // state.
  if (a.devMode.size() >= offsetof(DEVMODEW, dmFields)) {
    const auto* dm = reinterpret_cast<const DEVMODEW*>(a.devMode.data());
    if (size_t{dm->dmSize} + dm->dmDriverExtra <= a.devMode.size()) SetDevMode(dm);
  }
  if (a.devNames.size() >= sizeof(DEVNAMES)) {
    const auto* n = reinterpret_cast<const DEVNAMES*>(a.devNames.data());
    const auto* base = reinterpret_cast<const wchar_t*>(a.devNames.data());
    size_t chars = a.devNames.size() / sizeof(wchar_t);
    auto text = [&](WORD off) {
      std::wstring w;
      // Reading stops at a terminator or at the buffer's end.
      for (size_t i = off; i < chars && base[i]; ++i) w += base[i];
      return rt::FromWide(w);
    };
    // An offset beyond the buffer leaves that field as it was.
    if (n->wDeviceOffset < chars) name_ = text(n->wDeviceOffset);
    if (n->wOutputOffset < chars) port_ = text(n->wOutputOffset);
  }
  return true;
}

HDC PrintingDevice::CreateDC() const {
  // Under the seam there is no real printer to open, so no context is made.
  if (!IsValid() || seamed_) return nullptr;
  std::wstring n = rt::ToWide(name_);
  return ::CreateDCW(L"WINSPOOL", n.c_str(), nullptr, GetDevMode());
}

// ---- Printer --------------------------------------------------------------------------------

Printer::Printer(const std::string& jobName, std::shared_ptr<PrintingDevice> device)
    : jobName_(jobName), device_(std::move(device)) {
  if (!device_ || !device_->IsValid()) return;
  if (auto seam = CurrentSeam()) {
    // A seam with an open function decides the surface, null included; without one, pages are
    // recorded.
    surface_ = seam->open ? seam->open(*device_) : nullptr;
    if (!surface_ && !seam->open) surface_ = std::make_shared<RecordingPrintSurface>();
    return;
  }
  if (HDC dc = device_->CreateDC()) surface_ = std::make_shared<SpoolerSurface>(dc);
}

Printer::~Printer() {
  // The font is deselected before the surface and its canvas go away.
  fontSelection_.reset();
  surface_.reset();
}

void Printer::Destroy() {
  // While a job runs, the surface is kept and the job is told to stop; Start destroys once it
  // returns.
  if (running_) {
    destroyLater_ = true;
    abort_ = true;
    return;
  }
  fontSelection_.reset();
  surface_.reset();
}

Dimension Printer::CanvasArea() const {
  if (!surface_) return {};
  Canvas& c = surface_->GetCanvas();
  return {c.DeviceCaps(HORZRES), c.DeviceCaps(VERTRES)};
}

void Printer::SetFont(std::shared_ptr<Font> font) {
  if (!surface_) return;
  // The old font is deselected before a new one replaces it.
  fontSelection_.reset();
  font_ = std::move(font);
  deviceFont_.reset();
  if (!font_) return;
  Canvas& c = surface_->GetCanvas();
  // The font is scaled to the printer's resolution and stays selected while fontSelection_ lives.
  deviceFont_ = font_->MadeFor(c.DeviceCaps(LOGPIXELSX), c.DeviceCaps(LOGPIXELSY));
  fontSelection_ = std::make_unique<SelectedObject>(c, *deviceFont_);
}

void Printer::TextPrint(const std::string& text, Point p) {
  if (!surface_) return;
  Canvas& c = surface_->GetCanvas();
  // Aligns the text's bottom-left corner to p without moving the current position, then restores
  // the caller's alignment.
  UINT old = c.SetTextAlign(TA_LEFT | TA_BOTTOM | TA_NOUPDATECP);
  c.TextOut(p.x, p.y, text);
  c.SetTextAlign(old);
}

bool Printer::AbortCheck() {
  // The user's input gets through while pages are sent, so a break button can be pressed.
  // The job itself goes on: a break is acted on between pages.
  Application::Current().RunPending();
  // Returning true lets the spooler go on.
  return true;
}

bool Printer::Start() {
  // A second Start while one runs fails.
  if (!surface_ || running_) return false;
  running_ = true;
  abort_ = false;
  pages_ = 0;
  std::shared_ptr<PrintSurface> s = surface_;  // kept even if Destroy is asked meanwhile
  s->SetAbortCheck([this] { return AbortCheck(); });
  bool printed = false;
  if (s->StartDoc(jobName_)) {
    bool ok = false;
    // An exception from page drawing counts as a failure.
    try {
      ok = RunPages();
    } catch (...) {
      ok = false;
    }
    if (ok || pages_ > 0) {
      // What was sent is kept, also after a break or a failure half way.
      printed = s->EndDoc();
    } else {
      s->AbortDoc();
    }
  }
  // The check captures this, so it is cleared before Start returns.
  s->SetAbortCheck(nullptr);
  running_ = false;
  if (destroyLater_) {
    destroyLater_ = false;
    Destroy();
  }
  return printed;
}

bool Printer::RunPages() {
  // Pages are numbered from 1; PrinterExpose returns whether another page follows.
  for (int page = 1;; ++page) {
    if (!surface_->StartPage()) return false;
    PrinterExposeEvent e(page, surface_->GetCanvas());
    bool more = false;
    {
      // Each page starts in window coordinates, whatever the last one left.
      Mapping windowCoordinates(surface_->GetCanvas(), MM_TEXT);
      more = PrinterExpose(e);
    }
    if (!surface_->EndPage()) return false;
    // A page counts once EndPage has succeeded.
    ++pages_;
    AbortCheck();
    if (!more || abort_) return true;
  }
}

// ---- PrinterPort ----------------------------------------------------------------------------

PrinterPort::~PrinterPort() { Close(); }

bool PrinterPort::Open(const std::string& name) {
  Close();
  std::wstring w = rt::ToWide(name);
  // A port is there or it is not: opening one never makes or empties a file of that name.
  h_.Reset(CreateFileW(w.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr));
  // error_ keeps the system error of the last failed open.
  error_ = h_.Valid() ? 0 : GetLastError();
  return h_.Valid();
}

bool PrinterPort::Write(std::string_view bytes) {
  if (!h_.Valid()) return false;
  while (!bytes.empty()) {
    // Writes at most 1 MiB per call and goes on from where the last write stopped; a write that
    // moves nothing counts as failure, so the loop cannot spin.
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20)), done = 0;
    if (!WriteFile(h_.Get(), bytes.data(), chunk, &done, nullptr) || done == 0) {
      error_ = GetLastError();
      return false;
    }
    bytes.remove_prefix(done);
  }
  return true;
}

bool PrinterPort::Close() {
  // Closing what is not open succeeds.
  if (!h_.Valid()) return true;
  const bool ok = h_.Close();
  if (!ok) error_ = GetLastError();
  return ok;
}

}  // namespace gui

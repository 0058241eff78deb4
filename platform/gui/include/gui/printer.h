#pragma once
// Printing: the printing device (a Windows printer with its settings), the printer object that
// runs one print job on it page by page, and raw output to a printer port.
//
// "No printer" is an answer, never a failure: a PrintingDevice or Printer without a usable
// printer is simply not valid (IsValid), and callers show their own message.
//
// A print job draws on a PrintSurface: a printer's device context, or, under the printer seam
// of tests (seams::PrintersSeam), a RecordingPrintSurface that writes down every page.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/canvas.h"
#include "gui/geometry.h"
#include "gui/graphics.h"
#include "gui/recorder.h"
#include "rt/api.h"
#include "rt/handles.h"
#include "rt/seam.h"
#include "rt/value.h"

namespace gui {

// Paper orientations as the printer settings (DEVMODE) have them.
enum PaperOrientation {
  OrientationPortrait = DMORIENT_PORTRAIT,
  OrientationLandscape = DMORIENT_LANDSCAPE
};

// The device side of a print job.
class RT_API PrintSurface {
 public:
  virtual ~PrintSurface();
  virtual Canvas& GetCanvas() = 0;
  // The abort procedure: asked while pages are sent (and after each page); it lets the user's
  // input through. Answering FALSE would make the spooler drop the job.
  virtual void SetAbortCheck(std::function<bool()> check) = 0;
  virtual bool StartDoc(const std::string& jobName) = 0;
  virtual bool StartPage() = 0;
  virtual bool EndPage() = 0;
  virtual bool EndDoc() = 0;
  virtual void AbortDoc() = 0;
};

// A print surface that keeps the pages as recordings, with a printer's capabilities (300 dots
// per inch and an A4 page unless told otherwise). Calls() lists the spooler calls in order:
// "StartDoc <job>", "StartPage", "EndPage", "EndDoc", "AbortDoc".
class RT_API RecordingPrintSurface : public PrintSurface {
 public:
  RecordingPrintSurface();
  ~RecordingPrintSurface() override;
  Canvas& GetCanvas() override { return canvas_; }
  RecordingCanvas& Recorder() { return canvas_; }
  void SetAbortCheck(std::function<bool()> check) override { check_ = std::move(check); }
  bool StartDoc(const std::string& jobName) override;
  bool StartPage() override;
  bool EndPage() override;
  bool EndDoc() override;
  void AbortDoc() override;

  // What was drawn on each ended page.
  const std::vector<std::vector<Drawn>>& Pages() const { return pages_; }
  std::vector<std::string> PageTexts(size_t page) const;
  const std::vector<std::string>& Calls() const { return calls_; }
  // Faults: StartDoc fails; the n-th StartPage (from 1) fails; 0: none.
  bool failStartDoc = false;
  int failStartPage = 0;

 private:
  RecordingCanvas canvas_;
  std::function<bool()> check_;
  std::vector<std::vector<Drawn>> pages_;
  std::vector<std::string> calls_;
  int started_ = 0;
};

class PrintingDevice;

namespace seams {
// The printers a test pretends there are. printers: their names, the default one first (none:
// no printer). open: the surface of a job on a device (null: a new RecordingPrintSurface).
// setup: the printer set-up dialog (answers TRUE when confirmed; may change the device's
// settings); without it the dialog answers cancelled.
struct Printers {
  std::vector<std::string> printers;
  std::function<std::shared_ptr<PrintSurface>(const PrintingDevice&)> open;
  std::function<bool(HWND owner, PrintingDevice&)> setup;
};
// Empty: the real printers.
RT_API rt::Seam<std::optional<Printers>>& PrintersSeam();
}  // namespace seams

// A Windows printer and its settings.
class RT_API PrintingDevice : public rt::Object {
 public:
  // The default printer.
  PrintingDevice();
  // The printer of that name (1251); an empty name: the default printer.
  explicit PrintingDevice(const std::string& name);
  ~PrintingDevice() override;
  const char* ClassName() const override { return "PRINTINGDEVICE"; }

  // A printer was found and its settings read.
  bool IsValid() const { return !devMode_.empty(); }
  std::string Name() const { return name_; }
  std::string Port() const { return port_; }

  // 1 portrait, 2 landscape; 0 when not valid. Other values are not passed on to the printer.
  int Orientation() const;
  void SetOrientation(int orientation);
  // DMPAPER_A4, ...; 0 when not valid or unknown.
  int PaperSize() const;
  void SetPaperSize(int paper);
  // The settings handed to the printer (null when not valid).
  const DEVMODEW* GetDevMode() const;
  // Takes another DEVMODE (from a set-up dialog).
  void SetDevMode(const DEVMODEW* dm);

  // DeviceCapabilities without an output buffer: DC_COPIES, DC_ORIENTATION, DC_DUPLEX, ...;
  // -1 when not valid or not supported.
  int DeviceCapabilities(WORD capability) const;
  // The paper sizes (DMPAPER_*) the printer takes.
  std::vector<WORD> Papers() const;

  // The printer set-up dialog, owned by `owner`. Answers TRUE when the user confirmed; the
  // settings then are the dialog's.
  bool Setup(HWND owner = nullptr);

  // A device context of the printer with these settings; the caller deletes it (DeleteDC).
  HDC CreateDC() const;

 private:
  std::string name_, port_;
  std::vector<BYTE> devMode_;
  bool seamed_ = false;
};

// One page request of a print job.
class RT_API PrinterExposeEvent {
 public:
  PrinterExposeEvent(int page, Canvas& c) : page_(page), canvas_(c) {}
  int PageNo() const { return page_; }  // from 1
  Canvas& GetCanvas() { return canvas_; }

 private:
  int page_;
  Canvas& canvas_;
};

// A print job on a printing device. Start opens the document and asks PrinterExpose for one
// page after the other until it answers FALSE or Abort is called; the document is ended
// (EndDoc) on every path, or dropped (AbortDoc) when nothing worth keeping was sent. Pages are
// drawn in window coordinates (origin at the top left of the printable area, y downwards) in
// device units.
class RT_API Printer : public rt::Object {
 public:
  // jobName: the name the spooler shows (1251). A null or invalid device: not valid.
  Printer(const std::string& jobName, std::shared_ptr<PrintingDevice> device);
  ~Printer() override;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  const char* ClassName() const override { return "PRINTER"; }

  // The job can print: a printer and its device context exist.
  bool IsValid() const { return surface_ != nullptr; }
  // Runs the job. Answers TRUE when a document was printed and ended, FALSE when nothing was
  // (not valid, the spooler refused, a failure before the first page, a job already running).
  bool Start();
  // One page: draw it on e.GetCanvas(); answer TRUE when another page follows.
  virtual bool PrinterExpose(PrinterExposeEvent& e) { return false; }
  // Asks the job to stop: the page being drawn is still finished, no other page follows, and
  // the document is ended with what was printed.
  void Abort() { abort_ = true; }
  bool Aborted() const { return abort_; }
  // Pages sent by the last Start.
  int PagesPrinted() const { return pages_; }
  // Lets go of the device context; the object is no longer valid. During a job: at its end.
  void Destroy();

  // The printing font, made again for the printer's resolution: a font of a point size gets
  // the printer's height for it, not the screen's; a font of a height in device units keeps it.
  void SetFont(std::shared_ptr<Font> font);
  // The font as made for the printer (device units), null when none was set.
  std::shared_ptr<Font> GetFont() const { return deviceFont_; }

  HDC Handle() const { return surface_ ? surface_->GetCanvas().Handle() : nullptr; }
  Canvas* GetCanvas() { return surface_ ? &surface_->GetCanvas() : nullptr; }
  // The printable area in device units (HORZRES x VERTRES).
  Dimension CanvasArea() const;
  // Text in the printing font; the point (window coordinates) is the bottom left of the line,
  // so a line printed at y fills the step above y.
  void TextPrint(const std::string& text, Point p);

  std::shared_ptr<PrintingDevice> Device() const { return device_; }

 private:
  bool RunPages();
  bool AbortCheck();
  std::string jobName_;
  std::shared_ptr<PrintingDevice> device_;
  std::shared_ptr<PrintSurface> surface_;
  std::shared_ptr<Font> font_, deviceFont_;
  std::unique_ptr<SelectedObject> fontSelection_;
  bool abort_ = false, running_ = false, destroyLater_ = false;
  int pages_ = 0;
};

// Raw output to a printer port ("LPT1:", "PRN", "\\server\printer") or a file, bypassing the
// printer driver: the bytes arrive exactly as written.
class RT_API PrinterPort {
 public:
  PrinterPort() = default;
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;
  // Opens the port for writing (1251 name), never creating or truncating anything. FALSE with
  // Error() when it cannot be opened.
  bool Open(const std::string& name);
  bool IsOpen() const { return h_.Valid(); }
  // Answers TRUE when every byte was written.
  bool Write(std::string_view bytes);
  bool Close();
  unsigned long Error() const { return error_; }

 private:
  rt::ScopedHandle h_;
  unsigned long error_ = 0;
};

}  // namespace gui

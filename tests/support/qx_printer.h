#pragma once
// Printers for tests: pretend printers whose jobs are recorded, for the length of a scope.
#include <memory>
#include <string>
#include <vector>

#include "gui/printer.h"

namespace qxtest {

// While it lives, the named printers are the only ones (the first is the default; none: no
// printer at all), and every job prints on Surface(): one recording for all jobs of the scope.
class PrinterScope {
 public:
  explicit PrinterScope(std::vector<std::string> printers = {"Test Printer"})
      : surface_(std::make_shared<gui::RecordingPrintSurface>()),
        printers_(gui::seams::PrintersSeam(), Pretend(std::move(printers))) {}
  PrinterScope(const PrinterScope&) = delete;
  PrinterScope& operator=(const PrinterScope&) = delete;

  gui::RecordingPrintSurface& Surface() { return *surface_; }
  // The printer set-up dialog's answer (none: cancelled) and how often it was shown.
  std::function<bool(HWND, gui::PrintingDevice&)> setup;
  int setups = 0;

 private:
  gui::seams::Printers Pretend(std::vector<std::string> printers) {
    gui::seams::Printers p;
    p.printers = std::move(printers);
    p.open = [s = surface_](const gui::PrintingDevice&) { return s; };
    p.setup = [this](HWND owner, gui::PrintingDevice& d) {
      ++setups;
      return setup ? setup(owner, d) : false;
    };
    return p;
  }

  std::shared_ptr<gui::RecordingPrintSurface> surface_;
  rt::Seam<std::optional<gui::seams::Printers>>::Scope printers_;
};

}  // namespace qxtest

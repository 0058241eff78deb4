#pragma once
// Raw text printing for dot-matrix printers that take Epson ESC/P codes: a printer-mode prefix,
// then each line after CR LF in the OEM code page, a form feed inside a line turned into a
// page break after it, and a wide document cut into vertical bands printed one after another.
// Window-free: lines come from a LineSource, bytes go to a ByteSink.
#include <cstdint>
#include <functional>
#include <string>

#include "viewer/relayout/streams.h"

namespace qx::viewer {

// The modes offered, as the list shows them.
inline constexpr const char* kPrinterModes[] = {"Авто", "Сжатый", "Элит", "Сжатый элит"};
// The bytes that set a mode up; none for any other text.
std::string ModeBytes(std::string_view mode);

// Text longer than this is never printed in a band.
inline constexpr int64_t kBandLineWidth = 1500;

struct TextPrintJob {
  std::string mode;       // bytes written first
  int64_t first = 1;      // lines first .. last
  int64_t last = 0;
  int64_t bandWidth = 0;  // width x count bands when both are above 0 and the list is blank
  int64_t bandCount = 0;
  std::string bandList;   // comma list of band lengths; it wins when not empty
  bool oem = false;       // the document is OEM text already: sent as it is
};

enum class TextPrintEnd { Done, Broken, ReadFailed, WriteFailed };

// Sends the job. `breakRequested` is asked before every line (and may let the user act).
TextPrintEnd PrintText(LineSource& in, ByteSink& out, const TextPrintJob& job,
                       const std::function<bool()>& breakRequested);

// The longest port name: what CreateFile opens without the long-path prefix, which no
// printer share needs.
inline constexpr int kPortNameMax = 259;

// The names text printing may write to: LPT1..LPT9 and COM1..COM9 (":" optional), PRN and
// a network printer "\\server\printer" of at most kPortNameMax characters. Device paths
// ("\\.\...", "\\?\...") are never ports: they reach disks and pipes as well.
bool IsPrinterPort(std::string_view name);
// Whether a port typed into the dialog becomes the viewer's port: it differs from the stored
// one and names a printer port.
bool KeepsPort(std::string_view typed, std::string_view stored);

}  // namespace qx::viewer

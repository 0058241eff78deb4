/*
 * Sends a range of lines to a raw printer port: the mode bytes first, then one full pass over the
 * lines for each band. Each band is cut from the line padded to kBandLineWidth and converted to
 * OEM unless the document is OEM already. The break callback is asked after each line is read and
 * before it is written, and read, write and break ends return at once. The port-name checks decide
 * where the bytes may go and whether a typed name replaces the stored one.
 */
#include "viewer/relayout/text_print.h"

#include <algorithm>
#include <vector>

#include "rt/codepage.h"
#include "rt/strings.h"

namespace qx::viewer {

std::string ModeBytes(std::string_view mode) {
  if (mode == "Авто") return "\x1b\x50\x12";         // ESC P (10 cpi), DC2 (condensed off)
  if (mode == "Сжатый") return "\x1b\x50\x0f";       // ESC P, SI (condensed on)
  if (mode == "Элит") return "\x12\x1b\x4d";         // DC2, ESC M (12 cpi)
  if (mode == "Сжатый элит") return "\x1b\x4d\x0f";  // ESC M, SI
  return {};
}

namespace {

struct Band {
  int64_t start;   // first column, from 1
  int64_t length;  // characters
};

}  // namespace

TextPrintEnd PrintText(LineSource& in, ByteSink& out, const TextPrintJob& job,
                       const std::function<bool()>& breakRequested) {
  if (!job.mode.empty() && !out.Write(job.mode)) return TextPrintEnd::WriteFailed;
  std::vector<Band> bands;
  if (!job.bandList.empty()) {
    // Band 1 starts at column 1; band k is entry k long, and band k+1 starts at entry k. A
    // list of blanks is one entry that reads as 0.
    std::vector<int64_t> entries = NumberList(job.bandList);
    // Example: "60,120" gives a band of 60 columns from column 1 and one of 120 columns from
    // column 60.
    if (entries.empty()) entries.push_back(0);
    int64_t start = 1;
    for (int64_t length : entries) {
      bands.push_back({std::max<int64_t>(1, start), std::max<int64_t>(0, length)});
      start = length;
    }
  } else if (job.bandWidth > 0 && job.bandCount > 0) {
    for (int64_t k = 0; k < job.bandCount; ++k)
      bands.push_back({k * job.bandWidth + 1, job.bandWidth});
  }
  const bool banded = !bands.empty();
  // A length of -1 marks the single unbanded pass that sends each line whole.
  if (!banded) bands.push_back({1, -1});

  std::string line, text;
  for (const Band& band : bands) {
    bool broken = false;
    for (int64_t n = job.first; n <= job.last; ++n) {
      // Form feeds are kept by this read so that they can be found here.
      if (!in.Read(n, line, false)) return TextPrintEnd::ReadFailed;
      bool formFeed = false;
      for (char& c : line)
        if (c == '\f') {
          c = ' ';
          formFeed = true;
        }
      if (breakRequested && breakRequested()) {
        broken = true;
        break;
      }
      if (banded)
        text = rt::SubStr(rt::PadR(line, kBandLineWidth), band.start, band.length);
      else
        text = line;
      // CR LF goes before each line, not after it.
      std::string bytes = "\r\n";
      bytes += job.oem ? text : rt::ToOem(text);
      // The page break follows the line that held the form feed.
      if (formFeed) bytes += "\f\n";
      if (!out.Write(bytes)) return TextPrintEnd::WriteFailed;
    }
    // Each band ends on its own page; after a break, the current band's form feed is still sent
    // before returning.
    if (banded && !out.Write("\f\n")) return TextPrintEnd::WriteFailed;
    if (broken) return TextPrintEnd::Broken;
  }
  return TextPrintEnd::Done;
}

bool IsPrinterPort(std::string_view name) {
  std::string n = rt::Upper(rt::AllTrim(name));
  // The length is checked after trimming, so surrounding blanks do not count.
  if (n.size() > static_cast<size_t>(kPortNameMax)) return false;
  if (n == "PRN") return true;
  if (n.size() >= 4 && (n.compare(0, 3, "LPT") == 0 || n.compare(0, 3, "COM") == 0) &&
      n[3] >= '1' && n[3] <= '9')
    return n.size() == 4 || (n.size() == 5 && n[4] == ':');
  if (n.size() > 2 && n[0] == '\\' && n[1] == '\\') {
    // \\server\printer: two non-empty names, nothing more.
    std::string_view rest = std::string_view(n).substr(2);
    size_t slash = rest.find('\\');
    // "\\srv" and "\\srv\" fail here; "\\srv\hp\x" fails below.
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= rest.size()) return false;
    // "\\.\" and "\\?\" name the device namespace, not a server.
    std::string_view server = rest.substr(0, slash);
    if (server == "." || server == "?") return false;
    std::string_view printer = rest.substr(slash + 1);
    return printer.find('\\') == std::string_view::npos &&
           rest.find_first_of("/:*?\"<>|") == std::string_view::npos;
  }
  return false;
}

bool KeepsPort(std::string_view typed, std::string_view stored) {
  // The comparison is exact, so "lpt1" typed against a stored "LPT1" counts as different.
  if (typed == stored || !IsPrinterPort(typed)) return false;
  std::string u = rt::Upper(typed);
  // COM ports pass IsPrinterPort but are never kept here; only LPT names, network printers and PRN
  // are.
  return u.find("LPT") != std::string::npos || u.find("\\\\") != std::string::npos ||
         u == "PRN";
}

}  // namespace qx::viewer

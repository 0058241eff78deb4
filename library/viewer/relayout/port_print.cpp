#include "viewer/relayout/port_print.h"

#include "gui/printer.h"

namespace qx::viewer {

namespace {

// Bytes gathered a few kilobytes at a time, so that a slow port is fed in few calls while a
// break still stops the stream soon.
class PortSink : public ByteSink {
 public:
  explicit PortSink(gui::PrinterPort& port) : port_(port) {}
  bool Write(std::string_view bytes) override {
    if (failed_) return false;
    buffer_.append(bytes);
    return buffer_.size() < kChunk || Flush();
  }
  bool Flush() {
    if (failed_) return false;
    if (!buffer_.empty() && !port_.Write(buffer_)) failed_ = true;
    buffer_.clear();
    return !failed_;
  }

 private:
  static constexpr size_t kChunk = 16u << 10;
  gui::PrinterPort& port_;
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace

PortRunEnd PrintToPort(LineSource& in, const std::string& port, const TextPrintJob& job,
                       const std::function<bool()>& breakRequested) {
  // Only a printer port: a name from a shared settings file must never empty a disk file.
  if (!IsPrinterPort(port)) return PortRunEnd::NotAPort;
  gui::PrinterPort out;
  if (!out.Open(port)) return PortRunEnd::CannotOpen;
  PortSink sink(out);
  TextPrintEnd end = PrintText(in, sink, job, breakRequested);
  const bool flushed = sink.Flush();
  const bool closed = out.Close();
  if (end == TextPrintEnd::ReadFailed) return PortRunEnd::ReadFailed;
  if (end == TextPrintEnd::WriteFailed || !flushed || !closed) return PortRunEnd::WriteFailed;
  return end == TextPrintEnd::Broken ? PortRunEnd::Broken : PortRunEnd::Done;
}

std::string PortRunMessage(PortRunEnd end, const std::string& port) {
  switch (end) {
    case PortRunEnd::Done:
    case PortRunEnd::Broken:
      return {};
    case PortRunEnd::NotAPort:
      return "Не порт принтера: " + port;
    case PortRunEnd::CannotOpen:
      return "Ошибка открытия " + port;
    case PortRunEnd::ReadFailed:
      return "Ошибка чтения документа";
    case PortRunEnd::WriteFailed:
      return "Ошибка записи в " + port;
  }
  return {};
}

}  // namespace qx::viewer

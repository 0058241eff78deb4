#pragma once
// Lines in memory and bytes gathered in memory, for the re-layout and printing tables.
#include <string>
#include <vector>

#include "viewer/relayout/streams.h"

namespace qxtest {

class MemoryLines : public qx::viewer::LineSource {
 public:
  explicit MemoryLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  int64_t Count() override { return static_cast<int64_t>(lines_.size()); }
  bool Read(int64_t n, std::string& line, bool formFeedAsBlank = true) override {
    ++reads;
    if (failAt != 0 && n == failAt) return false;
    if (n < 1 || n > Count()) {
      line = " ";
      return true;
    }
    line = lines_[static_cast<size_t>(n - 1)];
    for (char& c : line)
      if ((c == '\f' && formFeedAsBlank) || c == '\r' || c == '\n') c = ' ';
    return true;
  }
  int64_t failAt = 0;
  int64_t reads = 0;

 private:
  std::vector<std::string> lines_;
};

class MemorySink : public qx::viewer::ByteSink {
 public:
  bool Write(std::string_view bytes) override {
    if (limit >= 0 && bytes_.size() + bytes.size() > static_cast<size_t>(limit)) {
      bytes_.append(bytes.substr(0, static_cast<size_t>(limit) - bytes_.size()));
      return false;
    }
    bytes_.append(bytes);
    return true;
  }
  const std::string& Bytes() const { return bytes_; }
  // The bytes as CR LF lines; every line must end with CR LF.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    size_t from = 0;
    while (from < bytes_.size()) {
      size_t end = bytes_.find("\r\n", from);
      if (end == std::string::npos) {
        out.push_back("<no CR LF>" + bytes_.substr(from));
        break;
      }
      out.push_back(bytes_.substr(from, end - from));
      from = end + 2;
    }
    return out;
  }
  long long limit = -1;  // bytes accepted before writes fall short; -1: no limit

 private:
  std::string bytes_;
};

}  // namespace qxtest

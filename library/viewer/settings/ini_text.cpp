#include "viewer/settings/ini_text.h"

#include <utility>

#include "rt/strings.h"

namespace qx::viewer {

namespace {

// The blanks the private-profile functions trim around names and values (Ctrl-Z among them).
bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == 0x1a;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && rt::Upper(a) == rt::Upper(b);
}

// A section's name when the line is its header: "[" first, the name up to the last "]".
bool HeaderName(std::string_view line, std::string_view& name) {
  const std::string_view t = Trimmed(line);
  if (t.empty() || t.front() != '[') return false;
  const size_t close = t.rfind(']');
  if (close == 0 || close == std::string_view::npos) return false;
  name = t.substr(1, close - 1);
  return true;
}

// A key's name: the text before the first "=" (the whole line without one), trimmed.
std::string_view KeyName(std::string_view line) {
  const std::string_view t = Trimmed(line);
  return Trimmed(t.substr(0, t.find('=')));
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

constexpr const char* kLineEnd = "\r\n";

std::string Joined(std::string_view a, std::string_view b, std::string_view c) {
  std::string s;
  s.reserve(a.size() + b.size() + c.size());
  s.append(a).append(b).append(c);
  return s;
}

}  // namespace

IniText::IniText(std::string bytes) {
  size_t from = 0;
  while (from < bytes.size()) {
    const size_t end = bytes.find_first_of("\r\n", from);
    if (end == std::string::npos) {
      lines_.push_back({bytes.substr(from), ""});
      break;
    }
    // A run of line-end characters ends one line, as the private-profile functions read it.
    const size_t next = bytes.find_first_not_of("\r\n", end);
    const size_t stop = next == std::string::npos ? bytes.size() : next;
    lines_.push_back({bytes.substr(from, end - from), bytes.substr(end, stop - end)});
    from = stop;
  }
}

size_t IniText::Find(std::string_view section) const {
  const std::string_view want = Trimmed(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    if (HeaderName(lines_[i].text, name) && SameName(name, want)) return i;
  }
  return lines_.size();
}

bool IniText::HasSection(std::string_view section) const {
  return Find(section) < lines_.size();
}

bool IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  const std::string_view wantKey = Trimmed(key);
  const size_t header = Find(section);
  if (header == lines_.size()) {
    if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = kLineEnd;
    lines_.push_back({Joined("[", Trimmed(section), "]"), kLineEnd});
    lines_.push_back({Joined(wantKey, "=", value), kLineEnd});
    return true;
  }
  size_t last = header;  // the section's last line that is not blank
  for (size_t i = header + 1; i < lines_.size(); ++i) {
    std::string_view name;
    if (HeaderName(lines_[i].text, name)) break;
    if (Trimmed(lines_[i].text).empty()) continue;
    last = i;
    const std::string_view found = KeyName(lines_[i].text);
    if (!found.empty() && SameName(found, wantKey)) {
      lines_[i].text = Joined(found, "=", value);
      return true;
    }
  }
  // Blank lines after the section's last key stay after the new one.
  std::string& end = lines_[last].end;
  const size_t first = end.compare(0, 2, kLineEnd) == 0 ? 2 : end.empty() ? 0 : 1;
  Line added{Joined(wantKey, "=", value), kLineEnd};
  added.end.append(end, first, std::string::npos);
  end = first ? end.substr(0, first) : kLineEnd;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last) + 1, std::move(added));
  return true;
}

std::string IniText::Bytes() const {
  size_t size = 0;
  for (const Line& l : lines_) size += l.text.size() + l.end.size();
  std::string out;
  out.reserve(size);
  for (const Line& l : lines_) out.append(l.text).append(l.end);
  return out;
}

}  // namespace qx::viewer

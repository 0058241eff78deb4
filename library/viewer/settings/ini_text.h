#pragma once
// An INI file's text changed as the private-profile functions change it, but all at once and in
// memory, so that the whole new file can be put in place in one step. Every line it does not
// change stays byte for byte.
#include <string>
#include <string_view>
#include <vector>

namespace qx::viewer {

class IniText {
 public:
  explicit IniText(std::string bytes);

  // Whether the file has the section (names in any letter case, as the private-profile functions
  // find them: the first section of that name).
  bool HasSection(std::string_view section) const;
  // Sets the key: its line in the section's first occurrence changed in place (the key keeps its
  // spelling), or a line added after the section's last one, or the section added at the end of
  // the file. FALSE, and nothing changed, for a name or value that holds a line break: it would
  // add lines of its own.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  std::string Bytes() const;

 private:
  struct Line {
    std::string text;  // without its line end
    std::string end;   // as it was: "\r\n", "\n", a lone "\r", or "" for a last line without one
  };
  // Index of the section's header line, or lines_.size().
  size_t Find(std::string_view section) const;
  std::vector<Line> lines_;
};

}  // namespace qx::viewer

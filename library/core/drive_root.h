#pragma once
// The root a drive-type question is asked about.
#include <string>

namespace qx::detail {

// The first three characters of the path ("C:\"), or for a UNC path its share root
// ("\\server\share\"), so that a network path is not taken for a missing drive.
inline std::string DriveRoot(const std::string& p) {
  if (p.compare(0, 2, "\\\\") != 0) return p.substr(0, 3);
  size_t server = p.find('\\', 2);
  size_t share = server == std::string::npos ? server : p.find('\\', server + 1);
  return share == std::string::npos ? p + "\\" : p.substr(0, share + 1);
}

}  // namespace qx::detail

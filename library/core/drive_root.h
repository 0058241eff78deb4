#pragma once
// The root a drive-type question is asked about.
#include <string>

#include "rt/seams.h"

namespace qx::detail {

// The first three characters of the path ("C:\"), or for a UNC path its share root
// ("\\server\share\"), so that a network path is not taken for a missing drive.
inline std::string DriveRoot(const std::string& p) {
  if (p.compare(0, 2, "\\\\") != 0) return p.substr(0, 3);
  size_t server = p.find('\\', 2);
  size_t share = server == std::string::npos ? server : p.find('\\', server + 1);
  return share == std::string::npos ? p + "\\" : p.substr(0, share + 1);
}

// The drive type of the path's root. A UNC path names a network share, whatever the system
// says of the folder behind it.
inline unsigned DriveTypeOf(const std::string& p) {
  if (p.compare(0, 2, "\\\\") == 0) {
    size_t server = p.find('\\', 2);
    std::string name = p.substr(2, server == std::string::npos ? std::string::npos : server - 2);
    bool share = server != std::string::npos && server + 1 < p.size() && p[server + 1] != '\\';
    if (share && !name.empty() && name != "?" && name != ".") return 4;  // DRIVE_REMOTE
  }
  return rt::seams::DriveType(DriveRoot(p));
}

}  // namespace qx::detail

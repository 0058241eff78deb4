#pragma once
// A text print run to a printer port: the port checked and opened, the job sent through it.
#include <functional>
#include <string>

#include "viewer/relayout/text_print.h"

namespace qx::viewer {

enum class PortRunEnd { Done, Broken, NotAPort, CannotOpen, ReadFailed, WriteFailed };

// `port` is the name as typed, blanks around it removed.
PortRunEnd PrintToPort(LineSource& in, const std::string& port, const TextPrintJob& job,
                       const std::function<bool()>& breakRequested);

// What the user is told when a run did not end well (nothing for Done and Broken).
std::string PortRunMessage(PortRunEnd end, const std::string& port);

}  // namespace qx::viewer

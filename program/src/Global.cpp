#include "Global.h"

std::shared_ptr<GSTRU> oGlobalState;

void SyncSide::Clear() {
  root.clear();
  base.clear();
  leftOut.clear();
  folders.clear();
  files.clear();
  leftovers.clear();
}

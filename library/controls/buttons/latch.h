#pragma once
// The pressed look of a bitmap button as its push state changes (BM_SETSTATE), with the
// optional two-state latch: the first click leaves the button down, the second lets it up.

namespace qx::buttons {

struct Latch {
  bool down = false;     // drawn with the pressed bitmap
  bool twoState = false;
  bool inState = false;  // the current press has just latched the button down

  void SetState(bool pushed) {
    if (!twoState) {
      down = pushed;
    } else if (pushed && !down) {
      inState = true;
      down = true;
    } else if (!pushed && inState) {
      inState = false;
    } else if (!pushed) {
      down = false;
    }
  }
};

}  // namespace qx::buttons

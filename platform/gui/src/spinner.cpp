/*
 * Wraps an up-down control through its 32-bit range and position messages, links it to a buddy
 * window, and routes its position-change notification to the owner.
 */
#include "gui/spinner.h"

namespace gui {

void VerticalSpinner::SetRange(int low, int high) {
  Send(UDM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

std::pair<int, int> VerticalSpinner::Range() const {
  int low = 0, high = 0;
  // The range comes back through the two pointers.
  Send(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  return {low, high};
}

int VerticalSpinner::Position() const {
  return static_cast<int>(Send(UDM_GETPOS32, 0, 0));
}

void VerticalSpinner::SetPosition(int p) { Send(UDM_SETPOS32, 0, static_cast<LPARAM>(p)); }

void VerticalSpinner::SetClient(std::shared_ptr<Window> client) {
  // Holding the client keeps its window object alive while it is the buddy.
  client_ = client;
  Send(UDM_SETBUDDY, reinterpret_cast<WPARAM>(client ? client->Handle() : nullptr));
}

bool VerticalSpinner::OwnerNotify(Window& owner, Event& e, LRESULT& result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(e.lParam);
  // Only UDN_DELTAPOS is handled; other notifications return false.
  if (hdr->code != UDN_DELTAPOS) return false;
  SpinnerEvent se(e.hWnd, e.message, e.wParam, e.lParam,
                  std::static_pointer_cast<Control>(shared_from_this()));
  owner.SpinnerDeltaPos(se);
  result = se.handled ? se.result : FALSE;  // non-zero keeps the position
  return true;
}

}  // namespace gui

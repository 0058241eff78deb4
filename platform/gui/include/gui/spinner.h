#pragma once
// The up-down control: a pair of arrows that step a whole number within a range, usually
// beside an edit (its client). Before each step the owner gets SpinnerDeltaPos.
#include <memory>
#include <utility>

#include "gui/controls.h"

namespace gui {

class RT_API VerticalSpinner : public Control {
 public:
  const char* ClassName() const override { return "VERTICALSPINNER"; }
  using Control::Init;

  // 32-bit range and position.
  void SetRange(int low, int high);
  std::pair<int, int> Range() const;
  int Position() const;
  void SetPosition(int p);
  // The buddy window the arrows belong to; null lets it go.
  void SetClient(std::shared_ptr<Window> client);
  std::shared_ptr<Window> Client() const { return client_.lock(); }

 protected:
  const wchar_t* WindowClass() const override { return UPDOWN_CLASSW; }
  bool OwnerNotify(Window& owner, Event& e, LRESULT& result) override;

 private:
  std::weak_ptr<Window> client_;
};

}  // namespace gui

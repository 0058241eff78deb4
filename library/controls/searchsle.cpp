// SearchSLE: an edit whose double-click or magnifier button calls its owner's search.
#include "quarnex/searchsle.h"

SleSearchOwner::~SleSearchOwner() = default;

SearchSLE::SearchSLE() = default;
SearchSLE::~SearchSLE() = default;

bool SearchSLE::Attached() {
  if (!rightSle::Attached()) return false;
  SYMMETHOD = rt::Symbol("sleSearch");
  return AddPickerButton(PickerButton::Search);
}

long SearchSLE::Dispatch(gui::Event& e) {
  if (e.message == WM_LBUTTONDBLCLK && !ReadOnly()) {
    auto owner = Owner();
    auto* searcher = dynamic_cast<SleSearchOwner*>(owner.get());
    if (searcher && searcher->HasSearchMethod(SYMMETHOD)) {
      // The owner may close the form from its search: this edit lives until the call ends.
      auto keep = shared_from_this();
      searcher->CallSearchMethod(SYMMETHOD, *this, CurrentText());
      return 1;
    }
  }
  return rightSle::Dispatch(e);
}

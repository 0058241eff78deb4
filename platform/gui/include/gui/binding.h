#pragma once
// A dialog's controls bound to its template in one table: each row names the control, its id,
// its hyperlabel's name and the hyperlabel's caption. The first control that cannot be bound
// destroys the dialog, so that the dialog's Init fails in one place.
#include <initializer_list>
#include <string>
#include <utility>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "gui/hyperlabel.h"

namespace gui {

// The caption of a row's hyperlabel: none, a text of its own, or (kTemplateCaption) the text
// that the template holds for the control, so that the text is written once. The control's
// text stays the template's in every case.
struct RowCaption {
  constexpr RowCaption() = default;
  constexpr RowCaption(const char* text) : text(text) {}
  constexpr explicit RowCaption(bool fromTemplate) : fromTemplate(fromTemplate) {}
  const char* text = nullptr;
  bool fromTemplate = false;
};
inline constexpr RowCaption kTemplateCaption{true};

struct ControlRow {
  Control& control;
  int id;
  const char* name;
  RowCaption caption = {};
};

// Binds the rows in order. FALSE, with the dialog destroyed, at the first that fails.
template <class Rows>
bool BindControls(DialogWindow& dialog, const Rows& rows) {
  for (const ControlRow& row : rows) {
    if (!row.control.Init(&dialog, row.id)) {
      dialog.Destroy();
      return false;
    }
    const RowCaption& c = row.caption;
    std::string caption = c.text ? c.text : c.fromTemplate ? row.control.Caption() : std::string();
    row.control.SetHyperLabel(HyperLabel(row.name, std::move(caption)));
  }
  return true;
}

inline bool BindControls(DialogWindow& dialog, std::initializer_list<ControlRow> rows) {
  return BindControls<std::initializer_list<ControlRow>>(dialog, rows);
}

}  // namespace gui

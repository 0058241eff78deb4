#pragma once
// A dialog's controls bound to its template in one table: each row names the control, its id,
// its hyperlabel's name and whether the hyperlabel's caption is the template's text. The first
// control that cannot be bound destroys the dialog, so that the dialog's Init fails in one place.
#include <initializer_list>
#include <string>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "gui/hyperlabel.h"

namespace gui {

// A row whose control's hyperlabel takes the text that the template holds for the control as
// its caption, so that the text is written once; other rows give the hyperlabel no caption.
inline constexpr bool kTemplateCaption = true;

struct ControlRow {
  Control& control;
  int id;
  const char* name;
  bool captionFromTemplate = false;
};

// Binds the rows in order. FALSE, with the dialog destroyed, at the first that fails.
template <class Rows>
bool BindControls(DialogWindow& dialog, const Rows& rows) {
  for (const ControlRow& row : rows) {
    if (!row.control.Init(&dialog, row.id)) {
      dialog.Destroy();
      return false;
    }
    row.control.SetHyperLabel(
        HyperLabel(row.name, row.captionFromTemplate ? row.control.Caption() : std::string()));
  }
  return true;
}

inline bool BindControls(DialogWindow& dialog, std::initializer_list<ControlRow> rows) {
  return BindControls<std::initializer_list<ControlRow>>(dialog, rows);
}

}  // namespace gui

/*
 * Holds a message box's owner, text, caption and flags and shows it through the runtime's message
 * box seam; hasCaption_ tells an omitted caption from an empty one.
 */
#include "gui/msgbox.h"

#include "rt/seams.h"

namespace gui {

MsgBox::MsgBox(HWND owner, std::string text, std::string caption, unsigned type)
    : owner_(owner), text_(std::move(text)), caption_(std::move(caption)), hasCaption_(true),
      type_(type) {}

MsgBox::MsgBox(HWND owner, std::string text, unsigned type)
    : owner_(owner), text_(std::move(text)), hasCaption_(false), type_(type) {}

int MsgBox::Show() const {
  rt::seams::MessageBoxCall c;
  c.owner = owner_;
  c.text = text_;
  c.caption = caption_;
  c.hasCaption = hasCaption_;
  c.flags = type_;
  return rt::seams::MessageBox(c);
}

}  // namespace gui

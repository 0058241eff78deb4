/*
 * ComboBox sends the standard combo-box messages, converting texts between std::string and UTF-16.
 * A negative answer (CB_ERR or CB_ERRSPACE) becomes -1, 0 or an empty string, so callers never see
 * a raw error code.
 */
#include "gui/combobox.h"

#include "rt/codepage.h"

namespace gui {

// The widened temporary lives until Send returns, so the pointer stays valid for the whole
// message.
int ComboBox::AddItem(const std::string& text) {
  LRESULT r = Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rt::ToWide(text).c_str()));
  return r < 0 ? -1 : static_cast<int>(r);
}

void ComboBox::FillUsing(const std::vector<std::string>& texts) {
  Clear();
  for (const auto& t : texts) AddItem(t);
}

void ComboBox::Clear() { Send(CB_RESETCONTENT); }

int ComboBox::ItemCount() const {
  LRESULT n = Send(CB_GETCOUNT);
  return n < 0 ? 0 : static_cast<int>(n);
}

// The text length is asked for first, and the buffer gets one more unit for the terminator. It is
// then cut to the count actually copied.
std::string ComboBox::Item(int index) const {
  LRESULT n = Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (n < 0) return {};
  std::wstring w(static_cast<size_t>(n) + 1, L'\0');
  n = Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(w.data()));
  if (n < 0) return {};
  w.resize(static_cast<size_t>(n));
  return rt::FromWide(w);
}

// A start index of -1 searches the whole list from the top; on no match, the selection is left
// unchanged.
bool ComboBox::SelectItem(const std::string& text) {
  LRESULT i = Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(rt::ToWide(text).c_str()));
  if (i == CB_ERR) return false;
  Send(CB_SETCURSEL, static_cast<WPARAM>(i));
  return true;
}

int ComboBox::CurrentItemNo() const {
  LRESULT i = Send(CB_GETCURSEL);
  return i == CB_ERR ? -1 : static_cast<int>(i);
}

std::string ComboBox::CurrentItem() const {
  int i = CurrentItemNo();
  return i < 0 ? std::string() : Item(i);
}

}  // namespace gui

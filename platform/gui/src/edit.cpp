#include "gui/edit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>

#include "gui/menu.h"
#include "rt/codepage.h"
#include "rt/dates.h"
#include "rt/numbers.h"
#include "rt/seams.h"
#include "rt/settings.h"
#include "rt/strings.h"

namespace gui {
namespace {

// The template part of a picture (without its function part).
std::string TemplatePart(const std::string& picture) {
  if (picture.empty() || picture[0] != '@') return picture;
  size_t end = picture.find(' ');
  return end == std::string::npos ? std::string() : picture.substr(end + 1);
}

void Beep() { MessageBeep(0xFFFFFFFF); }

// The template editor's steps, in the one form ApplyEdit takes.
bool OpType(const TemplateEditor& ed, EditState& s, char c, bool ow, bool fresh) {
  return ed.Type(s, c, ow, fresh);
}
bool OpBackspace(const TemplateEditor& ed, EditState& s, char, bool, bool) {
  return ed.Backspace(s);
}
bool OpDelete(const TemplateEditor& ed, EditState& s, char, bool, bool) { return ed.Delete(s); }
bool OpClear(const TemplateEditor& ed, EditState& s, char, bool, bool) {
  if (s.start == s.finish) return false;
  ed.RemoveSelection(s);
  return true;
}

// A number without a picture is written as Str writes it, its point shown as the decimal
// separator in effect, and read back the same way, so that it keeps its value under every
// pair of separators.
std::string PointShownAsSeparator(std::string text) {
  const char sep = rt::GetDecimalSep();
  if (sep != '.') std::replace(text.begin(), text.end(), '.', sep);
  return text;
}

// The text with the separator in effect as its point; a "." that is not that separator ends
// the number.
std::string SeparatorReadAsPoint(std::string text) {
  const char sep = rt::GetDecimalSep();
  if (sep == '.') return text;
  for (char& c : text) {
    if (c == '.') c = '\x01';
    else if (c == sep) c = '.';
  }
  return text;
}
}  // namespace

// --- FieldSpec ---

std::string FieldSpec::EffectivePicture() const {
  if (picture_.empty() && valType_ == 'D') return PictureTemplate::DatePicture(rt::GetDateFormat());
  return picture_;
}

rt::Value FieldSpec::Val(const std::string& text) const {
  switch (valType_) {
    case 'N': {
      std::string tpl = TemplatePart(EffectivePicture());
      const std::string plain = tpl.empty() ? SeparatorReadAsPoint(text) : std::string();
      double n = tpl.empty() ? rt::Val(plain) : rt::UnTransform(text, tpl);
      bool whole = decimals_ == 0 && (tpl.empty() ? plain.find('.') == std::string::npos
                                                  : tpl.find('.') == std::string::npos);
      if (whole && std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 9.0e15)
        return rt::Value(static_cast<long long>(n));
      return rt::Value(n);
    }
    case 'D':
      return rt::Value(rt::CToD(text));
    case 'L': {
      std::string t = rt::Upper(rt::AllTrim(text));
      return rt::Value(!t.empty() && (t[0] == 'T' || t[0] == 'Y' || t == ".T."));
    }
    default:
      return rt::Value(text);
  }
}

std::string FieldSpec::Transform(const rt::Value& v) const {
  switch (valType_) {
    case 'N': {
      rt::Value n = v.IsNumber() ? v : rt::Value(rt::Val(v.AsString()));
      std::string tpl = TemplatePart(EffectivePicture());
      if (!tpl.empty()) return rt::Transform(n, tpl);
      if (length_ > 0) return PointShownAsSeparator(rt::Str(n, length_, decimals_));
      return PointShownAsSeparator(rt::AllTrim(rt::Str(n)));
    }
    case 'D':
      return rt::DToC(v.IsDate() ? v.AsDate() : rt::CToD(v.AsString()));
    case 'L':
      return v.AsLogical() ? "T" : "F";
    default: {
      std::string text = v.IsString() ? v.AsString() : std::string();
      PictureTemplate t(EffectivePicture(), 'C');
      if (t.UpperAll()) text = rt::Upper(text);
      return t.HasTemplate() ? t.Fit(text) : text;
    }
  }
}

// --- SingleLineEdit ---

SingleLineEdit::SingleLineEdit() = default;
SingleLineEdit::~SingleLineEdit() = default;

void SingleLineEdit::Bound() {
  if (readOnlyStyle_) Send(EM_SETREADONLY, TRUE);
  if (textLimit_ > 0) Send(EM_LIMITTEXT, static_cast<WPARAM>(textLimit_));
  Rebuild();
  good_ = CurrentText();
}

char SingleLineEdit::ValueType() const { return fieldSpec_ ? fieldSpec_->ValType() : valueType_; }

void SingleLineEdit::Rebuild() {
  std::string pic;
  if (fieldSpec_ && !fieldSpec_->Picture().empty()) pic = fieldSpec_->Picture();
  else if (!picture_.empty()) pic = picture_;
  else if (ValueType() == 'D') pic = PictureTemplate::DatePicture(rt::GetDateFormat());
  template_ = std::make_unique<PictureTemplate>(pic, ValueType());
}

const PictureTemplate* SingleLineEdit::Template() const {
  return template_ && template_->HasTemplate() ? template_.get() : nullptr;
}

rt::Value SingleLineEdit::Convert(const std::string& text) const {
  FieldSpec eff(ValueType(), fieldSpec_ ? fieldSpec_->Length() : 0,
                fieldSpec_ ? fieldSpec_->Decimals() : 0, template_ ? template_->Template() : "");
  if (ValueType() == 'C') return rt::Value(text);
  return eff.Val(text);
}

std::string SingleLineEdit::Format(const rt::Value& v) const {
  if (v.IsNil()) return template_ && template_->HasTemplate() ? template_->Blank() : std::string();
  std::string pic = template_ ? template_->Template() : std::string();
  if (template_ && template_->UpperAll()) pic = "@! " + pic;
  FieldSpec eff(ValueType(), fieldSpec_ ? fieldSpec_->Length() : 0,
                fieldSpec_ ? fieldSpec_->Decimals() : 0, pic);
  return eff.Transform(v);
}

void SingleLineEdit::SetFieldSpec(std::optional<FieldSpec> fs) {
  fieldSpec_ = std::move(fs);
  Rebuild();
  if (!value_.IsNil()) PutText(Format(value_));
}

void SingleLineEdit::SetPicture(const std::string& picture) {
  picture_ = picture;
  Rebuild();
  if (!value_.IsNil()) PutText(Format(value_));
}

std::string SingleLineEdit::CurrentText() const { return Caption(); }

void SingleLineEdit::PutText(const std::string& text) {
  typed_ = false;
  if (!Handle()) return;
  const std::wstring wide = rt::ToWide(text);
  const wchar_t* outer = ownText_;
  ownText_ = wide.c_str();
  ++writing_;
  const unsigned others = othersWhileWriting_;
  SetWindowTextW(Handle(), wide.c_str());
  --writing_;
  ownText_ = outer;
  const std::string now = CurrentText();
  if (now == text || others == othersWhileWriting_) {
    // Before any message: the check after it must find this text good.
    good_ = now;
    written_ = now;
    Send(EM_SETMODIFY, FALSE);
    return;
  }
  // Another write landed while this one ran (a parent's notification handler): it is the text
  // now, so the value follows it, and it is held to the rules like any other.
  written_ = text;
  good_ = text;
  if (!writing_) Hold();
}

bool SingleLineEdit::TextChanged() const {
  return Handle() && (Modified() || CurrentText() != written_);
}

void SingleLineEdit::SetTextValue(const std::string& text) {
  std::string t = Template() ? Template()->Fit(text) : text;
  PutText(t);
  value_ = Convert(t);
  kept_ = value_;
  fresh_ = true;
  undo_.reset();
}

rt::Value SingleLineEdit::Value() {
  if (TextChanged()) TakeOver();
  return value_;
}

void SingleLineEdit::SetValue(const rt::Value& v) {
  if (!fieldSpec_ && !v.IsNil()) {
    char t = v.ValType();
    if ((t == 'N' || t == 'C' || t == 'D' || t == 'L') && t != valueType_) {
      valueType_ = t;
      Rebuild();
    }
  }
  value_ = v;
  kept_ = v;
  PutText(Format(v));
  fresh_ = true;
  undo_.reset();
}

void SingleLineEdit::TakeOver() {
  std::string text = CurrentText();
  // Until the text is one the field may hold, the value stays the last it held.
  if (!Acceptable(text)) return;
  rt::Value v = Convert(text);
  if (!v.ExactlyEquals(value_)) valueChanged_ = true;
  value_ = v;
  SetModified(false);
  written_ = text;
}

bool SingleLineEdit::Modified() const { return Handle() && Send(EM_GETMODIFY) != 0; }

void SingleLineEdit::SetModified(bool on) { Send(EM_SETMODIFY, on ? TRUE : FALSE); }

int SingleLineEdit::Length() const {
  if (const PictureTemplate* t = Template()) return t->Width();
  return static_cast<int>(CurrentText().size());
}

int SingleLineEdit::TextLimit() const {
  return Handle() ? static_cast<int>(Send(EM_GETLIMITTEXT)) : textLimit_;
}

void SingleLineEdit::SetTextLimit(int n) {
  textLimit_ = n;
  Send(EM_LIMITTEXT, static_cast<WPARAM>(n > 0 ? n : 0));
}

Selection SingleLineEdit::GetSelection() const {
  DWORD a = 0, b = 0;
  Send(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  return {static_cast<int>(a), static_cast<int>(b)};
}

void SingleLineEdit::SetSelection(Selection s) {
  Send(EM_SETSEL, static_cast<WPARAM>(s.start), static_cast<LPARAM>(s.finish));
}

bool SingleLineEdit::ReadOnly() const {
  if (!Handle()) return readOnlyStyle_;
  return (GetWindowLongPtrW(Handle(), GWL_STYLE) & ES_READONLY) != 0;
}

void SingleLineEdit::SetReadOnly(bool on) {
  readOnlyStyle_ = on;
  Send(EM_SETREADONLY, on ? TRUE : FALSE);
}

void SingleLineEdit::Cut() { Send(WM_CUT); }
void SingleLineEdit::Copy() { Send(WM_COPY); }
void SingleLineEdit::Paste() { Send(WM_PASTE); }
void SingleLineEdit::Undo() { Send(WM_UNDO); }

bool SingleLineEdit::Overwriting() const {
  if (overWrite_ == 2) return true;
  return overWrite_ == 1 && (rt::seams::KeyState(VK_INSERT) & 1) == 0;
}

namespace {

// A text from outside, read no further than the room: a long one costs what the edit holds,
// not what it was given.
SingleLineEdit::OutsideText ReadWithin(const wchar_t* p, size_t max,
                                       const SingleLineEdit::OutsideRoom& room) {
  SingleLineEdit::OutsideText out;
  for (size_t i = 0; i < max && p[i]; ++i) {
    if (room.skip.find(p[i]) != std::wstring::npos) continue;
    if (out.text.size() == room.chars) {
      out.longer = true;
      break;
    }
    out.text += p[i];
  }
  return out;
}

}  // namespace

std::optional<SingleLineEdit::OutsideText> SingleLineEdit::ReadClipboard(
    const OutsideRoom& room) const {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(Handle()))
    return std::nullopt;
  OutsideText out;
  out.read = false;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
      // Foreign data: read within its block and up to the first NUL.
      out = ReadWithin(p, GlobalSize(h) / sizeof(wchar_t), room);
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return out;
}

bool SingleLineEdit::PutClipboard(const std::string& text) const {
  if (!OpenClipboard(Handle())) return false;
  EmptyClipboard();
  std::wstring w = rt::ToWide(text);
  bool ok = false;
  if (HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (w.size() + 1) * sizeof(wchar_t))) {
    if (auto* p = static_cast<wchar_t*>(GlobalLock(g))) {
      std::copy(w.begin(), w.end(), p);
      p[w.size()] = 0;
      GlobalUnlock(g);
      ok = SetClipboardData(CF_UNICODETEXT, g) != nullptr;
    }
    if (!ok) GlobalFree(g);
  }
  CloseClipboard();
  return ok;
}

EditState SingleLineEdit::State() const {
  Selection sel = GetSelection();
  return EditState{CurrentText(), sel.start, sel.finish};
}

// An edit by the template: what was before it can be undone, the text is the user's now.
void SingleLineEdit::Commit(const EditState& before, const EditState& after) {
  fresh_ = false;
  undo_ = before;
  PutText(after.text);
  SetModified(true);
  typed_ = true;
  SetSelection({after.start, after.finish});
}

bool SingleLineEdit::ApplyEdit(bool (*op)(const TemplateEditor&, EditState&, char, bool, bool),
                               char c) {
  const PictureTemplate* t = Template();
  if (!t) return false;
  EditState before = State();
  EditState s = before;
  if (!op(TemplateEditor(*t), s, c, Overwriting(), fresh_)) {
    Refused();
    return false;
  }
  Commit(before, s);
  return true;
}

namespace {

// A pasted character that shows as the literal the caret has just passed over is that literal:
// a text in the shape the field shows goes in as it reads.
bool PassesLiteral(const PictureTemplate& t, const EditState& s, char c) {
  if (t.Type() == 'N' || s.start != s.finish || s.start < 1 || s.start > t.Width()) return false;
  return !t.IsEditPos(s.start) && t.Template()[static_cast<size_t>(s.start - 1)] == c;
}

}  // namespace

void SingleLineEdit::TypeText(const std::string& text) {
  const PictureTemplate* t = Template();
  if (!t) return;
  EditState before = State();
  EditState s = before;
  TemplateEditor ed(*t);
  bool any = false, refused = false;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32 || PassesLiteral(*t, s, c)) continue;
    if (ed.Type(s, c, Overwriting(), fresh_ && !any)) {
      any = true;
      continue;
    }
    refused = true;
    // A character left over past the last edit position: the text does not fit, and what did
    // would read as another value.
    if (t->Type() != 'N' && s.start == s.finish && !t->IsEditPos(s.start + 1) &&
        !t->NextEditPos(s.start + 1)) {
      Refused();
      return;
    }
  }
  if (refused) Refused();
  if (!any) return;
  Commit(before, s);
}

// A whole new text from outside: typed into the empty template, and taken only when every
// character finds its place and the result is one the field may hold.
bool SingleLineEdit::TypeWhole(const std::string& text) {
  const PictureTemplate* t = Template();
  EditState before = State();
  EditState s{t->Blank(), 0, 0};
  TemplateEditor ed(*t);
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32 || PassesLiteral(*t, s, c)) continue;
    if (!ed.Type(s, c, false, false)) return false;
  }
  if (!Acceptable(s.text)) return false;
  s.start = s.finish = 0;
  Commit(before, s);
  return true;
}

bool SingleLineEdit::Allows(const std::string& text) const {
  const PictureTemplate* t = Template();
  // A number's template takes a whole number from outside as given.
  if (!t || t->Type() == 'N') return true;
  if (static_cast<int>(text.size()) != t->Width()) return false;
  for (int pos = 1; pos <= t->Width(); ++pos) {
    const char c = text[static_cast<size_t>(pos - 1)];
    if (!t->IsEditPos(pos)) {
      if (c != t->Template()[static_cast<size_t>(pos - 1)]) return false;
    } else if (c != ' ' && !(t->Accepts(pos, c) && t->Convert(pos, c) == c)) {
      return false;
    }
  }
  return true;
}

bool SingleLineEdit::Acceptable(const std::string& text) const {
  if (ValueType() != 'D') return true;
  const PictureTemplate* t = Template();
  const bool empty = rt::AllTrim(text).empty() || (t && t->Fit(text) == t->Blank());
  return empty || !rt::CToD(text).empty();
}

void SingleLineEdit::Refused() { Beep(); }

std::optional<SingleLineEdit::OutsideRoom> SingleLineEdit::RoomForOutside() const {
  // Control characters take no place in a template: a line break after a date is no excess.
  if (const PictureTemplate* t = Template()) {
    std::wstring controls;
    for (wchar_t c = 1; c < 32; ++c) controls += c;
    return OutsideRoom{static_cast<size_t>(t->Width()), controls};
  }
  return std::nullopt;
}

bool SingleLineEdit::TakeOutside(const OutsideText& in, Arrival how) {
  const PictureTemplate* t = Template();
  if (!t) return false;
  const std::string text = rt::FromWide(in.text);
  // More than the template holds is refused whole: cut, it would read as another value.
  if (in.longer && t->Type() != 'N') {
    Refused();
    if (how == Arrival::Whole) SetEventReturnValue(FALSE);
    return true;
  }
  if (how != Arrival::Whole) {
    // Nothing in place of a selection deletes it.
    if (text.empty()) {
      if (GetSelection().start != GetSelection().finish) ApplyEdit(OpClear, 0);
    } else {
      TypeText(text);
    }
    return true;
  }
  // A number's template edits by its own rules when typed; a whole number set from outside
  // goes in as given, within the template's width.
  if (t->Type() == 'N') return false;
  const bool taken = TypeWhole(text);
  if (taken) {
    TakeOver();
    kept_ = value_;
  } else {
    Refused();
  }
  SetEventReturnValue(taken ? TRUE : FALSE);
  return true;
}

// One way in for every text from outside: read within the edit's room, then taken by the edit's
// rules, or else handed to the system edit cut to that room.
long SingleLineEdit::FromOutside(Event& e, Arrival how) {
  const std::optional<OutsideRoom> room = RoomForOutside();
  if (!room) return Control::Dispatch(e);
  std::optional<OutsideText> in;
  if (how == Arrival::Paste) {
    in = ReadClipboard(*room);
    if (!in || !in->read) return 1;
  } else {
    in = ReadWithin(reinterpret_cast<const wchar_t*>(e.lParam), SIZE_MAX, *room);
  }
  if (TakeOutside(*in, how)) return 1;
  const UINT message = how == Arrival::Whole ? WM_SETTEXT : EM_REPLACESEL;
  std::wstring text = in->text;
  // The system's own paste stops at a line break.
  if (how == Arrival::Paste) text = text.substr(0, text.find_first_of(L"\r\n"));
  SetEventReturnValue(CallDefault(message, how == Arrival::Paste ? TRUE : e.wParam,
                                  reinterpret_cast<LPARAM>(text.c_str())));
  return 1;
}

void SingleLineEdit::TemplateCut() {
  const PictureTemplate* t = Template();
  if (!t) return;
  EditState before = State();
  if (before.start == before.finish) return;
  EditState s = before;
  std::string removed = TemplateEditor(*t).RemoveSelection(s);
  PutClipboard(removed);
  Commit(before, s);
}

std::optional<Selection> SingleLineEdit::FocusPlacement(int mode) const {
  std::string text = CurrentText();
  int trimmed = static_cast<int>(rt::RTrim(text).size());
  const PictureTemplate* t = Template();
  switch (mode) {
    case 0: return Selection{0, -1};
    case 1: return Selection{0, trimmed};
    case 2: {
      int n = t ? std::max(t->FirstEditPos() - 1, 0) : 0;
      return Selection{n, n};
    }
    case 3: {
      int n = t ? t->PrevEditPos(static_cast<int>(text.size())) : static_cast<int>(text.size());
      return Selection{n, n};
    }
    case 4: return Selection{trimmed, trimmed};
    default: return std::nullopt;
  }
}

void SingleLineEdit::FocusChange(FocusChangeEvent& e) {
  if (!e.GotFocus()) return;
  fresh_ = true;
  const std::string text = CurrentText();
  kept_ = TextChanged() && Acceptable(text) ? Convert(text) : value_;
  // Posted, so that it lands after the dialog manager's own selection on a focus change.
  if (auto s = FocusPlacement(focusSelect_))
    Post(EM_SETSEL, static_cast<WPARAM>(s->start), static_cast<LPARAM>(s->finish));
}

bool SingleLineEdit::OwnerCommand(Window& owner, Event& e) {
  auto self = std::static_pointer_cast<Control>(shared_from_this());
  switch (HIWORD(e.wParam)) {
    case EN_CHANGE: {
      ControlEvent ce(e.hWnd, e.message, e.wParam, e.lParam, self);
      owner.EditChange(ce);
      return true;
    }
    case EN_SETFOCUS:
    case EN_KILLFOCUS: {
      EditFocusChangeEvent fe(e.hWnd, e.message, e.wParam, e.lParam, self);
      owner.EditFocusChange(fe);
      return true;
    }
  }
  return false;
}

bool SingleLineEdit::OwnWrite(const Event& e) const {
  return writing_ && ownText_ && e.lParam &&
         std::wcscmp(reinterpret_cast<const wchar_t*>(e.lParam), ownText_) == 0;
}

long SingleLineEdit::Receive(Event& e) {
  // The value outlives the window: what it shows last is what it answers after.
  if (e.message == WM_DESTROY && Handle()) value_ = Value();
  const bool reads = e.message == WM_GETTEXT || e.message == WM_GETTEXTLENGTH;
  if (writing_ && !reads && !OwnWrite(e)) ++othersWhileWriting_;
  const long r = Dispatch(e);
  if (!reads) Hold();
  return r;
}

// The one check after every message: whatever changed the text (a message the edit leaves to
// the system, a write from a parent's notification while the edit wrote its own text), a text
// the field's rules refuse gives way to the last good one.
void SingleLineEdit::Hold() {
  if (!Handle() || writing_ || holding_) return;
  holding_ = true;
  const std::string text = CurrentText();
  if (text != good_) {
    if (Allows(text)) {
      good_ = text;
    } else {
      Refused();
      const bool typed = typed_, modified = Modified();
      PutText(good_);
      typed_ = typed;
      if (modified) SetModified(true);
    }
  }
  holding_ = false;
}

long SingleLineEdit::Dispatch(Event& e) {
  const PictureTemplate* t = Template();
  bool editable = Handle() && !ReadOnly();
  switch (e.message) {
    case WM_CHAR: {
      if (!editable) break;
      WPARAM ch = e.wParam;
      if (t) {
        switch (ch) {
          case 8: ApplyEdit(OpBackspace, 0); return 1;
          case 22: Paste(); return 1;
          case 24: Cut(); return 1;
          case 26: Undo(); return 1;
        }
        if (ch < 32) break;
        std::string c = rt::FromWide(std::wstring(1, static_cast<wchar_t>(ch)));
        ApplyEdit(OpType, c.empty() ? '?' : c[0]);
        return 1;
      }
      if (template_ && template_->UpperAll() && ch >= 32) {
        std::string c = rt::FromWide(std::wstring(1, static_cast<wchar_t>(ch)));
        std::wstring up = rt::ToWide(rt::Upper(c));
        SetEventReturnValue(CallDefault(WM_CHAR, up.empty() ? ch : up[0], e.lParam));
        return 1;
      }
      break;
    }
    case WM_KEYDOWN:
      // Shift+Insert is a paste like any other; the system edit's own would bring in the raw
      // text.
      if (e.wParam == VK_INSERT && editable && rt::seams::KeyHeld(VK_SHIFT) &&
          !rt::seams::KeyHeld(VK_CONTROL) && !rt::seams::KeyHeld(VK_MENU) && RoomForOutside()) {
        Send(WM_PASTE);
        return 1;
      }
      if (!t) break;
      switch (e.wParam) {
        case VK_DELETE:
          if (editable) {
            ApplyEdit(OpDelete, 0);
            return 1;
          }
          break;
        case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END: case VK_UP: case VK_DOWN:
          fresh_ = false;  // the user places the caret: typing goes there
          break;
      }
      break;
    case WM_PASTE:
      if (editable) return FromOutside(e, Arrival::Paste);
      break;
    case WM_SETTEXT:
      if (e.lParam && !OwnWrite(e)) return FromOutside(e, Arrival::Whole);
      break;
    case WM_UNICHAR:
      // A character given by its code point is typed like any other.
      if (e.wParam == UNICODE_NOCHAR) {
        SetEventReturnValue(TRUE);
        return 1;
      }
      if (e.wParam < 0x10000 && (e.wParam < 0xD800 || e.wParam > 0xDFFF)) {
        Send(WM_CHAR, e.wParam, e.lParam);
      } else if (editable) {
        Refused();  // no code page character
      }
      SetEventReturnValue(FALSE);
      return 1;
    case EM_REPLACESEL:
      if (e.lParam) return FromOutside(e, Arrival::Insert);
      break;
    case WM_CUT:
      if (t && editable) {
        TemplateCut();
        return 1;
      }
      break;
    case WM_CLEAR:
      if (t && editable) {
        ApplyEdit(OpClear, 0);
        return 1;
      }
      break;
    case WM_UNDO:
    case EM_UNDO:
      if (t && editable) {
        if (undo_) {
          EditState back = *undo_;
          Selection sel = GetSelection();
          undo_ = EditState{CurrentText(), sel.start, sel.finish};
          PutText(back.text);
          SetModified(true);
          typed_ = true;
          SetSelection({back.start, back.finish});
        }
        SetEventReturnValue(TRUE);
        return 1;
      }
      break;
    case WM_CONTEXTMENU:
      if (contextMenu_) {
        int x = static_cast<short>(LOWORD(e.lParam)), y = static_cast<short>(HIWORD(e.lParam));
        if (x == -1 && y == -1) {  // from the keyboard: at the control
          RECT r{};
          GetWindowRect(Handle(), &r);
          x = r.left;
          y = r.bottom;
        }
        contextMenu_->ShowAsPopup(Handle(), x, y);
        return 1;
      }
      break;
    case WM_KILLFOCUS:
      // The value takes over what the user typed, and the text shows it formatted.
      if (typed_ || TextChanged()) {
        // A text the field may not hold is refused as the user leaves: the value and its text
        // come back.
        if (!Acceptable(CurrentText())) {
          Refused();
          value_ = kept_;
          undo_.reset();
          PutText(Format(value_));
          break;
        }
        if (TextChanged()) TakeOver();
        typed_ = false;
        if (ValueType() != 'C' || t) PutText(Format(value_));
      }
      break;
  }
  return Control::Dispatch(e);
}

}  // namespace gui

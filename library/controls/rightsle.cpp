// rightSle: the library's single-line edit, base of every entry control.
#include "quarnex/rightsle.h"

#include <algorithm>
#include <charconv>

#include "rt/classes.h"
#include "rt/codepage.h"
#include "rt/dates.h"
#include "rt/numbers.h"
#include "rt/seams.h"
#include "rt/settings.h"
#include "rt/strings.h"

#include "controls/buttons/placement.h"
#include "controls/calc/calcengine.h"
#include "controls/calendar/month.h"
#include "controls/numeric/numkeys.h"
#include "controls/pickers/pickers.h"
#include "controls_ids.h"
#include "gui/module.h"
#include "quarnex/pickerseams.h"
#include "quarnex/slebutton.h"

namespace {

rt::ClassRegistration registration("rightSle", [] { return std::make_shared<rightSle>(); });

// The query's message, when the dialog manager asks for one it is about to handle.
const MSG* QueryMessage(const gui::Event& e) {
  return e.message == WM_GETDLGCODE ? reinterpret_cast<const MSG*>(e.lParam) : nullptr;
}

}  // namespace

rightSle::rightSle() : SYMMETHOD("ShowCalendar") {}
rightSle::~rightSle() = default;

const gui::MethodTable* rightSle::Methods() const {
  static const gui::MethodTable t(SingleLineEdit::Methods(),
                                  {gui::Method("ShowCalc", &rightSle::ShowCalc),
                                   gui::Method("ShowCalendar", &rightSle::ShowCalendar),
                                   gui::Method("InvalidAction", &rightSle::InvalidAction)});
  return &t;
}

bool rightSle::Init(gui::Window* owner, int id) {
  Reset();
  return SingleLineEdit::Init(owner, id) && Setup();
}

bool rightSle::Init(gui::Window* owner, int id, gui::Point origin, gui::Dimension size,
                    DWORD style, DWORD exStyle) {
  Reset();
  return SingleLineEdit::Init(owner, id, origin, size, style, exStyle) && Setup();
}

void rightSle::Reset() {
  lReplaceAll = false;
  LALIGNCALENDARLEFT = true;
  lMinus = false;
  oButton.reset();
  NDIRECTION = 1;
}

bool rightSle::Attached() { return true; }

bool rightSle::Setup() {
  SetFocusSelect(2);
  SYMMETHOD = rt::Symbol("ShowCalendar");
  lDollarExtra = true;
  lObeyFocus = false;
  lNoEnterKey = false;
  lClipKeys = true;
  lDoubleAsToday = false;
  LSENDFROMBUTTON = false;
  // The separator in effect now stays the control's.
  cStripChars = std::string(1, rt::GetThousandSep()) + "()$ ";
  FirstDayoftheweek = 99;
  lCaretAtDecimal = false;
  LREMEMBERPOSITION = false;
  nSavedCaret = -1;
  lIsEnterExit = false;
  if (HasMethod("PostInit")) Invoke("PostInit");
  // The subclasses' own step comes after the client's PostInit, which therefore still sees
  // rightSle's settings and no picker button.
  return Attached();
}

bool rightSle::CalculatorAllowed() const {
  const auto& fs = GetFieldSpec();
  return fs && fs->ValType() == 'N' && !ReadOnly();
}

bool rightSle::IsNumericField() const {
  const auto& fs = GetFieldSpec();
  if (!fs) return false;
  if (fs->ValType() == 'N') return true;
  return fs->ValType() == 'C' && fs->Picture().find("99:99") != std::string::npos;
}

bool rightSle::IsDateField() const {
  const auto& fs = GetFieldSpec();
  return fs && fs->ValType() == 'D';
}

// The keys held and the key of one message, read once as the message arrives.
struct rightSle::Keys {
  UINT msg = 0;
  WPARAM key = 0;
  bool shift = false, ctrl = false, alt = false;
  char cKey = 0;  // the key's character, upper-cased, in 1251
  bool clipChar = false;
  // The dialog manager asks about Enter for its key-down and again for its character; only
  // the key-down's query is acted on.
  const MSG* query = nullptr;
  bool enterQuery = false;

  explicit Keys(const gui::Event& e) : msg(e.message), key(e.wParam) {
    const bool keyish =
        msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR || msg == WM_GETDLGCODE;
    shift = keyish && rt::seams::KeyHeld(VK_SHIFT);
    ctrl = keyish && rt::seams::KeyHeld(VK_CONTROL);
    alt = keyish && rt::seams::KeyHeld(VK_MENU);
    if (key < 0x10000) {
      std::string c = rt::FromWide(std::wstring(1, static_cast<wchar_t>(key)));
      cKey = c.empty() ? 0 : rt::UpperChar(c[0]);
    }
    clipChar = cKey == 'X' || cKey == 'C' || cKey == 'V' || cKey == 'Z';
    query = QueryMessage(e);
    enterQuery = msg == WM_GETDLGCODE && key == VK_RETURN && query && query->message == WM_KEYDOWN;
  }
  // A control character of the clipboard keys (Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z), or their
  // letter, with Ctrl.
  bool SwallowChar(bool clipKeys) const {
    constexpr WPARAM kCtrlC = 'C' - '@', kCtrlV = 'V' - '@';
    constexpr WPARAM kCtrlX = 'X' - '@', kCtrlZ = 'Z' - '@';
    return clipKeys && ctrl &&
           (key == kCtrlC || key == kCtrlV || key == kCtrlX || key == kCtrlZ || clipChar);
  }
};

long rightSle::Dispatch(gui::Event& e) {
  const Keys k(e);
  if (SwallowConsumedEnter(e)) return 1;
  AskOwnerToCancel(e);
  if (EnterAsTab(k)) return 1;
  if (ClipboardKey(k)) return 1;
  // 4. A read-only edit leaves everything else to the platform.
  if (ReadOnly()) return Platform(e);
  if (k.msg == WM_GETDLGCODE) return EnterKey(e, k);
  if (IsDateField()) return DateKey(e);
  if (IsNumericField()) return NumericKey(e, k);
  return OtherKey(e, k);
}

// The key-down and character of an Enter already dealt with in its dialog-code query.
bool rightSle::SwallowConsumedEnter(const gui::Event& e) {
  if (!hasConsumedEnter_ || (e.message != WM_KEYDOWN && e.message != WM_CHAR)) return false;
  if (e.wParam == VK_RETURN && e.lParam == consumedEnter_) {
    if (e.message == WM_CHAR) hasConsumedEnter_ = false;
    return true;
  }
  hasConsumedEnter_ = false;
  return false;
}

// 1. Esc asks the owner to cancel, on the key-down and again on the key-up; not consumed.
void rightSle::AskOwnerToCancel(const gui::Event& e) {
  if ((e.message == WM_KEYDOWN || e.message == WM_KEYUP) && e.wParam == VK_ESCAPE) {
    if (HWND owner = OwnerHandle()) PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);
  }
}

void rightSle::ConsumeEnter(const Keys& k) {
  hasConsumedEnter_ = true;
  consumedEnter_ = k.query->lParam;
  // The dialog manager leaves the key alone: no default button is pressed.
  SetEventReturnValue(DLGC_WANTMESSAGE);
}

// 2. Enter as Tab.
bool rightSle::EnterAsTab(const Keys& k) {
  if (!(lIsEnterExit && k.enterQuery)) return false;
  Post(WM_KEYDOWN, VK_TAB, 0);
  Post(WM_KEYUP, VK_TAB, 0);
  ConsumeEnter(k);
  return true;
}

// 3. Clipboard keys.
bool rightSle::ClipboardKey(const Keys& k) {
  if (!(lClipKeys && k.clipChar && k.ctrl && !k.alt && !ReadOnly() && k.msg == WM_KEYDOWN))
    return false;
  const auto& fs = GetFieldSpec();
  char type = fs ? fs->ValType() : 0;
  switch (k.cKey) {
    case 'X':
      if (type == 'N') {
        if (Template()) TemplateCut(); else SingleLineEdit::Cut();
        int f = GetSelection().finish;
        std::string t = TextValue();
        SetTextValue(SetField(t, 1));
        SetValue(fs->Val(t));
        SetValueChanged(true);
        SetSelection({f, f});
      } else {
        SingleLineEdit::Cut();
      }
      break;
    case 'C':
      Copy();
      break;
    case 'V':
      if (type == 'N') rslePaste(); else Paste();
      break;
    case 'Z':
      Undo();
      break;
  }
  return true;
}

// 5. Enter.
long rightSle::EnterKey(gui::Event& e, const Keys& k) {
  if (!k.enterQuery) return Platform(e);
  if (k.ctrl && HasMethod(SYMMETHOD)) {
    Post(WM_LBUTTONDBLCLK, 0, 0);
    ConsumeEnter(k);
    return 1;
  }
  if (!lNoEnterKey) {
    if (!processEnter()) return 0;
    ConsumeEnter(k);
    return 1;
  }
  return Platform(e);
}

// 6. Date fields.
long rightSle::DateKey(gui::Event& e) {
  const WPARAM key = e.wParam;
  switch (e.message) {
    case WM_LBUTTONDBLCLK:
      if (HasMethod(SYMMETHOD)) {
        Invoke(SYMMETHOD);
        return 1;
      }
      return Platform(e);
    case WM_KEYDOWN:
      if (key == VK_ADD || key == VK_SUBTRACT) {
        gui::KeyEvent ke(e.hWnd, e.message, e.wParam, e.lParam);
        CalKeyDown(ke);
        return 1;
      }
      return Platform(e);
    case WM_CHAR:
      if (key == '+' || key == '-') {
        if (rt::CToD(TextValue()).empty()) MessageBeep(0xFFFFFFFF);
        return 1;
      }
      // The key-down has run the clipboard command; its character must not run it again.
      if (Keys(e).SwallowChar(lClipKeys)) return 1;
      return Platform(e);
    case WM_COMMAND:
      if (key == IDM_DATESLE_CALENDAR) {
        if (!HasMethod(SYMMETHOD)) return Platform(e);
        bool saved = lDoubleAsToday;
        lDoubleAsToday = false;
        Invoke(SYMMETHOD);
        lDoubleAsToday = saved;
        return 1;
      }
      if (key == IDM_DATESLE_TODAY) {
        SetValue(rt::Value(rt::Today()));
        return 1;
      }
      return Platform(e);
    default:
      return Platform(e);
  }
}

// 7. Numbers and times go through the keystroke engine.
long rightSle::NumericKey(gui::Event& e, const Keys& k) {
  const WPARAM key = k.key;
  switch (k.msg) {
    case WM_LBUTTONDBLCLK:
      SetFocus();
      SetSelection({0, -1});
      lReplaceAll = true;
      return 1;
    case WM_KEYDOWN:
      if (key == VK_BACK || key == VK_END || key == VK_HOME || key == VK_LEFT ||
          key == VK_RIGHT || key == VK_DELETE) {
        const bool extend = lClipKeys && k.shift && (key == VK_LEFT || key == VK_RIGHT);
        if (!extend) ProcessNum(e);
        if (key == VK_BACK || key == VK_DELETE) return 1;
        // The engine has placed the caret: the edit must not move it a second time. A move
        // that collapses a selection is the edit's own.
        if (!extend && (key == VK_LEFT || key == VK_RIGHT) && !lastKeyHandedOver_) return 1;
      }
      return Platform(e);
    case WM_CHAR:
      if (k.SwallowChar(lClipKeys)) return 1;
      ProcessNum(e);
      return 1;
    case WM_CUT:
    case WM_CLEAR:
      // The selection leaves as the Delete key removes it: the text stays one the engine
      // writes.
      if (GetSelection().finish != GetSelection().start) {
        if (k.msg == WM_CUT) Copy();
        Send(WM_KEYDOWN, VK_DELETE, 0);
      }
      return 1;
    default:
      return Platform(e);
  }
}

// 8. Any other field.
long rightSle::OtherKey(gui::Event& e, const Keys& k) {
  if (k.msg == WM_RBUTTONDOWN) {
    SetFocus();
    return Platform(e);
  }
  if (k.msg == WM_CHAR && k.SwallowChar(lClipKeys)) return 1;
  return Platform(e);
}

void rightSle::FocusChange(gui::FocusChangeEvent& e) {
  SingleLineEdit::FocusChange(e);
  if (!e.GotFocus()) {
    nSavedCaret = GetSelection().start;
    return;
  }
  int mode = FocusSelect();
  if (mode == 0) lReplaceAll = true;
  if (!Value().Empty() && !lObeyFocus && !LREMEMBERPOSITION) return;
  if (LREMEMBERPOSITION && nSavedCaret >= 0) {
    Post(EM_SETSEL, static_cast<WPARAM>(nSavedCaret), static_cast<LPARAM>(nSavedCaret));
    return;
  }
  const std::string text = CurrentText();
  const int len = static_cast<int>(text.size());
  const int trimmed = static_cast<int>(rt::RTrim(text).size());
  const gui::PictureTemplate* t = Template();
  int a = 0, b = 0;
  switch (mode) {
    case 0:
      a = 0, b = -1;
      lReplaceAll = true;
      break;
    case 1:
      a = 0, b = trimmed;
      break;
    case 2: {
      int n = 0;
      if (t && t->Type() == 'N' && lCaretAtDecimal) {
        size_t p = text.find(rt::GetDecimalSep());
        n = p == std::string::npos ? len : static_cast<int>(p);
      } else if (t) {
        int k = t->IsEditPos(1) ? 1 : t->NextEditPos(1);
        n = k > 0 ? k - 1 : 0;
      }
      a = b = n;
      break;
    }
    case 3:
      a = b = t ? t->PrevEditPos(len) : len;
      break;
    case 4:
      a = b = trimmed;
      break;
    default:
      return;
  }
  Post(EM_SETSEL, static_cast<WPARAM>(a), static_cast<LPARAM>(b));
}

bool rightSle::processEnter() {
  if (NDIRECTION != 1 && NDIRECTION != 2) return false;
  HWND parent = GetParent(Handle());
  if (HWND next = GetNextDlgTabItem(parent, Handle(), NDIRECTION == 2)) ::SetFocus(next);
  return true;
}

rt::Value rightSle::Value() {
  const auto& fs = GetFieldSpec();
  // Without a window the value is the one taken as the window went.
  if (fs && fs->ValType() == 'N' && Handle()) return fs->Val(TextValue());
  return SingleLineEdit::Value();
}

std::string rightSle::ZeroPad() {
  rt::Value v = Value();
  if (v.IsString()) v = rt::Value(rt::Val(v.AsString()));
  return rt::StrZero(v, Length());
}

bool rightSle::ObeyFocus(const rt::Value& v) {
  if (v.IsLogical()) lObeyFocus = v.AsLogical();
  return lObeyFocus;
}

bool rightSle::ProcessEnterKey(const rt::Value& v) {
  if (v.IsLogical()) lNoEnterKey = !v.AsLogical();
  return lNoEnterKey;
}

bool rightSle::DoubleAsToday(const rt::Value& v) {
  if (v.IsLogical()) lDoubleAsToday = v.AsLogical();
  return lDoubleAsToday;
}

rt::Value rightSle::IsEnterExit(const rt::Value& v) {
  lIsEnterExit = !v.Empty() && (!v.IsLogical() || v.AsLogical());
  return v;
}

void rightSle::SetReadOnly(bool on) {
  SingleLineEdit::SetReadOnly(on);
  if (oButton) on ? oButton->Disable() : oButton->Enable();
}

void rightSle::Enable() {
  SetReadOnly(false);
  if (oButton) oButton->Enable();
  SingleLineEdit::Enable();
}

void rightSle::Disable() {
  SetReadOnly(true);
  if (oButton) oButton->Disable();
  SingleLineEdit::Disable();
}

void rightSle::Show(int state) {
  SingleLineEdit::Show(state);
  showpb();
}

void rightSle::showpb() {
  if (!oButton) return;
  if (IsVisible()) oButton->Show();
  if (ReadOnly() || !IsEnabled()) Disable();
}

void rightSle::Hide() {
  if (oButton) oButton->Hide();
  SingleLineEdit::Hide();
}

void rightSle::Destroy() {
  if (oButton) oButton->Destroy();
  SingleLineEdit::Destroy();
}

int rightSle::OwnerAlignment(int alignment) {
  auto owner = Owner();
  if (!owner || !owner->IsValid() || !IsValid()) return 0;
  owner->AddAlign(shared_from_this(), alignment);
  if (oButton) owner->AddAlign(oButton, alignment);
  return alignment;
}

bool rightSle::AddPickerButton(PickerButton kind) {
  auto owner = Owner();
  if (!owner || !Handle()) return false;
  const gui::Dimension size = Size();
  const qx::buttons::Placement at =
      qx::buttons::Place(static_cast<qx::buttons::Picker>(kind), Origin(), size);
  auto button = std::make_shared<SLEButton>();
  auto self = std::static_pointer_cast<rightSle>(shared_from_this());
  if (!button->Init(owner.get(), -1, at.buttonOrigin, at.buttonSize, self)) return false;
  const qx::buttons::PickerRow& row = qx::buttons::RowOf(static_cast<qx::buttons::Picker>(kind));
  button->HBITMAPUP = LoadBitmapW(gui::ThisModule(), rt::ToWide(row.bitmapUp).c_str());
  button->HBITMAPDOWN = LoadBitmapW(gui::ThisModule(), rt::ToWide(row.bitmapDown).c_str());
  oButton = button;
  SetWindowPos(Handle(), nullptr, 0, 0, at.editWidth, size.height,
               SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
  showpb();
  return true;
}

bool rightSle::CalculatorEvent(const gui::Event& e) {
  switch (e.message) {
    case WM_LBUTTONUP:
      lReplaceAll = false;
      return false;
    case WM_COMMAND:
      if (e.wParam != IDM_CALCSLE_CALCULATOR) return false;
      [[fallthrough]];
    case WM_LBUTTONDBLCLK:
      if (!HasMethod(SYMMETHOD)) return false;
      Invoke(SYMMETHOD);
      return true;
  }
  return false;
}

bool rightSle::rslePaste() {
  const std::optional<OutsideRoom> room = RoomForOutside();
  if (!room) return false;
  const std::optional<OutsideText> in = ReadClipboard(*room);
  if (!in) return false;
  if (in->read) TypeKeys(in->text, true);
  return true;
}

std::optional<gui::SingleLineEdit::OutsideRoom> rightSle::RoomForOutside() const {
  if (!IsNumericField()) return SingleLineEdit::RoomForOutside();
  return OutsideRoom{SetTextRoom(), rt::ToWide(qx::numkeys::DroppedChars(NumField()))};
}

// A number or a time from outside changes only through the field's own rules: a paste or an
// insertion is typed through the keystroke engine, a whole new text is formatted by SetField.
bool rightSle::TakeOutside(const OutsideText& in, Arrival how) {
  if (!IsNumericField()) return SingleLineEdit::TakeOutside(in, how);
  if (how == Arrival::Whole) {
    const bool taken = SetOutside(rt::FromWide(in.text));
    SetEventReturnValue(taken ? TRUE : FALSE);
  } else if (how == Arrival::Insert && in.text.empty()) {
    // Nothing put in its place: the selection is deleted, as the Delete key does.
    const gui::Selection sel = GetSelection();
    if (sel.finish > sel.start) Send(WM_KEYDOWN, VK_DELETE, 0);
  } else {
    TypeKeys(in.text, false);
  }
  return true;
}

bool rightSle::SetOutside(const std::string& text) {
  // A number as a whole, or nothing of it: "12abc34" is no 12.
  if (!qx::numkeys::IsWholeNumber(NumField(), text)) {
    InvalidAction();
    return false;
  }
  const std::optional<std::string> t = FittingText(text);
  if (!t) return false;
  // Only the text changes; the value follows it when it is next read.
  PutText(*t);
  SetModified(true);
  return true;
}

std::optional<std::string> rightSle::FittingText(const std::string& number) {
  std::string t = SetField(number, 1);
  // Stars would stand for a value of 0.
  if (t.find('*') == std::string::npos) return t;
  InvalidAction();
  return std::nullopt;
}

void rightSle::Refused() { InvalidAction(); }

bool rightSle::Allows(const std::string& text) const {
  if (!IsNumericField()) return SingleLineEdit::Allows(text);
  return qx::numkeys::Holds(NumField(), text);
}

void rightSle::TypeKeys(const std::wstring& keys, bool post) {
  // A text without a digit holds no number: refused like a key without room, the value kept.
  if (keys.find_first_of(L"0123456789") == std::wstring::npos) {
    InvalidAction();
    return;
  }
  DWORD a = 0, b = 0;
  Send(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  if (post) {
    if (b > a) {
      Post(EM_SETSEL, a, b);
      Post(WM_KEYDOWN, VK_DELETE, 0);
    }
    for (wchar_t w : keys) Post(WM_CHAR, w, 0);
  } else {
    if (b > a) Send(WM_KEYDOWN, VK_DELETE, 0);
    for (wchar_t w : keys) Send(WM_CHAR, w, 0);
  }
}

size_t rightSle::SetTextRoom() const {
  if (const gui::PictureTemplate* t = Template()) return static_cast<size_t>(t->Width());
  const auto& fs = GetFieldSpec();
  if (fs && fs->Length() > 0) return static_cast<size_t>(fs->Length());
  const int limit = TextLimit();
  return limit > 0 ? static_cast<size_t>(limit) : 0x7FFFFFFE;
}

namespace {

// Overwrite applies while the Insert key has not been toggled on.
bool IsOverwriteModeEnabled() { return (rt::seams::KeyState(VK_INSERT) & 1) == 0; }

}  // namespace

qx::numkeys::Field rightSle::NumField() const {
  qx::numkeys::Field f;
  if (const auto& fs = GetFieldSpec()) f.fieldSpec = *fs;
  // Without a template the number's room is its FieldSpec's width, not the length of the
  // text now: an emptied text (the in-place calculator's after an operator) has no room.
  f.width = !Template() && f.fieldSpec.Length() > 0 ? f.fieldSpec.Length() : Length();
  f.dec = rt::GetDecimalSep();
  f.thou = rt::GetThousandSep();
  f.stripChars = cStripChars;
  f.dollarExtra = lDollarExtra;
  return f;
}

void rightSle::ProcessNum(gui::Event& e) {
  lastKeyHandedOver_ = false;
  if (!GetFieldSpec()) return;
  qx::numkeys::Key k;
  k.isChar = e.message == WM_CHAR;
  k.code = static_cast<unsigned>(e.wParam);
  if (k.isChar) {
    std::string c = rt::FromWide(std::wstring(1, static_cast<wchar_t>(e.wParam)));
    k.code = c.empty() ? 0 : static_cast<unsigned char>(c[0]);
  }
  qx::numkeys::State s;
  s.text = TextValue();
  gui::Selection sel = GetSelection();
  s.start = sel.start;
  s.finish = sel.finish;
  s.minus = lMinus;
  s.replaceAll = lReplaceAll;
  s.overwrite = IsOverwriteModeEnabled() && (OverWrite() == 1 || OverWrite() == 2);

  const qx::numkeys::Result r = qx::numkeys::Apply(NumField(), s, k);
  lMinus = r.minus;
  lReplaceAll = r.replaceAll;
  lastKeyHandedOver_ = r.handedOver;
  for (int i = 0; i < r.beeps; ++i) InvalidAction();
  if (r.moveCaret) SetSelection({*r.moveCaret, *r.moveCaret});
  if (r.eventReturn) SetEventReturnValue(1);
  if (!r.text) return;
  // Only the text changes; the value follows it when it is next read.
  PutText(*r.text);
  SetModified(true);
  SetSelection({r.caret, r.caret});
}

std::string rightSle::SetField(const std::string& text, long sign) {
  return qx::numkeys::SetField(NumField(), text, sign, lMinus);
}

void rightSle::InvalidAction() { MessageBeep(0xFFFFFFFF); }

void rightSle::ShowCalc() {
  const auto& fs = GetFieldSpec();
  // A read-only edit is never changed by a picker, so none is opened.
  if (!fs || ReadOnly()) return;
  const rt::Value n = fs->Val(TextValue());
  std::string start = rt::Str(n.IsNumber() ? n : rt::Value(0));
  if (start.find('*') != std::string::npos) {
    // Wider than the run time's default width: the calculator still gets the whole number,
    // written out (the shortest form would be "2e+10").
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, n.AsNumber(), std::chars_format::fixed);
    start.assign(buf, r.ptr);
  }
  const std::string result = qx::seams::CalcPicker(*this, start);
  if (!result.empty()) {
    // The calculator writes "."; the field reads its own separators.
    if (const std::optional<std::string> t =
            FittingText(qx::calc::InFieldSeparators(result, rt::GetDecimalSep()))) {
      SetTextValue(*t);
      SetValue(fs->Val(*t));
      SetModified(true);
    }
  }
  SetFocus();
}

void rightSle::ShowCalendar() {
  if (ReadOnly()) {
    LSENDFROMBUTTON = false;
    return;
  }
  if (oButton && lDoubleAsToday && !LSENDFROMBUTTON) {
    SetTextValue(rt::DToC(rt::Today()));
    SetValueChanged(true);
    return;
  }
  LSENDFROMBUTTON = false;
  // The calendar works with a real weekday first.
  if (FirstDayoftheweek == 99)
    FirstDayoftheweek = qx::calendar::FirstDayFromLocale(rt::seams::FirstDayOfWeek());
  FirstDayoftheweek = qx::calendar::ValidFirstDay(static_cast<long>(FirstDayoftheweek));
  const std::string format = rt::GetDateFormat();
  const rt::Date chosen = qx::seams::CalendarPicker(*this);
  rt::SetDateFormat(format);
  if (!chosen.empty()) {
    SetValue(rt::Value(chosen));
    SetTextValue(rt::DToC(chosen));
    const std::string t = TextValue();
    SetValueChanged(!t.empty() && static_cast<unsigned char>(t[0]) > ' ');
  }
  SetFocus();
}

void rightSle::CalKeyDown(gui::KeyEvent& e) {
  const int days = e.KeyCode() == VK_ADD ? 1 : e.KeyCode() == VK_SUBTRACT ? -1 : 0;
  if (days == 0) return;
  if (auto moved = qx::pickers::MoveDate(TextValue(), days)) {
    SetTextValue(*moved);
    SetEventReturnValue(1);
  }
}

void rightSle::SetOrigin(gui::Window& popup) {
  if (!Handle() || !popup.Handle()) return;
  RECT edit{}, desktop{};
  GetWindowRect(Handle(), &edit);
  GetWindowRect(GetDesktopWindow(), &desktop);
  const gui::Dimension size = popup.Size();
  const POINT at =
      qx::pickers::PopupPlace(edit, desktop, size.width, size.height, Size().height);
  MoveWindow(popup.Handle(), at.x, at.y, size.width, size.height, TRUE);
}

// Paste benchmark: a field (a number with a picture, a date, a character field with a picture)
// gets a long text of digits by each way that text reaches it from outside (WM_PASTE,
// WM_SETTEXT, EM_REPLACESEL, Shift+Insert, Ctrl+V, whose characters a numeric field posts and
// runs through the message loop) and, in the same run, the same text cut to exactly the field's
// width. Prints the median milliseconds of each and their ratio, and what the field shows.
//   bench_paste <characters> <way: paste | settext | replacesel | shiftins | ctrlv>
//               [repetitions] [field: number | date | picture]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../seconds.h"
#include "gui/gui.h"
#include "quarnex/datesle.h"
#include "quarnex/rightsle.h"
#include "rt/dates.h"
#include "rt/codepage.h"
#include "rt/seams.h"

namespace {

// Refused keys are counted, not sounded: the beeps are the same for both texts.
template <class Edit>
class Counted : public Edit {
 public:
  int beeps = 0;
  void InvalidAction() override { ++beeps; }
};

// A plain window of the system's, taken over as the field's owner.
class Host : public gui::Window {
 public:
  using gui::Window::Attach;
};

bool PutClipboard(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  bool ok = false;
  if (HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
    if (auto* p = static_cast<wchar_t*>(GlobalLock(g))) {
      std::copy(text.begin(), text.end(), p);
      p[text.size()] = 0;
      GlobalUnlock(g);
      ok = SetClipboardData(CF_UNICODETEXT, g) != nullptr;
    }
    if (!ok) GlobalFree(g);
  }
  CloseClipboard();
  return ok;
}

void Pump() {
  while (gui::Application::Current().RunPending()) {
    MSG m;
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) break;
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_paste <characters> "
                         "<paste|settext|replacesel|shiftins|ctrlv> [repetitions] "
                         "[number|date|picture]\n");
    return 2;
  }
  const size_t size = std::strtoull(argv[1], nullptr, 10);
  const std::string way = argv[2];
  const int reps = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  const std::string kind = argc > 4 ? argv[4] : "number";
  if (way != "paste" && way != "settext" && way != "replacesel" && way != "shiftins" &&
      way != "ctrlv")
    return 2;
  if (kind != "number" && kind != "date" && kind != "picture") return 2;

  HWND top = CreateWindowExW(0, L"STATIC", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                             300, 120, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  auto host = std::make_shared<Host>();
  if (!top || !host->Attach(top)) return 1;
  std::shared_ptr<rightSle> field;
  int* beeps = nullptr;
  if (kind == "date") {
    auto date = std::make_shared<Counted<DateSle>>();
    beeps = &date->beeps;
    field = date;
  } else {
    auto edit = std::make_shared<Counted<rightSle>>();
    beeps = &edit->beeps;
    field = edit;
  }
  if (!field->Init(host.get(), 100, gui::Point{10, 10}, gui::Dimension{150, 22})) return 1;
  if (kind == "number") field->SetFieldSpec(gui::FieldSpec('N', 0, 2, "999,999,999.99"));
  if (kind == "picture") field->SetFieldSpec(gui::FieldSpec('C', 0, 0, "999-99-99"));
  const rt::Value start = kind == "number" ? rt::Value(0.0)
                          : kind == "date" ? rt::Value(rt::Date{})
                                           : rt::Value(std::string());
  // Ctrl or Shift is held for the key-down of Ctrl+V or Shift+Insert; every other key is the
  // keyboard's.
  int held = 0;
  auto keyboard = std::make_shared<rt::seams::KeyStateHook>();
  auto keys = rt::seams::KeyStateSeam().Install([&held, keyboard](int vk) -> short {
    if (held && vk == held) return -32768;
    return *keyboard ? (*keyboard)(vk) : GetKeyState(vk);
  });
  *keyboard = keys.Previous();

  std::wstring digits(size, L'0');
  for (size_t i = 0; i < size; ++i) digits[i] = static_cast<wchar_t>(L'1' + i % 9);
  const size_t width = static_cast<size_t>(field->Length());
  const std::wstring peer = digits.substr(0, width);
  const bool clipboard = way == "paste" || way == "shiftins" || way == "ctrlv";

  // One text in by the way measured; answers the seconds until the field holds it.
  auto once = [&](const std::wstring& text) {
    field->SetValue(start);
    field->SetFocus();
    Pump();
    field->SetSelection({0, -1});
    if (clipboard && !PutClipboard(top, text)) return -1.0;
    const double t0 = Seconds();
    if (way == "paste") {
      field->Send(WM_PASTE);
    } else if (way == "settext") {
      SetWindowTextW(field->Handle(), text.c_str());
    } else if (way == "replacesel") {
      field->Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    } else if (way == "shiftins") {
      held = VK_SHIFT;
      field->Send(WM_KEYDOWN, VK_INSERT, 0x1520001);
      held = 0;
    } else {
      held = VK_CONTROL;
      field->Send(WM_KEYDOWN, 'V', 0x2F0001);
      held = 0;
      Pump();
    }
    return Seconds() - t0;
  };

  std::vector<double> big, small;
  for (int i = 0; i < reps; ++i) {
    small.push_back(once(peer));
    big.push_back(once(digits));
  }
  const double b = Median(big) * 1000, s = Median(small) * 1000;
  std::printf("field=%s way=%s characters=%zu width=%zu big_ms=%.3f width_ms=%.3f ratio=%.2f "
              "beeps=%d shown=[%s]\n",
              kind.c_str(), way.c_str(), size, width, b, s, s > 0 ? b / s : 0.0, *beeps,
              field->CurrentText().substr(0, 40).c_str());
  DestroyWindow(top);
  return 0;
}

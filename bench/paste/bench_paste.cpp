// Paste benchmark: a numeric field with a picture gets a long text of digits by each way that
// text reaches it from outside (WM_PASTE, WM_SETTEXT, Ctrl+V, whose characters are posted and
// run through the message loop) and, in the same run, the same text cut to exactly the field's
// width. Prints the median milliseconds of each and their ratio, and what the field shows.
//   bench_paste <characters> <way: paste | settext | ctrlv> [repetitions]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../seconds.h"
#include "gui/gui.h"
#include "quarnex/rightsle.h"
#include "rt/codepage.h"
#include "rt/seams.h"

namespace {

// Refused keys are counted, not sounded: the beeps are the same for both texts.
class Field : public rightSle {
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
    std::fprintf(stderr, "usage: bench_paste <characters> <paste|settext|ctrlv> [repetitions]\n");
    return 2;
  }
  const size_t size = std::strtoull(argv[1], nullptr, 10);
  const std::string way = argv[2];
  const int reps = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  if (way != "paste" && way != "settext" && way != "ctrlv") return 2;

  HWND top = CreateWindowExW(0, L"STATIC", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                             300, 120, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  auto host = std::make_shared<Host>();
  if (!top || !host->Attach(top)) return 1;
  auto field = std::make_shared<Field>();
  if (!field->Init(host.get(), 100, gui::Point{10, 10}, gui::Dimension{150, 22})) return 1;
  const std::string picture = "999,999,999.99";
  field->SetFieldSpec(gui::FieldSpec('N', 0, 2, picture));
  // Ctrl is held for the Ctrl+V key-down; every other key is the keyboard's.
  bool ctrl = false;
  auto keyboard = std::make_shared<rt::seams::KeyStateHook>();
  auto keys = rt::seams::KeyStateSeam().Install([&ctrl, keyboard](int vk) -> short {
    if (vk == VK_CONTROL && ctrl) return -32768;
    return *keyboard ? (*keyboard)(vk) : GetKeyState(vk);
  });
  *keyboard = keys.Previous();

  std::wstring digits(size, L'0');
  for (size_t i = 0; i < size; ++i) digits[i] = static_cast<wchar_t>(L'1' + i % 9);
  const std::wstring peer = digits.substr(0, picture.size());

  // One text in by the way measured; answers the seconds until the field holds it.
  auto once = [&](const std::wstring& text) {
    field->SetValue(rt::Value(0.0));
    field->SetFocus();
    Pump();
    field->SetSelection({0, -1});
    if (way != "settext" && !PutClipboard(top, text)) return -1.0;
    const double t0 = Seconds();
    if (way == "paste") {
      field->Send(WM_PASTE);
    } else if (way == "settext") {
      SetWindowTextW(field->Handle(), text.c_str());
    } else {
      ctrl = true;
      field->Send(WM_KEYDOWN, 'V', 0x2F0001);
      ctrl = false;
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
  std::printf("way=%s characters=%zu width=%zu big_ms=%.3f width_ms=%.3f ratio=%.2f beeps=%d "
              "shown=[%s]\n",
              way.c_str(), size, picture.size(), b, s, s > 0 ? b / s : 0.0, field->beeps,
              field->CurrentText().substr(0, 40).c_str());
  DestroyWindow(top);
  return 0;
}

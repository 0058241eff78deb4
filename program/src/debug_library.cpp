// The outside debugging library: loading it from the program's folder and showing its object.
#include "debug_library.h"

#include <string>

#include "gui/methods.h"
#include "rt/classes.h"
#include "rt/files.h"

namespace mirvalt {

void DebugLibrary::Show() {
  if (!module_) {
    // Only the program's own folder: never the current folder or the search path.
    const std::wstring path = rt::ProgramFolder() + L"X-Debug.DLL";
    module_ = LoadLibraryExW(path.c_str(), nullptr,
                             LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module_) return;
    using Entry = void (*)();
    if (auto entry = reinterpret_cast<Entry>(
            reinterpret_cast<void*>(GetProcAddress(module_, kDebugEntry))))
      entry();
  }
  if (!rt::IsClass("Z_DEBUG")) return;
  rt::ObjectRef object = rt::CreateObject("Z_DEBUG");
  auto* callable = dynamic_cast<gui::Callable*>(object.get());
  if (!callable || !callable->HasMethod("Init") || !callable->HasMethod("Show")) return;
  object_ = object;
  callable->Invoke("Init");
  callable->Invoke("Show");
}

}  // namespace mirvalt

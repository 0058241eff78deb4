#pragma once
// Classes created by name: a closed registry from case-insensitive class names to factories.
// Nothing here looks anything up from user-entered text; callers name classes in code.
#include "rt/value.h"
#include <functional>

namespace rt {

using ClassFactory = std::function<ObjectRef()>;

// windows.h defines RegisterClass as a macro; these names stay as they are either way.
#pragma push_macro("RegisterClass")
#undef RegisterClass

// Registers (or replaces) a class; answers FALSE for an empty name or factory.
RT_API bool RegisterClass(std::string_view name, ClassFactory factory);
RT_API bool IsClass(std::string_view name);
// A new object of the named class, or null when no such class is registered.
RT_API ObjectRef CreateObject(std::string_view name);

// Registers a class at load time: static rt::ClassRegistration r("rightSle", []{...});
struct ClassRegistration {
  ClassRegistration(std::string_view name, ClassFactory f) { RegisterClass(name, std::move(f)); }
};

inline bool RegisterClassW(std::string_view name, ClassFactory f) {
  return RegisterClass(name, std::move(f));
}
inline bool RegisterClassA(std::string_view name, ClassFactory f) {
  return RegisterClass(name, std::move(f));
}
#pragma pop_macro("RegisterClass")

}  // namespace rt

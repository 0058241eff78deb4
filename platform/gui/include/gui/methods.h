#pragma once
// Calls by name. A class that lets others call its methods by name (a button's handler named
// by the button, a menu command's handler, "does the object have a method PostInit") lists
// them in a closed table of case-insensitive names to member functions. Nothing here looks a
// method up from user-entered text; the names come from code and resources.
//
//   const gui::MethodTable* Methods() const override {
//     static const gui::MethodTable t(DialogWindow::Methods(),
//                                     {gui::Method("PushYes", &YesNo::PushYes)});
//     return &t;
//   }
#include <functional>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "rt/api.h"
#include "rt/value.h"

namespace gui {

class Callable;

class RT_API MethodTable {
 public:
  using Fn = std::function<void(Callable&)>;
  MethodTable(const MethodTable* base, std::initializer_list<std::pair<const char*, Fn>> list);
  // The method of that name, searching the base classes' tables too; null when there is none.
  const Fn* Find(rt::Symbol name) const;

 private:
  const MethodTable* base_;
  std::unordered_map<rt::Symbol, Fn> fns_;
};

// A table entry for a member function without arguments.
template <class T>
std::pair<const char*, MethodTable::Fn> Method(const char* name, void (T::*m)()) {
  return {name, [m](Callable& c) { (static_cast<T&>(c).*m)(); }};
}

class RT_API Callable {
 public:
  virtual ~Callable();
  bool HasMethod(rt::Symbol name) const;
  bool HasMethod(std::string_view name) const { return HasMethod(rt::Symbol(name)); }
  // Calls the method of that name; answers FALSE when the object has none.
  bool Invoke(rt::Symbol name);
  bool Invoke(std::string_view name) { return Invoke(rt::Symbol(name)); }

 protected:
  // The object's table; a class with methods of its own answers a table whose base is its
  // base class's table.
  virtual const MethodTable* Methods() const { return nullptr; }
};

}  // namespace gui

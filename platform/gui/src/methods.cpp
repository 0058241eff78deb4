/*
 * Maps symbols to functions in tables chained to a base table; Callable looks a name up in the
 * table from Methods(), nearest table first, so an entry in a derived table hides the same name in
 * its base.
 */
#include "gui/methods.h"

namespace gui {

MethodTable::MethodTable(const MethodTable* base,
                         std::initializer_list<std::pair<const char*, Fn>> list)
    : base_(base) {
  // A name repeated in the list keeps its last function.
  for (const auto& [name, fn] : list) fns_[rt::Symbol(name)] = fn;
}

const MethodTable::Fn* MethodTable::Find(rt::Symbol name) const {
  for (const MethodTable* t = this; t; t = t->base_) {
    auto it = t->fns_.find(name);
    if (it != t->fns_.end()) return &it->second;
  }
  return nullptr;
}

Callable::~Callable() = default;

bool Callable::HasMethod(rt::Symbol name) const {
  if (name.IsNull()) return false;
  const MethodTable* t = Methods();
  return t && t->Find(name);
}

bool Callable::Invoke(rt::Symbol name) {
  if (name.IsNull()) return false;
  const MethodTable* t = Methods();
  const MethodTable::Fn* fn = t ? t->Find(name) : nullptr;
  if (!fn) return false;
  (*fn)(*this);
  return true;
}

}  // namespace gui

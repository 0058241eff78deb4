#pragma once
// SearchSLE: a double-click or its magnifier button calls a search method of the owner window
// (named by SYMMETHOD, "sleSearch" after Init) with the edit and its text. An owner without
// such a method, or a read-only edit, leaves the double-click to rightSle.
#include <string>

#include "quarnex/rightsle.h"
#include "rt/value.h"

class SearchSLE;

// What an owner window offers its SearchSLE edits: its search methods by name, from a closed
// set that the owner's own code lists.
class QX_API SleSearchOwner {
 public:
  virtual ~SleSearchOwner();
  virtual bool HasSearchMethod(rt::Symbol name) const = 0;
  virtual void CallSearchMethod(rt::Symbol name, SearchSLE& edit, const std::string& text) = 0;
};

class QX_API SearchSLE : public rightSle {
 public:
  SearchSLE();
  ~SearchSLE() override;
  const char* ClassName() const override { return "SEARCHSLE"; }

  long Dispatch(gui::Event& e) override;

 protected:
  bool Attached() override;
};

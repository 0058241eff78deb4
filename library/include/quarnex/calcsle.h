#pragma once
// CalcSLE: a numeric edit whose double-click and context-menu item "&Calculator" open the
// pop-up calculator beside it; pbCalcSlE adds a calculator button at its right end. Without a
// numeric FieldSpec, or while read-only, both behave as a plain rightSle.
#include "quarnex/rightsle.h"

class QX_API CalcSLE : public rightSle {
 public:
  CalcSLE();
  ~CalcSLE() override;
  const char* ClassName() const override { return "CALCSLE"; }

  long Dispatch(gui::Event& e) override;

 protected:
  bool Attached() override;
};

class QX_API pbCalcSlE : public CalcSLE {
 public:
  pbCalcSlE();
  ~pbCalcSlE() override;
  const char* ClassName() const override { return "PBCALCSLE"; }

 protected:
  bool Attached() override;
};

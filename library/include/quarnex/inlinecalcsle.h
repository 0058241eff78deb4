#pragma once
// inlineCalcSLE: a numeric edit in which the user computes: 2, +, 3 and Enter leave 5 in the
// field, and a second Enter moves on. Double-click and the context menu still open the pop-up
// calculator. pbinlineCalcSLE adds the calculator button. Without a numeric FieldSpec, or
// while read-only, both behave as a plain rightSle.
//
// The caller's fixed-decimals and scientific settings are switched off only while the edit
// has the focus, and given back when it loses it or goes away.
#include <memory>
#include <string>

#include "quarnex/rightsle.h"

class QX_API inlineCalcSLE : public rightSle {
 public:
  inlineCalcSLE();
  ~inlineCalcSLE() override;
  const char* ClassName() const override { return "INLINECALCSLE"; }

  long Dispatch(gui::Event& e) override;
  void FocusChange(gui::FocusChangeEvent& e) override;
  bool processEnter() override;
  void Destroy() override;

  // The calculator on the edit's own text.
  void DoOperation(const std::string& op);
  void AutoClear();
  void BClear();
  std::string FloatToString(double value);
  double MyDiv(double a, double b);
  double StringToFloat(const std::string& text);
  void initcalc();

  // Enter has performed "=" for the current input; a key went through the calculator since
  // the focus came.
  bool EnterDone() const;
  bool CalcInput() const;

  // Exported field; this class only empties it.
  std::string SEXPORT;

 protected:
  bool Attached() override;
  void Detached() override;

 private:
  class Model;
  std::unique_ptr<Model> model_;
};

class QX_API pbinlineCalcSLE : public inlineCalcSLE {
 public:
  pbinlineCalcSLE();
  ~pbinlineCalcSLE() override;
  const char* ClassName() const override { return "PBINLINECALCSLE"; }

 protected:
  bool Attached() override;
};

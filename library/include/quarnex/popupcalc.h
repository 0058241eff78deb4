#pragma once
// The pop-up calculator: a modal dialog that computes with buttons or keys and hands the
// displayed text back through SEXPORT ("SAVE/EXIT"), or nothing ("QUIT", Esc, the close box).
// The caller's number settings (decimals, fixed decimals, scientific notation) are back in
// force however it ends.
#include <memory>
#include <string>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "quarnex/api.h"
#include "quarnex/calcsinglelineedit.h"

class PopUpCalc;

// The icon of the calculator, from the library's own resources.
class QX_API POPUPCALCICO : public gui::Icon {
 public:
  POPUPCALCICO();
  ~POPUPCALCICO() override;
  const char* ClassName() const override { return "POPUPCALCICO"; }
};

// The dialog's layout: the display, thirty buttons and the memory line of "_POPUPCALC".
class QX_API _PopUpCalc : public gui::DialogWindow {
 public:
  _PopUpCalc();
  ~_PopUpCalc() override;
  const char* ClassName() const override { return "_POPUPCALC"; }
  bool Init(gui::Window* owner);

 protected:
  std::shared_ptr<CALCSINGLELINEEDIT> oDCDISPLAYZ;
  std::shared_ptr<gui::FixedText> oDCMEMTEXT;
  std::shared_ptr<gui::PushButton> oCCButtons[30];  // controls 101 to 130
};

class QX_API PopUpCalc : public _PopUpCalc {
 public:
  PopUpCalc();
  ~PopUpCalc() override;
  const char* ClassName() const override { return "POPUPCALC"; }

  // Builds the modal dialog under owner with the initial value (a number's text, or empty)
  // and sets it up; Show runs it.
  bool Init(gui::Window* owner, const rt::Value& initial = rt::Value());
  void PostInit(gui::Window* owner, const rt::Value& initial);
  void Show(int state = gui::ShowNormal) override;

  long Dispatch(gui::Event& e) override;
  void EditChange(gui::ControlEvent& e) override;
  void Close(gui::Event& e) override;

  // Engine.
  void AutoClear();
  void DoOperation(const std::string& op);
  std::string FloatToString(double value);
  double StringToFloat(const std::string& text);
  double MyDiv(double a, double b);
  void initcalc();

  // Buttons.
  void B0();
  void B1();
  void B2();
  void B3();
  void B4();
  void B5();
  void B6();
  void B7();
  void B8();
  void B9();
  void BClear();
  void BClearEntry();
  void Bdivide();
  void BDot();
  void BEquals();
  void BInvert();
  void BMemClear();
  void BMemMinus();
  void BMemPlus();
  void BMemRecall();
  void BMemTimes();
  void BMinus();
  void BPercent();
  void BPlus();
  void BPlusMinus();
  void BPower();
  void BSquareRoot();
  void BTimes();
  void QuitButton();
  void SaveExitButton();

  // The result text handed to the caller; empty when the user left without one.
  std::string SEXPORT;

 protected:
  const gui::MethodTable* Methods() const override;

 private:
  class Engine;
  void Ending(int result);
  std::unique_ptr<Engine> engine_;
  std::shared_ptr<gui::Font> displayFont_, buttonFont_;
  std::shared_ptr<POPUPCALCICO> icon_;
};

#pragma once
// The print-form setup: margins, compression, printer font and printer for the graphic
// printing; it rebuilds the page file and opens the preview or the print dialog over it.
#include <memory>
#include <string>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "quarnex/api.h"
#include "quarnex/preview.h"
#include "quarnex/printform.h"

class QX_API FormSetup : public gui::DialogWindow,
                         public SheetOwner,
                         public PreViewOwner {
 public:
  FormSetup();
  ~FormSetup() override;
  const char* ClassName() const override { return "FORMSETUP"; }

  // Builds the modal dialog owned by the viewer and fills it.
  bool Init(PrintFormHost* owner, const rt::Value& extra = rt::Value());
  void PostInit(PrintFormHost* owner, const rt::Value& extra);

  void PushFont();
  void PushPrint();
  void PushPreview();
  void PushExit();
  void PushPCH();
  bool QueryClose(gui::Event& e) override;
  // Runs the dialog; however it ends, the edits reach the viewer, the preview goes and the
  // page file is closed and removed.
  void Show(int state = gui::ShowCentered) override;
  void Destroy() override;
  long Dispatch(gui::Event& e) override;

  bool lPreView() const { return lPreView_; }
  void lPreView(bool on) override;

  // The page file of this dialog: a new temporary file of its own, removed when it closes.
  const std::string& PageFileName() const { return pageFile_; }
  const std::shared_ptr<PreView>& Preview() const { return oPreView; }

  gui::Window* SheetWindow() override { return this; }
  // While a print dialog of this dialog or of its preview runs, nothing here may close or
  // replace the page file (for the sheet owner and for the preview alike).
  void PrintDialogRuns(bool on) override;

 protected:
  const gui::MethodTable* Methods() const override;

 private:
  bool RebuildPageFile();
  void CopyEditsToViewer();
  bool DeviceUsable(bool messageWithoutDevice);
  void ClosePageFile();
  void Closing();

  std::shared_ptr<gui::FixedText> texts_[9];
  std::shared_ptr<gui::SingleLineEdit> oDCSINGLELINELEFT, oDCSINGLELINERIGHT, oDCSINGLELINETOP,
      oDCSINGLELINEBOTTOM, oDCSINGLELINECOND;
  std::shared_ptr<gui::PushButton> oCCPUSHFONT, oCCPUSHPRINT, oCCPUSHPREVIEW, oCCPUSHEXIT,
      oCCPUSHPCH;
  std::shared_ptr<PreView> oPreView;
  bool lPreviewBusy = false;
  bool lPreView_ = true;
  int printDialogs_ = 0;
  std::string pageFile_;
};

// The viewer's command: the setup dialog owned by the viewer, modal, destroyed when it closes.
QX_API void SetList(PrintFormHost& viewer);

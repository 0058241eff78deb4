#pragma once
// Lachoice: the viewer of a text report, a modal, resizable dialog with the view, two scroll
// bars and a toolbar from the shared command table. It holds every print and window setting
// of the document (26 of them kept per document in "PRINT.INI", read when it opens and saved
// after a question when it closes changed), and the commands that search, change the font,
// print, re-lay and set up the printed form.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/controls.h"
#include "gui/dialog.h"
#include "gui/graphics.h"
#include "gui/printer.h"
#include "quarnex/api.h"
#include "quarnex/bachoice.h"
#include "quarnex/findrec.h"
#include "quarnex/printform.h"
#include "quarnex/toolbarmenu.h"
#include "rt/seam.h"

struct ViewerLink;

// The print form's settings (margins, lines per sheet, compression, printer, its font and the
// preview's size) are the viewer's own fields, shared with the print form as they stand.
class QX_API Lachoice : public gui::DialogWindow,
                       public BachoiceOwner,
                       public PrintFormHost,
                       public PrintFormSettings,
                       public SearchHost {
 public:
  Lachoice();
  ~Lachoice() override;
  const char* ClassName() const override { return "LACHOICE"; }

  // Builds the dialog from the library's template under owner, indexes cDocDir + cDocFile
  // (the work directory when cDocDir is empty) and loads the document's settings.
  bool Init(gui::Window* owner, const std::string& cDocFile, const std::string& cDocDir);
  void PostInit(gui::Window* owner, const std::string& cDocFile, const std::string& cDocDir);

  // --- the exported settings (with those of PrintFormSettings) ---
  std::string CRAZMETKA;
  int32_t TOPTITL = 0, BOTTITL = 0, ROWLIST = 0, COLLIST = 0;
  std::string WIDTHLIST;
  std::string CUPRTEXTPRN, LISTWIDTH;
  int32_t WITBAND = 0, AMOBAND = 0;
  std::string CLPT = "LPT1:";
  bool MAINMINIMIZE = false;
  int32_t MAINWIDTH = 0, MAINHEIGHT = 0;

  // --- commands ---
  void SetFont();
  // Text printing, re-layout and the print-form setup, each through its dialog.
  void SetPrint();
  void RazMer();
  void SetList();
  // Writes the document's section of "PRINT.INI".
  Lachoice& SaveNastr();
  void CloseFile();

  // --- accesses ---
  std::string FullName() const override { return fullName_; }
  HANDLE nHandl() const;
  const std::shared_ptr<Bachoice>& oDCBachoice() const { return view_; }
  const std::shared_ptr<gui::VerticalScrollBar>& oDCVertScroll1() const { return vert_; }
  const std::shared_ptr<gui::HorizontalScrollBar>& oDCHorzScroll1() const { return horz_; }
  const std::shared_ptr<TBToolBarMenu>& oToolBarMenu() const { return toolBarMenu_; }
  bool lOem2Ansi() const { return oem2Ansi_; }
  void lOem2Ansi(bool on) { oem2Ansi_ = on; }
  bool lDelLst() const { return delLst_; }
  void lDelLst(bool on) { delLst_ = on; }
  bool lInsLst() const { return insLst_; }
  void lInsLst(bool on) { insLst_ = on; }
  void SetWith(int64_t columns);
  // The search's view of the document.
  qx::viewer::SearchView* SearchView() override;

  // --- BachoiceOwner ---
  std::string RulerText() const override { return CRAZMETKA; }
  void SetVertPos(int position) override;
  void SetHorzPos(int position) override;
  void EndView() override;
  void FindRec() override;

  // --- PrintFormHost ---
  gui::Window* HostWindow() override { return this; }
  PrintFormSettings& PrintSettings() override { return *this; }
  // The page file from the viewed document, read through the view's index.
  bool WritePageFile(const std::string& path) override;

  // --- events ---
  bool QueryClose(gui::Event& e) override;
  void Resize(gui::ResizeEvent& e) override;
  void HorizontalScroll(gui::ScrollEvent& e) override;
  void VerticalScroll(gui::ScrollEvent& e) override;
  void MenuCommand(gui::MenuCommandEvent& e) override;

  // How many times the close sequence ran (it runs once whatever way the viewer closes).
  int Closings() const { return closings_; }

  // What the re-layout, the page file and the text printing see of this viewer, and their
  // changes taken back.
  ViewerLink Link();
  void TakeLink(const ViewerLink& link);

 protected:
  void Detached() override;

 private:
  void CloseSequence();
  void ApplyOpeningSize();

  std::shared_ptr<Bachoice> view_;
  std::shared_ptr<gui::HorizontalScrollBar> horz_;
  std::shared_ptr<gui::VerticalScrollBar> vert_;
  std::shared_ptr<TBToolBarMenu> toolBarMenu_;
  std::vector<TBButton> aToolButtons;
  std::vector<int> aToolIDs;
  std::string cDocFile, cDocDir, fullName_;
  bool oem2Ansi_ = false, delLst_ = false, insLst_ = false;
  struct Saved;
  std::unique_ptr<Saved> aSavedSettings;
  struct Search;
  std::unique_ptr<Search> search_;
  int closings_ = 0;
};

// The re-layout of the viewer's document into newFile and its page file (quarnex/sheets.h
// has their rules), for a client that holds the viewer: its switches and its view are used as
// they stand.
QX_API bool ReWriteS(Lachoice& viewer, HANDLE document, const std::string& newFile, int32_t top,
                     int32_t bottom, int32_t rows, std::optional<int32_t> columns = std::nullopt,
                     std::optional<std::string> starts = std::nullopt);
QX_API bool ReWriteF(Lachoice& viewer, HANDLE document, const std::string& newFile);

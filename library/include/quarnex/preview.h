#pragma once
// The print preview: the sheets of the page file as printed pages, at three zoom levels, with
// a toolbar to step through the sheets, print, zoom and go to a sheet.
#include <cstdint>
#include <memory>

#include "gui/datawindow.h"
#include "gui/edit.h"
#include "gui/graphics.h"
#include "gui/toolbar.h"
#include "quarnex/api.h"
#include "quarnex/printform.h"

class PreView;
class TBToolBarMenu;

// What the preview tells the window that opened it (the print-form setup).
class QX_API PreViewOwner {
 public:
  virtual ~PreViewOwner();
  // A print dialog of the preview opens (TRUE) or has closed (FALSE).
  virtual void PrintDialogRuns(bool on) = 0;
  // The preview has closed (TRUE): the next request builds a new one.
  virtual void lPreView(bool on) = 0;
};

// Toolbar commands of the preview.
enum PreViewCommand {
  kCmdTop = 27913,
  kCmdDown = 27914,
  kCmdUp = 27915,
  kCmdBottom = 27916,
  kCmdRefresh = 27923,
  kCmdPrint = 27939,
  kCmdZoomIn = 27940,
  kCmdZoomOut = 27941,
  kCmdGoto = 27942,
  kCmdExit = 27945
};

// The page inside the preview: a large surface scrolled in its frame.
class QX_API PageView : public gui::DataWindow {
 public:
  PageView();
  ~PageView() override;
  const char* ClassName() const override { return "PAGEVIEW"; }
  bool Init(PreView* owner, int id);
  void Expose(gui::ExposeEvent& e) override;
  void KeyUp(gui::KeyEvent& e) override;
  void MouseWheel(gui::MouseWheelEvent& e) override;
  void MouseButtonDown(gui::MouseEvent& e) override;
  HWND oFormFrameHandl() const { return FrameHandle(); }
  // The page step a wheel turn asks of the frame (the preview's wheel too).
  void WheelPage(const gui::MouseWheelEvent& e);

  // The page's numbers, in screen pixels.
  int nLineHeight = 0, nPageWidth = 0, nPageHeight = 0;
  int nTopMargin = 0, nBottomMargin = 0, nLeftMargin = 0, nRightMargin = 0;
  int nLineStep = 0, nPageRows = 0;
  const std::shared_ptr<gui::Font>& PageFont() const { return oPageFont; }

 private:
  PreView* preview_ = nullptr;
  std::shared_ptr<gui::Font> oPageFont;
};

class QX_API PreView : public gui::DataWindow, public SheetOwner {
 public:
  PreView();
  ~PreView() override;
  const char* ClassName() const override { return "PREVIEW"; }
  bool Init(PreViewOwner* owner, PrintFormHost* viewer, rt::FHandle page);

  void MenuCommand(gui::MenuCommandEvent& e) override;
  void MaxMin(char direction);
  void LstGoto();
  void Refresh();
  void LstNext();
  void LstPrevious();
  void EditFocusChange(gui::EditFocusChangeEvent& e) override;
  long Dispatch(gui::Event& e) override;
  void MouseWheel(gui::MouseWheelEvent& e) override;
  void Resize(gui::ResizeEvent& e) override;
  void Expose(gui::ExposeEvent& e) override;
  bool QueryClose(gui::Event& e) override;
  void Destroy() override;

  gui::Window* SheetWindow() override { return this; }
  void AfterPrintDialog() override { Refresh(); }
  void PrintDialogRuns(bool on) override;

  PreViewOwner* OOWNERWINDOW = nullptr;
  int32_t ISCALE = 100;
  int32_t MAXMIN = 3;
  std::shared_ptr<gui::SingleLineEdit> OGETROWDOC;
  const std::shared_ptr<PageView>& oPageView() const { return pageView_; }

 private:
  // The page in the whole of the preview's frame.
  void FitPage();
  std::shared_ptr<PageView> pageView_;
  std::shared_ptr<TBToolBarMenu> toolBarMenu_;
  bool closed_ = false;
};

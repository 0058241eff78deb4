#pragma once
// FolderSLE: a double-click opens the standard folder browser, starting at the edit's text
// (the root of the current drive when it is empty); the chosen folder becomes the text.
// pbFolderSLE adds a folder button that does the same. A read-only edit opens no browser.
#include <string>

#include "quarnex/rightsle.h"

class QX_API FolderSLE : public rightSle {
 public:
  FolderSLE();
  ~FolderSLE() override;
  const char* ClassName() const override { return "FOLDERSLE"; }

  long Dispatch(gui::Event& e) override;
  void ShowFolderDialog();

  // Exported fields: the start folder of the last browse (the chosen folder once one was
  // chosen) and the browser's title.
  std::string XSTARTFOLDER;
  std::string XTITLE;

 protected:
  bool Attached() override;
};

class QX_API pbFolderSLE : public FolderSLE {
 public:
  pbFolderSLE();
  ~pbFolderSLE() override;
  const char* ClassName() const override { return "PBFOLDERSLE"; }

 protected:
  bool Attached() override;
};

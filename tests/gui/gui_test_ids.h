#pragma once
// Resource ids of the GUI tests' resources, shared by gui_test.rc and the tests.

#define IDB_TOOL16 501     // a 16 x 16 picture
#define IDB_TOOLSTRIP 502  // a strip of two 16 x 18 pictures

#define IDC_COMBO 201
#define IDC_OWNERDRAWN 202
#define IDC_PANEL 203
#define IDC_PLAINBUTTON 204
#define IDC_ROWS 27942   // an edit whose id is also a toolbar command
#define IDC_FRAMETEXT 100

#define IDM_GOTO 27942
#define IDM_TOP 27913
#define IDM_DELETED 27922

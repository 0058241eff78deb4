#ifndef QUARNEX_FORM_IDS_H
#define QUARNEX_FORM_IDS_H
// Controls of the print-form setup, the go-to dialog, the preview and the graphic printing.

// FormSetup
#define IDC_FORM_FIXEDTEXT1 100
#define IDC_FORM_FIXEDTEXT9 108
#define IDC_FORM_LEFT 109
#define IDC_FORM_RIGHT 110
#define IDC_FORM_TOP 111
#define IDC_FORM_BOTTOM 112
#define IDC_FORM_COND 113
#define IDC_FORM_FONT 114
#define IDC_FORM_PRINTER 115
#define IDC_FORM_PREVIEW 116
#define IDC_FORM_EXIT 117
#define IDC_FORM_PRINT 118

// FGoto
#define IDC_GOTO_TEXT 100
#define IDC_GOTO_EDIT 101
#define IDC_GOTO_GO 102
#define IDC_GOTO_EXIT 103

// PreView: the bordered static that the page view takes the place of
#define IDC_PREVIEW_PAGE 100
// The lines-per-sheet edit in the toolbar's band
#define IDC_PREVIEW_ROWDOC 27942

// FGrafPrint
#define IDC_GRAF_TEXT 100
#define IDC_GRAF_FROM 101
#define IDC_GRAF_TO 102
#define IDC_GRAF_TEXTPO 103
#define IDC_GRAF_DOC 104
#define IDC_GRAF_CURLST 105
#define IDC_GRAF_BREAK 106
#define IDC_GRAF_EXIT 107

#endif

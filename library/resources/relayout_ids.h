#ifndef QUARNEX_RELAYOUT_IDS_H
#define QUARNEX_RELAYOUT_IDS_H
// Ids of the re-layout's and the text printing's dialogs, shared by relayout.rci and the code.

// RazMer, "Размер".
#define IDC_RAZMER_TSTROC 100
#define IDC_RAZMER_TSTOLBCOV 101
#define IDC_RAZMER_SSTROC 102
#define IDC_RAZMER_SSTOLBCOV 103
#define IDC_RAZMER_PUSHRAZMER 104
#define IDC_RAZMER_FIXEDTEXT4 105
#define IDC_RAZMER_SWIDTH 106

// FTextPrint, "Текстовый  режим  печати".
#define IDC_FTP_FIXEDTEXT1 100
#define IDC_FTP_FIXEDTEXT2 101
#define IDC_FTP_FIXEDTEXT3 102
#define IDC_FTP_FIXEDTEXT4 103
#define IDC_FTP_TEXTUPRPRN 104
#define IDC_FTP_COMBOBOXPRN 105
#define IDC_FTP_LPT 106
#define IDC_FTP_WITBAND 107
#define IDC_FTP_AMOBAND 108
#define IDC_FTP_LISTWIDTH 109
#define IDC_FTP_PUSHTEXTPRN 110
#define IDC_FTP_PUSHBREAKPRN 111
#define IDC_FTP_PUSHTEXTEXIT 112

#endif

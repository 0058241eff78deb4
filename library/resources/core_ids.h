#ifndef QUARNEX_CORE_IDS_H
#define QUARNEX_CORE_IDS_H
// Ids of the core dialogs' controls, shared by quarnex.rc and the code.

// The yes/no question YESNO.
#define IDC_YESNO_TEXT 100
#define IDC_YESNO_YES 101
#define IDC_YESNO_NO 102

#endif

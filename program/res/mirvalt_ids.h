#ifndef MIRVALT_IDS_H
#define MIRVALT_IDS_H
// Ids of the program's menu items and dialog controls, shared by its resource scripts and code.

// The main menu.
#define IDM_SYNCHRONIZE 9356
#define IDM_EXIT 9357

// The synchronization dialog WMIRVALT.
#define IDC_SOURCE_TREE 100
#define IDC_TARGET_TREE 101
#define IDC_SOURCE_PATH 102
#define IDC_TARGET_PATH 103
#define IDC_SYNCHRONIZE 104
#define IDC_ONCE 105
#define IDC_BY_TIMER 106
#define IDC_MODE_GROUP 107
#define IDC_EVERY_LABEL 108
#define IDC_MINUTES 109
#define IDC_MINUTES_LABEL 110
#define IDC_STOP 111
#define IDC_START 112

// The two-bar progress dialog WProgressDual.
#define IDC_PROGRESS_BAR1 100
#define IDC_PROGRESS_TEXT1 101
#define IDC_PROGRESS_BAR2 102
#define IDC_PROGRESS_TEXT2 103
#define IDC_PROGRESS_TEXT3 104
#define IDC_PROGRESS_TEXT4 105

#endif

#ifndef QUARNEX_CONTROLS_IDS_H
#define QUARNEX_CONTROLS_IDS_H
// Ids of the entry controls' dialogs, shared by controls.rc and the code.

// The pop-up calculator _POPUPCALC: the display, the buttons (their order is the buttons'
// table in the code) and the memory line.
#define IDC_POPUPCALC_DISPLAY 100
#define IDC_POPUPCALC_SAVEEXIT 101
#define IDC_POPUPCALC_QUIT 102
#define IDC_POPUPCALC_B7 103
#define IDC_POPUPCALC_B8 104
#define IDC_POPUPCALC_B9 105
#define IDC_POPUPCALC_B4 106
#define IDC_POPUPCALC_B5 107
#define IDC_POPUPCALC_B6 108
#define IDC_POPUPCALC_B1 109
#define IDC_POPUPCALC_B2 110
#define IDC_POPUPCALC_B3 111
#define IDC_POPUPCALC_B0 112
#define IDC_POPUPCALC_DOT 113
#define IDC_POPUPCALC_POWER 114
#define IDC_POPUPCALC_PERCENT 115
#define IDC_POPUPCALC_PLUSMINUS 116
#define IDC_POPUPCALC_SQRT 117
#define IDC_POPUPCALC_INVERT 118
#define IDC_POPUPCALC_TIMES 119
#define IDC_POPUPCALC_DIVIDE 120
#define IDC_POPUPCALC_MINUS 121
#define IDC_POPUPCALC_PLUS 122
#define IDC_POPUPCALC_MR 123
#define IDC_POPUPCALC_MPLUS 124
#define IDC_POPUPCALC_MMINUS 125
#define IDC_POPUPCALC_MTIMES 126
#define IDC_POPUPCALC_MC 127
#define IDC_POPUPCALC_CE 128
#define IDC_POPUPCALC_C 129
#define IDC_POPUPCALC_EQUALS 130
#define IDC_POPUPCALC_MEMTEXT 131

// The calendar dialog _DLGZARNCALENDAR: its month calendar.
#define IDC_ZARNCALENDAR 100

// The context menus of the calculator edits and of the date edit: their pop-up entries and
// items. The items' commands reach the edit that shows the menu.
#define IDM_CALCSLE_FILE 22567
#define IDM_CALCSLE_CALCULATOR 22568
#define IDM_DATESLE_FILE 22579
#define IDM_DATESLE_TODAY 22580
#define IDM_DATESLE_CALENDAR 22581

#endif

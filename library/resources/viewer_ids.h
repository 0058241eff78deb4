#ifndef QUARNEX_VIEWER_IDS_H
#define QUARNEX_VIEWER_IDS_H
// Names of the toolbar pictures, shared by viewer.rc and the picture classes (which take them as
// text: QX_PICTURE_NAME(QX_PIC_FTOP) is "FTOP").
#define QX_PICTURE_TEXT(name) #name
#define QX_PICTURE_NAME(id) QX_PICTURE_TEXT(id)

#define QX_PIC_FADDITEM FADDITEM
#define QX_PIC_FBOTTOM FBOTTOM
#define QX_PIC_FCASEITEM FCASEITEM
#define QX_PIC_FDELETE FDELETE
#define QX_PIC_FDELETEITEM FDELETEITEM
#define QX_PIC_FDELETEONOF FDELETEONOF
#define QX_PIC_FDOWN FDOWN
#define QX_PIC_FEDIT FEDIT
#define QX_PIC_FEXIT FEXIT
#define QX_PIC_FFIND FFIND
#define QX_PIC_FFONT FFONT
#define QX_PIC_FFOPEN FFOPEN
#define QX_PIC_FGPRN FGPRN
#define QX_PIC_FINSERT FINSERT
#define QX_PIC_FLIST FLIST
#define QX_PIC_FLISTSIZE FLISTSIZE
#define QX_PIC_FMAX FMAX
#define QX_PIC_FMIN FMIN
#define QX_PIC_FNASTR FNASTR
#define QX_PIC_FPACK FPACK
#define QX_PIC_FPRN FPRN
#define QX_PIC_FRAZM FRAZM
#define QX_PIC_FREFRESH FREFRESH
#define QX_PIC_FSOVRATH FSOVRATH
#define QX_PIC_FTOP FTOP
#define QX_PIC_FTPRN FTPRN
#define QX_PIC_FUP FUP
#define QX_PIC_FVELTROM FVELTROM

// The shared toolbar command table TBMMENU: its pop-up and its commands, in table order.
#define IDM_TB_POPUP 27912
#define IDM_TB_FTOP 27913
#define IDM_TB_FDOWN 27914
#define IDM_TB_FUP 27915
#define IDM_TB_FBOTTOM 27916
#define IDM_TB_FINSERT 27917
#define IDM_TB_FFOPEN 27918
#define IDM_TB_FDELETE 27919
#define IDM_TB_FEDIT 27920
#define IDM_TB_FFIND 27921
#define IDM_TB_FDELETEONOF 27922
#define IDM_TB_FREFRESH 27923
#define IDM_TB_FFONT 27924
#define IDM_TB_FPACK 27925
#define IDM_TB_F2 27926
#define IDM_TB_F3 27927
#define IDM_TB_F4 27928
#define IDM_TB_F5 27929
#define IDM_TB_F6 27930
#define IDM_TB_F7 27931
#define IDM_TB_F8 27932
#define IDM_TB_F9 27933
#define IDM_TB_F10 27934
#define IDM_TB_F11 27935
#define IDM_TB_F12 27936
#define IDM_TB_F13 27937
#define IDM_TB_F14 27938
#define IDM_TB_F15 27939
#define IDM_TB_F16 27940
#define IDM_TB_F17 27941
#define IDM_TB_F18 27942
#define IDM_TB_F19 27943
#define IDM_TB_F20 27944
#define IDM_TB_FEXIT 27945

// The viewer Lachoice: the view, the horizontal and the vertical scroll bar.
#define IDC_LACHOICE_VIEW 100
#define IDC_LACHOICE_HORZ 101
#define IDC_LACHOICE_VERT 102

// The search dialog FindRec.
#define IDC_FINDREC_VALUE 100
#define IDC_FINDREC_FIRST 101
#define IDC_FINDREC_NEXT 102
#define IDC_FINDREC_EXIT 103
#define IDC_FINDREC_MSG 104

// The save question SaveNastr.
#define IDC_SAVENASTR_SAVE 100
#define IDC_SAVENASTR_EXIT 101

#endif

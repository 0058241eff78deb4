#!/usr/bin/env bash
# Every name that QUARNEX.dll exports for its built parts, checked in both builds (x64 and
# x86) from one table: C functions by their own names, classes by their vtable, type info and
# members (arguments are left out: their mangling differs between the two builds).
# The x86 build tree is the sibling of this one (build/mingw-x86); it must have been built.
set -euo pipefail
# objdump translates its headers under a caller's Russian locale, and sort and comm must agree.
export LC_ALL=C
x86=${QX_BUILD%/*}/mingw-x86/bin/QUARNEX.dll
table=$(cat <<'END'
system        AppAlreadyRun
system        ChangeMyDialog
system        IsMaxiMize
system        IsMiniMize
system        KiLL1310
system        SSetInsert
system        SetModal
system        WhereAmI
system        YieldMessageLoop
fileobject    FileObject::Gets
fileobject    FileObject::Open
fileobject    FileObject::Puts
fileobject    FileObject::Read
fileobject    FileObject::Seek
fileobject    FileObject::Close
fileobject    FileObject::GoTop
fileobject    FileObject::Write
fileobject    FileObject::Commit
fileobject    FileObject::Create
fileobject    FileObject::Rewind
fileobject    FileObject::ReadStr
fileobject    FileObject::GoBottom
fileobject    FileObject::ReadText
fileobject    FileObject::WriteStr
fileobject    FileObject::LineCount
fileobject    FileObject::UpdateErr
fileobject    FileObject::WriteLine
fileobject    FileObject::WriteText
fileobject    FileObject::FileObject
fileobject    FileObject::Eof
fileobject    FileObject::Tell
fileobject    FileObject::ErrString
fileobject    typeinfo for FileObject
fileobject    vtable for FileObject
files         Apendf
files         CheckFilePath
files         ErrorWrite
plixtask      DUMMY
plixtask      LASTPROCERRORASTEXT
plixtask      MAKELANGID
plixtask      PlixTask::Returncode
plixtask      PlixTask::CommandLine
plixtask      PlixTask::Start
plixtask      PlixTask::Title
plixtask      PlixTask::IsTask
plixtask      PlixTask::Launch
plixtask      PlixTask::Launch1
plixtask      PlixTask::TaskName
plixtask      PlixTask::PlixTask
plixtask      PlixTask::~PlixTask
plixtask      PlixTask::StillRunning
yesno         BlinkYield
yesno         SetBlinkOFF
yesno         SetBlinkOn
yesno         BlinkDialogWindow::Init
yesno         BlinkDialogWindow::BlinkDialogWindow
yesno         BlinkDialogWindow::~BlinkDialogWindow
yesno         BlinkingFixedText::Init
yesno         BlinkingFixedText::Destroy
yesno         BlinkingFixedText::Blinking
yesno         BlinkingFixedText::Dispatch
yesno         BlinkingFixedText::BlinkingFixedText
yesno         BlinkingFixedText::~BlinkingFixedText
yesno         YesNo::Init
yesno         YesNo::MsgNo
yesno         YesNo::MsgYes
yesno         YesNo::PushNo
yesno         YesNo::MsgText
yesno         YesNo::PushYes
yesno         YesNo::Dispatch
yesno         YesNo::CurButton
yesno         YesNo::YesNo
yesno         YesNo::~YesNo
yesno         YesNo::Methods
yesno         typeinfo for BlinkDialogWindow
yesno         typeinfo for BlinkingFixedText
yesno         typeinfo for YesNo
yesno         vtable for BlinkDialogWindow
yesno         vtable for BlinkingFixedText
yesno         vtable for YesNo
bitwise       FT_BitClr
bitwise       FT_BitSet
bitwise       FT_ByteAND
bitwise       FT_ByteNEG
bitwise       FT_ByteNOT
bitwise       FT_ByteOR
bitwise       FT_ByteXOR
bitwise       FT_IsBit
convert       SumPr
convert       SumPr_1
dbase         ADSDBUNLOCK
dbase         AddRec
dbase         AddRecSer
dbase         App_Zap
dbase         CloseArea
dbase         DbSelectAreaNoError
dbase         FilLock
dbase         FilLockSer
dbase         FindKey
dbase         FindKeySer
dbase         NetInd
dbase         NetUse
dbase         NewID
dbase         OpenDbf
dbase         RecLock
dbase         RecLockSer
inifile       IniFile::DeleteEntry
inifile       IniFile::DeleteSection
inifile       IniFile::Write
inifile       IniFile::Create
inifile       IniFile::SetInt
inifile       IniFile::SetLogic
inifile       IniFile::SetString
inifile       IniFile::IniFile
inifile       IniFile::GetSection
inifile       IniFile::GetStringUpper
inifile       IniFile::GetInt
inifile       IniFile::GetLogic
inifile       IniFile::GetString
window_layout ResetEnvironment
window_layout RestoreBrowserDefaultFont
window_layout RestoreEnvironment
window_layout RestoreForm
window_layout SaveBrowseDefaultFont
window_layout SaveEnvironment
window_layout SaveForm
browse        BrowseColumn::~BrowseColumn
browse        BrowseControl::~BrowseControl
browse        ListViewBrowse::HeaderProc
browse        ListViewBrowse::HookHeader
browse        ListViewBrowse::SetCaptionHeight
browse        ListViewBrowse::Bound
browse        ListViewBrowse::SetFont
browse        ListViewBrowse::Relayout
browse        ListViewBrowse::AddColumn
browse        ListViewBrowse::ListViewBrowse
browse        ListViewBrowse::~ListViewBrowse
browse        ListViewBrowse::CaptionHeight
browse        ListViewBrowse::ColumnOpenList
browse        ListViewBrowse::ColumnOpenCount
browse        ListViewBrowse::Header
browse        typeinfo for BrowseColumn
browse        typeinfo for BrowseControl
browse        typeinfo for ListViewBrowse
browse        vtable for BrowseColumn
browse        vtable for BrowseControl
browse        vtable for ListViewBrowse
dates         AddMonth
dates         BOM
dates         BOQ
dates         DenMesGod
dates         EOM
dates         EOQ
dates         RusCDoW
dates         RusCmonth
dates         RusNToCMonth
special       Scan_Mas
special       SkanDat
special       SkanNum
special       Skans
special       StrMas
strings       AddBackSlash
strings       Center
strings       DelSpace
strings       FistUper
strings       InsStr
strings       NewMemoTran
strings       Rasost
strings       RazStr
strings       Razs1
strings       Razs2
strings       Token
strings       TokenNext
arrays        AdelElem
arrays        CharToHex
arrays        HexOrd
arrays        HexToChar
arrays        IsHex
arrays        ListAsArray
arrays        MasStr
arrays        Sort_Mas
fontaccess    FontPitchAndFamily
fontaccess    lfWidth
fontaccess    FaseName
fontaccess    lfheight
fontaccess    PointSize
fontaccess    __FontPitchAndFamily
rightsle      rightSle::CalKeyDown
rightsle      rightSle::ProcessNum
rightsle      rightSle::FocusChange
rightsle      rightSle::IsEnterExit
rightsle      rightSle::SetReadOnly
rightsle      rightSle::ShowCalendar
rightsle      rightSle::processEnter
rightsle      rightSle::DoubleAsToday
rightsle      rightSle::InvalidAction
rightsle      rightSle::OwnerAlignment
rightsle      rightSle::ProcessEnterKey
rightsle      rightSle::Hide
rightsle      rightSle::Init
rightsle      rightSle::Show
rightsle      rightSle::Setup
rightsle      rightSle::Value
rightsle      rightSle::Enable
rightsle      rightSle::showpb
rightsle      rightSle::Destroy
rightsle      rightSle::Disable
rightsle      rightSle::ZeroPad
rightsle      rightSle::Dispatch
rightsle      rightSle::SetField
rightsle      rightSle::ShowCalc
rightsle      rightSle::ObeyFocus
rightsle      rightSle::SetOrigin
rightsle      rightSle::rslePaste
rightsle      rightSle::rightSle
rightsle      rightSle::~rightSle
rightsle      rightSle::IsDateField
rightsle      rightSle::IsNumericField
rightsle      rightSle::Methods
rightsle      typeinfo for rightSle
rightsle      vtable for rightSle
calc          CALCSINGLELINEEDIT::CALCSINGLELINEEDIT
calc          CALCSINGLELINEEDIT::Dispatch
calc          CALCSINGLELINEEDIT::~CALCSINGLELINEEDIT
calc          POPUPCALCICO::POPUPCALCICO
calc          POPUPCALCICO::~POPUPCALCICO
calc          PopUpCalc::AutoClear
calc          PopUpCalc::B0
calc          PopUpCalc::B1
calc          PopUpCalc::B2
calc          PopUpCalc::B3
calc          PopUpCalc::B4
calc          PopUpCalc::B5
calc          PopUpCalc::B6
calc          PopUpCalc::B7
calc          PopUpCalc::B8
calc          PopUpCalc::B9
calc          PopUpCalc::BClear
calc          PopUpCalc::BClearEntry
calc          PopUpCalc::BDot
calc          PopUpCalc::BEquals
calc          PopUpCalc::BInvert
calc          PopUpCalc::BMemClear
calc          PopUpCalc::BMemMinus
calc          PopUpCalc::BMemPlus
calc          PopUpCalc::BMemRecall
calc          PopUpCalc::BMemTimes
calc          PopUpCalc::BMinus
calc          PopUpCalc::BPercent
calc          PopUpCalc::BPlus
calc          PopUpCalc::BPlusMinus
calc          PopUpCalc::BPower
calc          PopUpCalc::BSquareRoot
calc          PopUpCalc::BTimes
calc          PopUpCalc::Bdivide
calc          PopUpCalc::Close
calc          PopUpCalc::Dispatch
calc          PopUpCalc::DoOperation
calc          PopUpCalc::EditChange
calc          PopUpCalc::Ending
calc          PopUpCalc::FloatToString
calc          PopUpCalc::Init
calc          PopUpCalc::Methods
calc          PopUpCalc::MyDiv
calc          PopUpCalc::PopUpCalc
calc          PopUpCalc::PostInit
calc          PopUpCalc::QuitButton
calc          PopUpCalc::SaveExitButton
calc          PopUpCalc::Show
calc          PopUpCalc::StringToFloat
calc          PopUpCalc::initcalc
calc          PopUpCalc::~PopUpCalc
buttons       SLEButton::Dispatch
buttons       SLEButton::Init
buttons       SLEButton::SLEButton
buttons       SLEButton::~SLEButton
calc          _PopUpCalc::Init
calc          _PopUpCalc::_PopUpCalc
calc          _PopUpCalc::~_PopUpCalc
buttons       rightSle::AddPickerButton
numkeys       rightSle::ProcessNum
calc          typeinfo for CALCSINGLELINEEDIT
calc          typeinfo for POPUPCALCICO
calc          typeinfo for PopUpCalc
buttons       typeinfo for SLEButton
calc          typeinfo for _PopUpCalc
buttons       typeinfo for wmBitmapButton
calc          vtable for CALCSINGLELINEEDIT
calc          vtable for POPUPCALCICO
calc          vtable for PopUpCalc
buttons       vtable for SLEButton
calc          vtable for _PopUpCalc
buttons       vtable for wmBitmapButton
buttons       wmBitmapButton::Destroy
buttons       wmBitmapButton::Detached
buttons       wmBitmapButton::Dispatch
buttons       wmBitmapButton::Expose
buttons       wmBitmapButton::Init
buttons       wmBitmapButton::Paint
buttons       wmBitmapButton::ReleaseBitmaps
buttons       wmBitmapButton::destroy
buttons       wmBitmapButton::expose
buttons       wmBitmapButton::init
buttons       wmBitmapButton::wmBitmapButton
buttons       wmBitmapButton::~wmBitmapButton
pictures      TransparentBitmap::TransparentBitmap
pictures      vtable for TransparentBitmap
pictures      FLISTSIZE::FLISTSIZE
pictures      vtable for FLISTSIZE
pictures      FLIST::FLIST
pictures      vtable for FLIST
pictures      FVELTROM::FVELTROM
pictures      vtable for FVELTROM
pictures      FSOVRATH::FSOVRATH
pictures      vtable for FSOVRATH
pictures      FADDITEM::FADDITEM
pictures      vtable for FADDITEM
pictures      FEXIT::FEXIT
pictures      vtable for FEXIT
pictures      FBOTTOM::FBOTTOM
pictures      vtable for FBOTTOM
pictures      FUP::FUP
pictures      vtable for FUP
pictures      FTOP::FTOP
pictures      vtable for FTOP
pictures      FPACK::FPACK
pictures      vtable for FPACK
pictures      FCASEITEM::FCASEITEM
pictures      vtable for FCASEITEM
pictures      FDOWN::FDOWN
pictures      vtable for FDOWN
pictures      FDELETE::FDELETE
pictures      vtable for FDELETE
pictures      FINSERT::FINSERT
pictures      vtable for FINSERT
pictures      FREFRESH::FREFRESH
pictures      vtable for FREFRESH
pictures      FFONT::FFONT
pictures      vtable for FFONT
pictures      FDELETEONOF::FDELETEONOF
pictures      vtable for FDELETEONOF
pictures      FFIND::FFIND
pictures      vtable for FFIND
pictures      FMIN::FMIN
pictures      vtable for FMIN
pictures      FMAX::FMAX
pictures      vtable for FMAX
pictures      FNASTR::FNASTR
pictures      vtable for FNASTR
pictures      FTPRN::FTPRN
pictures      vtable for FTPRN
pictures      FGPRN::FGPRN
pictures      vtable for FGPRN
pictures      FPRN::FPRN
pictures      vtable for FPRN
pictures      FEDIT::FEDIT
pictures      vtable for FEDIT
pictures      FFOPEN::FFOPEN
pictures      vtable for FFOPEN
pictures      Frazm::Frazm
pictures      vtable for Frazm
pictures      FDELETEITEM::FDELETEITEM
pictures      vtable for FDELETEITEM
pickers       CalcSLEContextMenu::CalcSLEContextMenu
pickers       CalcSLEContextMenu::Init
pickers       CalcSLEContextMenu::~CalcSLEContextMenu
pickers       ZarnDateSleContextMenu::Init
pickers       ZarnDateSleContextMenu::ZarnDateSleContextMenu
pickers       ZarnDateSleContextMenu::~ZarnDateSleContextMenu
pickers       qx::seams::CalcPicker
pickers       qx::seams::CalendarPicker
pickers       qx::seams::CalcPickerSeam
pickers       qx::seams::CalendarPickerSeam
pickers       qx::seams::TicksSeam
pickers       qx::seams::Ticks
pickers       typeinfo for CalcSLEContextMenu
pickers       typeinfo for ZarnDateSleContextMenu
pickers       vtable for CalcSLEContextMenu
pickers       vtable for ZarnDateSleContextMenu
calcedits     CalcSLE::CalcSLE
calcedits     CalcSLE::Dispatch
calcedits     CalcSLE::~CalcSLE
calcedits     inlineCalcSLE::AutoClear
calcedits     inlineCalcSLE::BClear
calcedits     inlineCalcSLE::CalcInput
calcedits     inlineCalcSLE::Destroy
calcedits     inlineCalcSLE::Detached
calcedits     inlineCalcSLE::Dispatch
calcedits     inlineCalcSLE::DoOperation
calcedits     inlineCalcSLE::EnterDone
calcedits     inlineCalcSLE::FloatToString
calcedits     inlineCalcSLE::FocusChange
calcedits     inlineCalcSLE::MyDiv
calcedits     inlineCalcSLE::StringToFloat
calcedits     inlineCalcSLE::initcalc
calcedits     inlineCalcSLE::inlineCalcSLE
calcedits     inlineCalcSLE::processEnter
calcedits     inlineCalcSLE::~inlineCalcSLE
calcedits     pbCalcSlE::pbCalcSlE
calcedits     pbCalcSlE::~pbCalcSlE
calcedits     pbinlineCalcSLE::pbinlineCalcSLE
calcedits     pbinlineCalcSLE::~pbinlineCalcSLE
calcedits     typeinfo for CalcSLE
calcedits     typeinfo for inlineCalcSLE
calcedits     typeinfo for pbCalcSlE
calcedits     typeinfo for pbinlineCalcSLE
calcedits     vtable for CalcSLE
calcedits     vtable for inlineCalcSLE
calcedits     vtable for pbCalcSlE
calcedits     vtable for pbinlineCalcSLE
fileedits     FileSLE::Dispatch
fileedits     FileSLE::FileSLE
fileedits     FileSLE::showFileDialog
fileedits     FileSLE::~FileSLE
fileedits     FolderSLE::Dispatch
fileedits     FolderSLE::FolderSLE
fileedits     FolderSLE::ShowFolderDialog
fileedits     FolderSLE::~FolderSLE
fileedits     SearchSLE::Dispatch
fileedits     SearchSLE::SearchSLE
fileedits     SearchSLE::~SearchSLE
fileedits     SleSearchOwner::~SleSearchOwner
fileedits     TimerSLE::Destroy
fileedits     TimerSLE::Detached
fileedits     TimerSLE::Dispatch
fileedits     TimerSLE::Interval
fileedits     TimerSLE::Reset
fileedits     TimerSLE::Start
fileedits     TimerSLE::Stop
fileedits     TimerSLE::Style
fileedits     TimerSLE::TimerSLE
fileedits     TimerSLE::sleTimer
fileedits     TimerSLE::~TimerSLE
fileedits     pbFileSLE::pbFileSLE
fileedits     pbFileSLE::~pbFileSLE
fileedits     pbFolderSLE::pbFolderSLE
fileedits     pbFolderSLE::~pbFolderSLE
fileedits     typeinfo for FileSLE
fileedits     typeinfo for FolderSLE
fileedits     typeinfo for SearchSLE
fileedits     typeinfo for SleSearchOwner
fileedits     typeinfo for TimerSLE
fileedits     typeinfo for pbFileSLE
fileedits     typeinfo for pbFolderSLE
fileedits     vtable for FileSLE
fileedits     vtable for FolderSLE
fileedits     vtable for SearchSLE
fileedits     vtable for SleSearchOwner
fileedits     vtable for TimerSLE
fileedits     vtable for pbFileSLE
fileedits     vtable for pbFolderSLE
toolbar       TBMMenu::Init
toolbar       TBMMenu::TBMMenu
toolbar       vtable for TBMMenu
toolbar       TBMToolBar::InsertItem
toolbar       TBMToolBar::SetDeleted
toolbar       vtable for TBMToolBar
toolbar       TBToolBarMenu::TBToolBarMenu
toolbar       TBToolBarMenu::InitToolbar
toolbar       TBToolBarMenu::~TBToolBarMenu
toolbar       TBBuiltInPicture
findrec       FindRec::Init
findrec       FindRec::FindFist
findrec       FindRec::FindNext
findrec       FindRec::FindExit
findrec       vtable for FindRec
findrec       SaveNastr::Init
findrec       vtable for SaveNastr
printform     SetList
printform     lPaintPageView
printform     SheetOwner::LstFist
printform     SheetOwner::LstEnd
printform     SheetOwner::LstGet
printform     SheetOwner::LstCurrent
printform     SheetOwner::LstPch
printform     FormSetup::FormSetup
printform     FormSetup::Init
printform     FormSetup::PostInit
printform     FormSetup::PushFont
printform     FormSetup::PushPrint
printform     FormSetup::PushPreview
printform     FormSetup::PushExit
printform     FormSetup::PushPCH
printform     FormSetup::QueryClose
printform     FormSetup::lPreView
printform     vtable for FormSetup
printform     FGoto::FGoto
printform     FGoto::Init
printform     FGoto::PushGoto
printform     FGoto::PushExit
printform     vtable for FGoto
printform     PreView::PreView
printform     PreView::Init
printform     PreView::MenuCommand
printform     PreView::MaxMin
printform     PreView::LstGoto
printform     PreView::LstNext
printform     PreView::LstPrevious
printform     PreView::Refresh
printform     PreView::EditFocusChange
printform     PreView::Dispatch
printform     PreView::Resize
printform     PreView::QueryClose
printform     vtable for PreView
printform     PageView::PageView
printform     PageView::Init
printform     PageView::Expose
printform     PageView::KeyUp
printform     PageView::MouseWheel
printform     PageView::MouseButtonDown
printform     vtable for PageView
printform     FGrafPrint::FGrafPrint
printform     FGrafPrint::Init
printform     FGrafPrint::PostInit
printform     FGrafPrint::PushGrafDoc
printform     FGrafPrint::PushGrafCurLst
printform     FGrafPrint::PushGrafBreak
printform     FGrafPrint::PushGrafExit
printform     FGrafPrint::QueryClose
printform     vtable for FGrafPrint
printform     FGPrinter::FGPrinter
printform     FGPrinter::Start
printform     FGPrinter::PrinterExpose
printform     vtable for FGPrinter
calendar      FirstDayofMonth
calendar      LastDayofMonth
calendar      DateDec
calendar      IsLeapYear
calendar      FirstDayOfWeek
calendar      GetMonth
calendar      PointInSide
calendar      MoveTo
calendar      ZarnCalendar::CastDate2Column
calendar      ZarnCalendar::CastRowCol2Date
calendar      ZarnCalendar::Draw3DBox
calendar      ZarnCalendar::DrawArrows
calendar      ZarnCalendar::DrawDays
calendar      ZarnCalendar::DrawOutLine
calendar      ZarnCalendar::EditMonth
calendar      ZarnCalendar::EditYear
calendar      ZarnCalendar::HighlightDay
calendar      ZarnCalendar::MoveDays
calendar      ZarnCalendar::MoveMonths
calendar      ZarnCalendar::MoveYears
calendar      ZarnCalendar::UnHighlightDay
calendar      ZarnCalendar::MoveFirstOfMonth
calendar      ZarnCalendar::MoveLastOfMonth
calendar      ZarnCalendar::handleYearSLE
calendar      ZarnCalendar::CurrentColumnNumber
calendar      ZarnCalendar::CurrentDate
calendar      ZarnCalendar::CurrentRowNumber
calendar      ZarnCalendar::FirstDayOfWeek
calendar      ZarnCalendar::FirstDayoftheweek
calendar      ZarnCalendar::Init
calendar      ZarnCalendar::Show
calendar      ZarnCalendar::Expose
calendar      ZarnCalendar::KeyDown
calendar      ZarnCalendar::MouseButtonUp
calendar      ZarnCalendar::MouseButtonDoubleClick
calendar      ZarnCalendar::Dispatch
calendar      ZarnCalendar::ZarnCalendar
calendar      ZarnCalendar::~ZarnCalendar
calendar      typeinfo for ZarnCalendar
calendar      vtable for ZarnCalendar
calendar      typeinfo for ZarnCalendarOwner
calendar      ZarnCalendarSLE::ProcessEnter
calendar      ZarnCalendarSLE::ZarnCalendarSLE
calendar      ZarnCalendarSLE::~ZarnCalendarSLE
calendar      typeinfo for ZarnCalendarSLE
calendar      vtable for ZarnCalendarSLE
calendar      _dlgZarnCalendar::Init
calendar      _dlgZarnCalendar::_dlgZarnCalendar
calendar      _dlgZarnCalendar::~_dlgZarnCalendar
calendar      dlgZarnCalendar::PostInit
calendar      dlgZarnCalendar::dlgZarnCalendar
calendar      dlgZarnCalendar::~dlgZarnCalendar
calendar      typeinfo for _dlgZarnCalendar
calendar      vtable for _dlgZarnCalendar
calendar      typeinfo for dlgZarnCalendar
calendar      vtable for dlgZarnCalendar
calendar      DateSle::Dispatch
calendar      DateSle::DateSle
calendar      DateSle::~DateSle
calendar      typeinfo for DateSle
calendar      vtable for DateSle
bachoice      Bachoice::Bachoice
bachoice      Bachoice::~Bachoice
bachoice      Bachoice::RegisterViewClass
bachoice      Bachoice::Init
bachoice      Bachoice::PodMas
bachoice      Bachoice::ReadStr
bachoice      Bachoice::MoveSay
bachoice      Bachoice::SetBlock
bachoice      Bachoice::Refresh
bachoice      Bachoice::CloseFile
bachoice      Bachoice::Nzap
bachoice      Bachoice::nRow
bachoice      Bachoice::CurPos
bachoice      Bachoice::LenBufferSay
bachoice      Bachoice::nBL
bachoice      Bachoice::kBL
bachoice      Bachoice::nMaxRow
bachoice      Bachoice::LenFile
bachoice      Bachoice::nHandl
bachoice      Bachoice::rHandl
bachoice      Bachoice::Font
bachoice      Bachoice::Expose
bachoice      Bachoice::KeyDown
bachoice      Bachoice::MouseButtonDown
bachoice      Bachoice::MouseWheel
bachoice      Bachoice::DialogCode
bachoice      typeinfo for Bachoice
bachoice      vtable for Bachoice
bachoice      BachoiceOwner::~BachoiceOwner
bachoice      typeinfo for BachoiceOwner
bachoice      vtable for BachoiceOwner
bachoice      Bachoice::Lines
bachoice      Bachoice::View
lachoice      Lachoice::Init
lachoice      Lachoice::PostInit
lachoice      Lachoice::SetFont
lachoice      Lachoice::SetPrint
lachoice      Lachoice::RazMer
lachoice      Lachoice::SetList
lachoice      Lachoice::FindRec
lachoice      Lachoice::SaveNastr
lachoice      Lachoice::CloseFile
lachoice      Lachoice::QueryClose
lachoice      Lachoice::MenuCommand
lachoice      Lachoice::Resize
lachoice      Lachoice::HorizontalScroll
lachoice      Lachoice::VerticalScroll
lachoice      Lachoice::Lachoice
lachoice      vtable for Lachoice
sheets        ReWriteS
sheets        ReWriteF
razmer        RazMer::Init
razmer        RazMer::PostInit
razmer        RazMer::PushRazmer
razmer        RazMer::Command
razmer        RazMer::RazMer
razmer        vtable for RazMer
razmer        typeinfo for RazMer
ftextprint    FTextPrint::Init
ftextprint    FTextPrint::PostInit
ftextprint    FTextPrint::PushTextPrn
ftextprint    FTextPrint::PushBreakPrn
ftextprint    FTextPrint::PushTextExit
ftextprint    FTextPrint::Dispatch
ftextprint    FTextPrint::FTextPrint
ftextprint    vtable for FTextPrint
ftextprint    typeinfo for FTextPrint
END
)
# The exported names of one DLL, demangled, without argument lists, stdcall sizes or thunks.
names() {
  "$1" -p "$2" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk 'NR > 1 && NF {print $NF}' |
    sed -E 's/@[0-9]+$//' | c++filt | sed -E 's/\[abi:cxx11\]//g' | grep -v '^non-virtual thunk' |
    python3 -c '
import sys
for line in sys.stdin:
    depth, out = 0, ""
    for ch in line.rstrip("\n"):
        depth += (ch == "<") - (ch == ">")
        if ch == "(" and depth == 0:
            break
        out += ch
    print(out)' | sort -u
}
fail=0
for build in "x86_64-w64-mingw32-objdump $QX_BIN/QUARNEX.dll" "i686-w64-mingw32-objdump $x86"; do
  set -- $build
  if [ ! -f "$2" ]; then echo "missing: $2 (build the mingw-x86 preset)"; fail=1; continue; fi
  missing=$(comm -23 <(cut -c15- <<<"$table" | sort -u) <(names "$1" "$2"))
  if [ -n "$missing" ]; then
    echo "$2 does not export:"
    awk 'NR == FNR {m[$0]; next} substr($0, 15) in m' <(echo "$missing") <(echo "$table")
    fail=1
  fi
done
exit $fail

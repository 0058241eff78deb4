#!/usr/bin/env bash
# QUARNEX.dll exports the bitmap buttons, the picker button and the pop-up calculator as C++
# classes, with every method that clients and subclasses call.
set -euo pipefail
dump=x86_64-w64-mingw32-objdump
exports=$(mktemp)
trap 'rm -f "$exports"' EXIT
"$dump" -p "$QX_BIN/QUARNEX.dll" | grep -o '_Z[A-Za-z0-9_]*' >"$exports"
fail=0
check() {
  local class=$1
  shift
  grep -q "_ZTV${class}" "$exports" || { echo "no exported vtable of $class"; fail=1; }
  for member in "$@"; do
    if ! grep -q "_ZN${class}${member}" "$exports"; then
      echo "QUARNEX.dll does not export $class member $member"
      fail=1
    fi
  done
}
check 14wmBitmapButton C1Ev D1Ev "4InitEPN3gui6WindowEi" \
  "4InitEPN3gui6WindowEiNS0_5PointENS0_9DimensionEmm" "4initEPN3gui6WindowEiNS0_5PointENS0_9DimensionEmm" \
  "8DispatchERN3gui5EventE" "6ExposeERN3gui11ExposeEventE" "6exposeERN3gui11ExposeEventE" 7DestroyEv 7destroyEv
check 9SLEButton C1Ev D1Ev "4InitEPN3gui6WindowEiNS0_5PointENS0_9DimensionERKSt10shared_ptrI8rightSleE" \
  "8DispatchERN3gui5EventE"
check 18CALCSINGLELINEEDIT C1Ev D1Ev "8DispatchERN3gui5EventE"
check 12POPUPCALCICO C1Ev D1Ev
check 10_PopUpCalc C1Ev D1Ev "4InitEPN3gui6WindowE"
check 9PopUpCalc C1Ev D1Ev "4InitEPN3gui6WindowERKN2rt5ValueE" "8PostInitEPN3gui6WindowERKN2rt5ValueE" \
  "8DispatchERN3gui5EventE" "10EditChangeERN3gui12ControlEventE" "5CloseERN3gui5EventE" 4ShowEi \
  9AutoClearEv 11DoOperationE 13FloatToString 13StringToFloatE 5MyDivEdd 8initcalcEv \
  2B0Ev 2B1Ev 2B2Ev 2B3Ev 2B4Ev 2B5Ev 2B6Ev 2B7Ev 2B8Ev 2B9Ev 6BClearEv 11BClearEntryEv \
  7BdivideEv 4BDotEv 7BEqualsEv 7BInvertEv 9BMemClearEv 9BMemMinusEv 8BMemPlusEv 10BMemRecallEv \
  9BMemTimesEv 6BMinusEv 8BPercentEv 5BPlusEv 10BPlusMinusEv 6BPowerEv 11BSquareRootEv 6BTimesEv \
  10QuitButtonEv 14SaveExitButtonEv
check 8rightSle 10ProcessNumERN3gui5EventE 8SetFieldE 13InvalidActionEv 15AddPickerButtonENS_12PickerButtonE
exit $fail

#!/usr/bin/env bash
# QUARNEX.dll exports the right-aligned edit as a C++ class: its construction, router, focus
# placement, value and the operations that clients and subclasses call.
set -euo pipefail
dump=x86_64-w64-mingw32-objdump
exports=$("$dump" -p "$QX_BIN/QUARNEX.dll")
fail=0
for member in C1Ev D1Ev "4InitEPN3gui6WindowEi" "4InitEPN3gui6WindowEiNS0_5PointENS0_9DimensionEmm" \
              "8DispatchERN3gui5EventE" "11FocusChangeERN3gui16FocusChangeEventE" 5ValueEv \
              7ZeroPad 12processEnterEv 9rslePasteEv 10ProcessNumERN3gui5EventE 8SetFieldE \
              13InvalidActionEv 8ShowCalcEv 12ShowCalendarEv 10CalKeyDownERN3gui8KeyEventE \
              9SetOriginERN3gui6WindowE 9ObeyFocusERKN2rt5ValueE 15ProcessEnterKeyERKN2rt5ValueE \
              13DoubleAsTodayERKN2rt5ValueE 11IsEnterExitERKN2rt5ValueE 11SetReadOnlyEb 6EnableEv \
              7DisableEv 4ShowEi 6showpbEv 4HideEv 7DestroyEv 14OwnerAlignmentEi; do
  if ! grep -q "_ZN8rightSle$member" <<<"$exports"; then
    echo "QUARNEX.dll does not export rightSle member $member"
    fail=1
  fi
done
grep -q "_ZTV8rightSle" <<<"$exports" || { echo "no exported vtable of rightSle"; fail=1; }
exit $fail

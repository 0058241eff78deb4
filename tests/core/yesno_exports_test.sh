#!/usr/bin/env bash
# QUARNEX.dll exports the question and wait dialogs under their own names.
set -euo pipefail
exports=$(x86_64-w64-mingw32-objdump -p "$QX_BIN/QUARNEX.dll")
fail=0
for name in SetBlinkOn SetBlinkOFF BlinkYield; do
  grep -qE "\] $name\$" <<<"$exports" || { echo "$name is not exported"; fail=1; }
done
for cls in 5YesNo 17BlinkingFixedText 17BlinkDialogWindow; do
  grep -q "_ZTV$cls" <<<"$exports" || { echo "class ${cls#*[0-9]} is not exported"; fail=1; }
done
for member in 5YesNo4InitEPN3gui6WindowERKN2rt5ValueE 5YesNo7PushYesEv 5YesNo6PushNoEv \
              5YesNo8DispatchERN3gui5EventE 5YesNo9CurButtonERKN2rt5ValueE 5YesNo7MsgText \
              17BlinkingFixedText8BlinkingEbl 17BlinkingFixedText8DispatchERN3gui5EventE \
              17BlinkDialogWindow4InitEPN3gui6WindowE; do
  grep -q "_ZN$member" <<<"$exports" || { echo "member $member is not exported"; fail=1; }
done
exit $fail

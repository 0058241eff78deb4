#!/usr/bin/env bash
# The tree's Wine runs in the Russian locale: ANSI 1251 and OEM 866 code pages, and a Cyrillic
# file name made by a Windows program is the same name on the Linux side. Without the locale the
# environment refuses to start, in one line that says how to make it, and starts nothing.
set -uo pipefail
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
fail=0

# --- with the locale: the tree's own environment --------------------------------------------
# reg.exe prints the code pages that Wine took from the locale.
nls=$($QX_WINERUN reg.exe query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' 2>&1)
for cp in "ACP.*1251" "OEMCP.*866"; do
  grep -Eq "$cp" <<<"$nls" || { echo "code page: no '$cp' in:"; echo "$nls"; fail=1; }
done

name="locale-test.$$-Проверка"
dir=$QX_BUILD/qdrive
trap 'rm -rf "$dir/$name"' EXIT
$QX_WINERUN cmd.exe /c mkdir "Q:\\$name" >/dev/null 2>&1
if [ -d "$dir/$name" ]; then
  echo "a Cyrillic folder made under Wine has its name on the Linux side"
else
  echo "a Cyrillic folder made under Wine is not '$name' on the Linux side:"
  ls "$dir" | grep '^locale-test' | sed 's/^/  /'
  fail=1
fi

# --- without it: a stub answers that the locale is not there ---------------------------------
T=$(mktemp -d)
trap 'rm -rf "$dir/$name" "$T"' EXIT
mkdir -p "$T/stub"
printf '#!/bin/sh\necho ANSI_X3.4-1968\n' >"$T/stub/locale"
chmod +x "$T/stub/locale"
err=$(PATH="$T/stub:$PATH" bash -c '. "$1/wine-env.sh" "$2" && qx_wine_ready' _ "$tools" "$T/tree" 2>&1)
status=$?
if [ $status = 0 ]; then
  echo "without the locale the environment started"; fail=1
elif [ "$(printf '%s\n' "$err" | wc -l)" != 1 ] || ! grep -q 'ru_RU.UTF-8.*locale-gen' <<<"$err"; then
  echo "without the locale, not one line that says how to make it:"; echo "$err"; fail=1
elif [ -e "$T/tree/.xvfb.pid" ] || [ -e "$T/tree/wine" ]; then
  echo "without the locale something was started or made:"; ls -A "$T/tree"; fail=1
else
  echo "without the locale: refused with: $err"
fi
exit $fail

#!/usr/bin/env bash
# QUARNEX.dll exports every picture class under its own name: its constructor and its vtable.
set -euo pipefail
dump=x86_64-w64-mingw32-objdump
exports=$("$dump" -p "${1:-$QX_BIN/QUARNEX.dll}")
fail=0
for class in TransparentBitmap FLISTSIZE FLIST FVELTROM FSOVRATH FADDITEM FEXIT FBOTTOM FUP FTOP \
             FPACK FCASEITEM FDOWN FDELETE FINSERT FREFRESH FFONT FDELETEONOF FFIND FMIN FMAX \
             FNASTR FTPRN FGPRN FPRN FEDIT FFOPEN Frazm FDELETEITEM; do
  mangled="${#class}$class"
  if ! grep -Eq "_ZN${mangled}C[12]E" <<<"$exports"; then
    echo "QUARNEX.dll does not export the constructor of $class"
    fail=1
  fi
  grep -q "_ZTV${mangled}\b" <<<"$exports" || { echo "no exported vtable of $class"; fail=1; }
done
exit $fail

#!/usr/bin/env bash
# The help file is built next to the program and holds the topics of both menu commands.
set -u
chm="$QX_BIN/MIRVALT.CHM"
fail=0
[ -f "$QX_BIN/MIRVALT.exe" ] || { echo "no MIRVALT.exe in $QX_BIN"; fail=1; }
[ -f "$chm" ] || { echo "no MIRVALT.CHM next to the program"; exit 1; }
[ "$(head -c 4 "$chm")" = "ITSF" ] || { echo "MIRVALT.CHM is not a compiled help file"; fail=1; }
# The directory of a compiled help file names its streams in plain text.
for topic in /File.htm /File_Exit.htm /MIRVALT.hhc /MIRVALT.hhk; do
  grep -aq "$topic" "$chm" || { echo "missing topic $topic"; fail=1; }
done
exit $fail

#!/usr/bin/env bash
# Trees that only the Linux side can make: symbolic links (Wine lists a link to a folder as a
# reparse point and a link to a file as a plain file), a loop, a folder whose only other
# attribute is read-only, and two names that differ only in case. A run must not enter a
# link, never write through one, and synchronize the read-only folder like any other.
set -euo pipefail
name=synclinks.$$
root=$QX_BUILD/qdrive/$name
src=$root/src dst=$root/dst out=$root/outside
cleanup() { chmod -R u+w "$root" 2>/dev/null || true; rm -rf "$root"; }
trap cleanup EXIT
mkdir -p "$src" "$dst" "$out/inner"
echo secret >"$out/secret.txt"
echo plain >"$src/plain.txt"
ln -s ../outside "$src/dirlink"      # a folder link out of the root
ln -s .. "$src/loop"                 # a link to the root's parent
ln -s plain.txt "$src/filelink"      # a link to a file
ln -s nowhere "$src/dangling"
mkdir -p "$dst/dirlink"              # the target has a real folder of the link's name
echo planted >"$dst/dirlink/planted.txt"
ln -s ../outside "$dst/tlink"        # and a link where the source has a real folder
mkdir -p "$src/tlink" && echo x >"$src/tlink/x.txt"
mkdir -p "$src/ro" && echo ro >"$src/ro/inro.txt" && chmod 555 "$src/ro"
echo one >"$src/Dup.txt" && echo two >"$src/DUP.TXT"
touch -d '2024-01-01 10:00' "$src"/*.txt "$src/ro/inro.txt" "$src/tlink/x.txt" \
  "$dst/dirlink/planted.txt"

fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
sync_pair() { $QX_WINERUN "$QX_BIN/sync_engine.exe" --qx-child=sync "$1" "$2" | tr -d '\r'; }
run() { sync_pair "Q:\\$name\\src" "Q:\\$name\\dst"; }

first=$(run)
echo "first run: $first"
check '[ "$(ls -A "$out" | sort | tr "\n" " ")" = "inner secret.txt " ]' "nothing is written outside the roots"
check '[ -L "$src/dirlink" ] && [ -L "$src/loop" ] && [ -L "$dst/tlink" ]' "links stay links"
check '[ ! -e "$dst/dirlink/secret.txt" ] && [ ! -e "$dst/dirlink/inner" ]' "a folder link is not entered"
check '[ "$(cat "$dst/dirlink/planted.txt")" = planted ] && [ ! -e "$src/dirlink/planted.txt" ]' "nothing is written through a link"
check '[ ! -e "$dst/loop" ] && [ ! -e "$dst/dangling" ]' "a loop and a dangling link give nothing"
check '[ -f "$dst/filelink" ] && [ "$(cat "$dst/filelink")" = plain ]' "a link to a file is copied as the file"
check '[ "$(cat "$dst/ro/inro.txt")" = ro ]' "a read-only folder is synchronized like any other"
check '[ "$(cat "$dst/plain.txt")" = plain ] && [ "$(cat "$src/plain.txt")" = plain ]' "plain files"
check '[ "$(ls "$dst" | grep -ci "^dup.txt$")" = 1 ]' "two names that differ only in case give one copy"
check '[ "$(cat "$src/Dup.txt")" = one ] && [ "$(cat "$src/DUP.TXT")" = two ]' "both case variants stay in the source"
check '[ -z "$(find "$root" -name "~mv*")" ]' "no temporary file is left"
check 'echo "$first" | grep -q "failed=0"' "no copy failed"

second=$(run)
echo "second run: $second"
check 'echo "$second" | grep -q "copied=0 replaced=0 failed=0"' "a second run copies nothing"

# A root named through a link is the folder the link points at: a link to a folder inside the
# other root names a root inside it, synchronized once and never into itself.
nest=$root/nest
mkdir -p "$nest/outer/in"
echo o >"$nest/outer/o.txt" && echo i >"$nest/outer/in/i.txt"
ln -s nest/outer/in "$root/inlink"
ln -s nest/outer "$root/outlink"
touch -d '2024-01-01 10:00' "$nest/outer/o.txt" "$nest/outer/in/i.txt"
for pair in "Q:\\$name\\nest\\outer|Q:\\$name\\inlink" "Q:\\$name\\inlink|Q:\\$name\\outlink"; do
  for n in 1 2; do out=$(sync_pair "${pair%%|*}" "${pair#*|}"); done
  echo "second run of $pair: $out"
  check 'echo "$out" | grep -q "copied=0 replaced=0 failed=0"' "$pair: a second run copies nothing"
  check '[ ! -e "$nest/outer/in/in" ]' "$pair: the inner root is not copied into itself"
done
check '[ "$(cd "$nest/outer" && find . | sort | tr "\n" " ")" = ". ./i.txt ./in ./in/i.txt ./in/o.txt ./o.txt " ]' \
  "each root holds the other's files once"
exit $fail

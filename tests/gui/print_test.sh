#!/usr/bin/env bash
# The suite's PostScript printer prints two pages of Cyrillic text; ghostscript's ps2pdf and
# poppler's pdfinfo and pdftotext read them back: two pages, each with its own text, in order.
set -eu
out="$QX_BUILD/qdrive/printer/qxps.ps"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -f "$out"

$QX_WINERUN "$QX_BIN/gui_print.exe" --qx-child=print_pages
[ -s "$out" ] || { echo "the printer wrote nothing to $out"; exit 1; }

ps2pdf "$out" "$work/out.pdf"
pages=$(pdfinfo "$work/out.pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 2 ] || { echo "pages: $pages"; exit 1; }
for p in 1 2; do pdftotext -f $p -l $p -layout "$work/out.pdf" "$work/p$p.txt"; done

check() {  # page, texts that must appear on it in this order
  local page=$1 text
  text=$(tr -s ' \n' ' ' <"$work/p$page.txt")
  shift
  local rest=$text
  for want in "$@"; do
    case "$rest" in
      *"$want"*) rest=${rest#*"$want"} ;;
      *) echo "page $page lacks \"$want\" (in order): $text"; exit 1 ;;
    esac
  done
}
check 1 "Первая страница" "ИТОГО: 125 руб."
check 2 "Вторая страница" "Конец отчёта"
if grep -q "Вторая" "$work/p1.txt" || grep -q "Первая" "$work/p2.txt"; then
  echo "the pages' texts are mixed"; exit 1
fi
echo "two pages read back"

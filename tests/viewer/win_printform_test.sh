#!/usr/bin/env bash
# Graphic printing on the suite's PostScript printer, read back with ghostscript's ps2pdf and
# poppler's pdfinfo and pdftotext: a range of sheets of a Cyrillic report gives one page per
# sheet with the sheets' lines in order; landscape turns the page; a break while pages are sent
# ends the document after the page being sent.
set -eu
out="$QX_BUILD/qdrive/printer/qxps.ps"
exe="$QX_BIN/viewer_win_printform.exe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # child mode -> $work/<mode>.pdf
  rm -f "$out"
  $QX_WINERUN "$exe" --qx-child="$1" || { echo "$1 failed"; exit 1; }
  [ -s "$out" ] || { echo "$1: the printer wrote nothing"; exit 1; }
  cp "$out" "$work/$1.ps"
  ps2pdf "$work/$1.ps" "$work/$1.pdf"
}
pages() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }

run ps_range
[ "$(pages "$work/ps_range.pdf")" = 3 ] || { echo "range: $(pages "$work/ps_range.pdf") pages"; exit 1; }
for p in 1 2 3; do
  sheet=$((p + 1))
  text=$(pdftotext -f $p -l $p -layout "$work/ps_range.pdf" - | tr -s ' \n' ' ')
  rest=$text
  for r in 1 2 3 10 20; do
    want="Лист $sheet строка $r "
    case "$rest" in
      *"$want"*) rest=${rest#*"$want"} ;;
      *) echo "page $p lacks \"$want\" (in order): $text"; exit 1 ;;
    esac
  done
  case "$text" in *"Лист $((sheet + 1)) "*|*"Лист $((sheet - 1)) "*)
    echo "page $p holds another sheet: $text"; exit 1 ;; esac
done

run ps_landscape
# Wine's PostScript driver turns the page within the paper: the document says so, and ps2pdf
# turns the PDF page to match.
rot() { pdfinfo "$1" | awk '/^Page rot:/ {print $3}'; }
grep -q '^%%Orientation: Portrait' "$work/ps_range.ps" || { echo "range: not portrait"; exit 1; }
grep -q '^%%Orientation: Landscape' "$work/ps_landscape.ps" || { echo "not landscape"; exit 1; }
[ "$(rot "$work/ps_range.pdf")" = 0 ] || { echo "portrait turned: $(rot "$work/ps_range.pdf")"; exit 1; }
case "$(rot "$work/ps_landscape.pdf")" in 90|270) ;; *)
  echo "landscape page turned by $(rot "$work/ps_landscape.pdf")"; exit 1 ;; esac
pdftotext -layout "$work/ps_landscape.pdf" - | grep -q "Лист 1 строка 20" ||
  { echo "landscape text missing"; exit 1; }

run ps_break
n=$(grep -c '^%%Page:' "$work/ps_break.ps")
[ "$n" = 1 ] || { echo "break: $n pages in the PostScript"; exit 1; }
grep -q '^%%EOF' "$work/ps_break.ps" || { echo "break: the document was not ended"; exit 1; }
[ "$(pages "$work/ps_break.pdf")" = 1 ] || { echo "break: pdf pages"; exit 1; }
echo "ranges, orientation and break read back"

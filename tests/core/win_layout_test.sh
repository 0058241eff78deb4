#!/usr/bin/env bash
# The settings file of the window layouts is an INI file that Python's configparser reads and
# writes alike (code page 1251).
set -eu
name="layout_sh.$$"
dir="$QX_BUILD/qdrive/$name"
mkdir -p "$dir"
trap 'rm -rf "$dir"' EXIT
exe="$QX_BIN/core_win_layout.exe"

: >"$dir/Orvik.ini"
$QX_WINERUN "$exe" --qx-child=layout_write "Q:\\$name"

/usr/bin/python3 - "$dir" <<'PY'
import configparser, sys
d = sys.argv[1]
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
with open(d + "/Orvik.ini", encoding="cp1251") as f:
    c.read_file(f)
s = c["ОКНО ПРОДАЖ"]
assert (s["Width"], s["Height"], s["X"], s["Y"]) == ("400", "300", "100", "200"), dict(s)
assert (s["FontSize"], s["FontBold"], s["FontItalic"], s["FontName"]) == ("9", "FALSE", "FALSE", "Arial"), dict(s)
assert (s["Номер"], s["Итого__сумма"]) == ("60", "90"), dict(s)
assert (s["FormFontSize"], s["FormFontName"]) == ("10", "Tahoma"), dict(s)
b = c["BrowseDefaultFont"]
assert (b["FontSize"], b["FontName"]) == ("12", "Courier New"), dict(b)

w = configparser.ConfigParser(interpolation=None)
w.optionxform = str
w["СКЛАД"] = {"Width": "420", "Height": "330", "X": "15", "Y": "25", "FontSize": "10",
              "FontBold": "FALSE", "FontItalic": "FALSE", "FontName": "Arial", "Код": "77"}
w["BrowseDefaultFont"] = {"FontSize": "11", "FontBold": "TRUE", "FontItalic": "FALSE",
                          "FontName": "Arial"}
with open(d + "/Orvik.ini", "w", encoding="cp1251", newline="\r\n") as f:
    w.write(f)
PY

$QX_WINERUN "$exe" --qx-child=layout_read "Q:\\$name"
echo "configparser cross-check passed"

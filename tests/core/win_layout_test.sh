#!/usr/bin/env bash
# Settings files written by the window-layout functions are read by Python's configparser,
# and a file that Python writes is restored from; the file is in code page 1251.
set -eu
name="layout_sh.$$"
dir="$QX_BUILD/qdrive/$name"
mkdir -p "$dir"
trap 'rm -rf "$dir"' EXIT
exe="$QX_BIN/core_win_layout.exe"

# The functions only write into a file that exists.
: >"$dir/Orvik.ini"
$QX_WINERUN "$exe" --qx-child=layout_write "Q:\\$name"

/usr/bin/python3 - "$dir" <<'PY'
import configparser, sys
d = sys.argv[1]
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
with open(d + "/Orvik.ini", encoding="cp1251") as f:
    c.read_file(f)
assert c.sections() == ["СВОДКА ЗА МЕСЯЦ", "ОКНО", "BrowseDefaultFont"], c.sections()
form = list(c["СВОДКА ЗА МЕСЯЦ"].items())
assert form == [("Width", "420"), ("Height", "310"), ("X", "37"), ("Y", "55"),
                ("FormFontSize", "11"), ("FormFontBold", "TRUE"), ("FormFontItalic", "FALSE"),
                ("FormFontName", "Arial")], form
env = list(c["ОКНО"].items())
assert env == [("Width", "420"), ("Height", "310"), ("X", "37"), ("Y", "55"),
               ("FontSize", "9"), ("FontBold", "FALSE"), ("FontItalic", "FALSE"),
               ("FontName", "Tahoma"), ("Код", "60"), ("Итого__сумма", "90"),
               ("Name", "120")], env
font = dict(c["BrowseDefaultFont"])
assert font == {"FontSize": "12", "FontBold": "FALSE", "FontItalic": "TRUE",
                "FontName": "Courier New"}, font

w = configparser.ConfigParser(interpolation=None)
w.optionxform = str
w["ОКНО"] = {"Width": "500", "Height": "350", "X": "60", "Y": "70", "FontSize": "10",
             "FontBold": "TRUE", "FontItalic": "FALSE", "FontName": "Tahoma",
             "Код": "75", "Итого__сумма": "85"}
w["BrowseDefaultFont"] = font
with open(d + "/Orvik.ini", "w", encoding="cp1251", newline="\r\n") as f:
    w.write(f)
PY

$QX_WINERUN "$exe" --qx-child=layout_read "Q:\\$name"
echo "configparser cross-check passed"

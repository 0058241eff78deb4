#!/usr/bin/env bash
# PRINT.INI as the viewer writes it is read by Python's configparser (section names in the OEM
# code page, values in 1251), and a file that Python writes is read by the viewer's settings.
set -eu
name="print_settings_sh.$$"
dir="$QX_BUILD/qdrive/$name"
mkdir -p "$dir"
trap 'rm -rf "$dir"' EXIT
exe="$QX_BIN/viewer_print_settings.exe"

$QX_WINERUN "$exe" --qx-child=print_ini_write "Q:\\$name\\PRINT.INI"

/usr/bin/python3 - "$dir" <<'PY'
import configparser, sys
d = sys.argv[1]
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
# Section names are OEM, values 1251: read the bytes as they are and decode each part.
with open(d + "/PRINT.INI", encoding="latin-1") as f:
    c.read_file(f)
sections = [s.encode("latin-1").decode("cp866") for s in c.sections()]
assert sections == ["отчет.txt"], sections
sec = c[c.sections()[0]]
got = {k: v.encode("latin-1").decode("cp1251") for k, v in sec.items()}
keys = ["Orientation", "FontName", "FontPoint", "FontCond", "FontPitch", "TopTitl", "BotTitl",
        "RowList", "ColList", "WidthList", "MergeLeft", "MergeRight", "MergeTop", "MergeBottom",
        "RowDoc", "UprTextPrn", "WitBand", "ListWidth", "AmoBand", "Port", "MainMinimize",
        "MainWidth", "MainHeight", "PreviewMinimize"]
assert list(got) == keys, list(got)
assert got["Orientation"] == "1" and got["FontName"] == "Courier New", got
assert got["MergeLeft"] == "10.0" and got["MergeRight"] == "7.5", got
assert got["UprTextPrn"] == "Сжатый" and got["Port"] == "LPT1:", got
assert got["MainMinimize"] == "TRUE" and got["MainWidth"] == "800", got
assert got["PreviewMinimize"] == "FALSE", got

w = configparser.ConfigParser(interpolation=None)
w.optionxform = str
w["итоги.txt".encode("cp866").decode("latin-1")] = {
    "Orientation": "2", "MergeLeft": "12.5", "RowDoc": "55", "Port": "LPT3:",
    "UprTextPrn": "Обычный".encode("cp1251").decode("latin-1"), "FontName": "",
}
with open(d + "/PRINT.INI", "w", encoding="latin-1", newline="\r\n") as f:
    w.write(f, space_around_delimiters=False)
PY

$QX_WINERUN "$exe" --qx-child=print_ini_read "Q:\\$name\\PRINT.INI"
echo "configparser cross-check passed"

#!/usr/bin/env bash
# INI files written by IniFile are read by Python's configparser, and files that Python
# writes are read by IniFile; values are in code page 1251.
set -eu
name="inifile_sh.$$"
dir="$QX_BUILD/qdrive/$name"
mkdir -p "$dir"
trap 'rm -rf "$dir"' EXIT
exe="$QX_BIN/core_inifile.exe"

$QX_WINERUN "$exe" --qx-child=ini_write "Q:\\$name\\written.ini"

/usr/bin/python3 - "$dir" <<'PY'
import configparser, sys
d = sys.argv[1]
expected = {
    "plain": "abc",
    "cyrillic": "Итого за месяц: ёжик ЁЖИК",
    "equals": "x=y",
    "number": "-42",
}
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
with open(d + "/written.ini", encoding="cp1251") as f:
    c.read_file(f)
got = dict(c["Сводка"])
assert got == expected, got
assert c["Числа"]["minus"] == "-3", dict(c["Числа"])
assert c["Числа"]["flag"] == "TRUE", dict(c["Числа"])

w = configparser.ConfigParser(interpolation=None)
w.optionxform = str
w["Сводка"] = expected
w["Числа"] = {"minus": "-3", "flag": "yes"}
with open(d + "/read.ini", "w", encoding="cp1251", newline="\r\n") as f:
    w.write(f)
PY

$QX_WINERUN "$exe" --qx-child=ini_read "Q:\\$name\\read.ini"
echo "configparser cross-check passed"

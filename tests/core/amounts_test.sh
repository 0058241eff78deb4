#!/usr/bin/env bash
# Cross-checks the Russian number words of amounts against Debian's python3-num2words: the
# words of every whole amount and the grammatical form of the currency after it.
set -euo pipefail
PY=/usr/bin/python3
"$PY" -c 'import num2words' || { echo "python3-num2words is missing (tools/deps installs it)"; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# shellcheck disable=SC2086
$QX_WINERUN "$QX_BIN/core_convert.exe" --qx-child=words >"$out"
"$PY" - "$out" <<'PYEOF'
import sys
from num2words import num2words
from num2words.lang_RU import Num2Word_RU

forms = (" белорусский рубль", " белорусских рубля", " белорусских рублей")
ru = Num2Word_RU()
count, bad = 0, []
with open(sys.argv[1], encoding="cp1251") as f:
    for line in f:
        line = line.rstrip("\r\n")
        if not line:
            continue
        n, text = line.split("|", 1)
        n = int(n)
        words = num2words(n, lang="ru")
        want = words[0].upper() + words[1:] + " " + ru.pluralize(n, forms)
        count += 1
        if text != want:
            bad.append(f"{n}: got {text!r}, want {want!r}")
for b in bad[:20]:
    print(b)
print(f"{count} amounts, {len(bad)} differ")
sys.exit(1 if bad or count < 2000 else 0)
PYEOF

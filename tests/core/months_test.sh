#!/usr/bin/env bash
# Cross-checks month arithmetic (AddMonth) against Debian's python3-dateutil, whose
# relativedelta(months=n) clamps to the month's end the same way.
set -euo pipefail
PY=/usr/bin/python3
"$PY" -c 'import dateutil' || { echo "python3-dateutil is missing (tools/deps installs it)"; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# shellcheck disable=SC2086
$QX_WINERUN "$QX_BIN/core_dates.exe" --qx-child=months >"$out"
"$PY" - "$out" <<'PYEOF'
import sys
from datetime import date
from dateutil.relativedelta import relativedelta

count, bad = 0, []
with open(sys.argv[1], encoding="ascii") as f:
    for line in f:
        line = line.rstrip("\r\n")
        if not line:
            continue
        start, n, got = line.split(" ", 2)
        d = date(int(start[:4]), int(start[4:6]), int(start[6:]))
        try:
            r = d + relativedelta(months=int(n))
            want = f"{r.year:04d}{r.month:02d}{r.day:02d}"
        except (ValueError, OverflowError):
            want = ""
        count += 1
        if got.strip() != want:
            bad.append(f"{start} {n}: got {got!r}, want {want!r}")
for b in bad[:20]:
    print(b)
print(f"{count} cases, {len(bad)} differ")
sys.exit(1 if bad or count < 50000 else 0)
PYEOF

#!/usr/bin/env bash
# Cross-checks with Debian's own DBF tools: tables and NTX indexes that this layer writes are
# read by python3-dbfread and Perl's index_dump; a table that python3-dbf writes is read by
# this layer. The Windows side runs child modes of a dbf test executable under Wine on the
# fixture drive Q:.
set -euo pipefail
PY=/usr/bin/python3
for m in dbf dbfread; do
  "$PY" -c "import $m" 2>/dev/null || { echo "python3 module $m missing (tools/deps installs it)"; exit 1; }
done
# Debian 12's index_dump does not start with its "#!" line, so it is run through perl; and
# without a tag argument it takes an NTX file for a file of tags and lists none.
index_dump() { perl /usr/bin/index_dump "$@" ntx 2>/dev/null; }
[ -f /usr/bin/index_dump ] || { echo "index_dump missing (libdbd-xbase-perl)"; exit 1; }

name=xcheck.$$
dir="$QX_BUILD/qdrive/$name"
win="Q:\\$name"
rm -rf "$dir"
mkdir -p "$dir"
trap 'rm -rf "$dir"' EXIT
helper() { $QX_WINERUN "$QX_BIN/dbf_table.exe" "$@"; }

# ---- this layer writes, Debian reads ----
helper --qx-child=xwrite "$win"
index_dump --type=char "$dir/ours_name.ntx" >"$dir/name.txt"
index_dump --type=num "$dir/ours_qty.ntx" >"$dir/qty.txt"
index_dump --type=char "$dir/ours_day.ntx" >"$dir/day.txt"
DIR="$dir" "$PY" - <<'EOF'
import datetime, os, sys
import dbfread
d = os.environ["DIR"]
names = ["Ёлка", "ель", "Берёза", "дуб", "Ясень", "клён", "Осина"]
def want(i):
    day = None if i % 10 == 0 else datetime.date(2000, 1, 1) + datetime.timedelta(days=i * 11)
    return dict(NAME=names[i % 7] + str(i * 7919 % 1000), QTY=((i * 37) % 1000 - 500) / 4,
                CNT=i * 13 % 997, DAY=day, OK=(i % 3 == 0))
rows = list(dbfread.DBF(os.path.join(d, "ours.dbf"), encoding="cp1251", char_decode_errors="strict"))
bad = 0
if len(rows) != 700:
    print("records:", len(rows)); bad += 1
for i, r in enumerate(rows, 1):
    if dict(r) != want(i):
        print("record", i, dict(r), "wanted", want(i)); bad += 1
        if bad > 5: break

def dump(name):
    out = []
    for line in open(os.path.join(d, name), "rb").read().split(b"\n"):
        if line:
            key, rec = line.rsplit(b" ", 1)
            out.append((key, int(rec)))
    return out
def check(name, got, key):
    global bad
    expected = sorted((key(want(i)), i) for i in range(1, 701))
    if got != expected:
        print(name, "order differs; first difference:",
              next((g, e) for g, e in zip(got + [None] * 700, expected) if g != e)); bad += 1
pad = lambda s, n: s.encode("cp1251").ljust(n, b" ")
check("UPPER(NAME)", dump("name.txt"), lambda w: pad(w["NAME"].upper(), 12))
check("QTY", [(float(k), r) for k, r in dump("qty.txt")], lambda w: w["QTY"])
check("DTOS(DAY)+NAME", dump("day.txt"),
      lambda w: (w["DAY"].strftime("%Y%m%d").encode() if w["DAY"] else b" " * 8) + pad(w["NAME"], 12))
sys.exit(1 if bad else 0)
EOF

# ---- Debian writes, this layer reads ----
DIR="$dir" "$PY" - <<'EOF'
import datetime, os
import dbf
d = os.environ["DIR"]
t = dbf.Table(os.path.join(d, "theirs.dbf"), "NAME C(12); QTY N(9,2); CNT N(6,0); DAY D; OK L",
              dbf_type="db3", codepage="cp1251")
t.open(dbf.READ_WRITE)
for i in range(1, 301):
    t.append(("Имя %d" % (i * 31 % 257), (i * 53 % 401 - 200) / 4, i,
              None if i % 9 == 0 else datetime.date(1999, 12, 1) + datetime.timedelta(days=i),
              None if i % 11 == 0 else i % 2 == 0))
for i in range(7, 301, 7):
    with t[i - 1] as r:
        dbf.delete(r)
t.close()
EOF
helper --qx-child=xread "$win\\theirs.dbf" "$win\\theirs_x" >"$dir/read.txt"
index_dump --type=char "$dir/theirs_x.ntx" >"$dir/x.txt"
DIR="$dir" "$PY" - <<'EOF'
import datetime, os, sys
d = os.environ["DIR"]
def rec(i):
    name = ("Имя %d" % (i * 31 % 257)).encode("cp1251").ljust(12, b" ")
    day = "-" if i % 9 == 0 else str((datetime.date(1999, 12, 1) + datetime.timedelta(days=i)).toordinal() + 1721425)
    ok = "F" if i % 11 == 0 else ("T" if i % 2 == 0 else "F")
    return "%d|%s|%.2f|%d|%s|%s" % (i, name.hex(), (i * 53 % 401 - 200) / 4, i, day, ok)
want = ["deleted shown"] + [rec(i) for i in range(1, 301)] + \
       ["deleted hidden"] + [rec(i) for i in range(1, 301) if i % 7]
got = open(os.path.join(d, "read.txt"), encoding="ascii").read().replace("\r", "").split("\n")
got = [g for g in got if g]
bad = 0
if got != want:
    diff = next(((g, w) for g, w in zip(got + [""] * 700, want + [""] * 700) if g != w), None)
    print("read back differs:", diff, len(got), len(want)); bad += 1
keys = []
for line in open(os.path.join(d, "x.txt"), "rb").read().split(b"\n"):
    if line:
        k, r = line.rsplit(b" ", 1)
        keys.append((k, int(r)))
def key(i):
    name = ("Имя %d" % (i * 31 % 257)).upper().encode("cp1251").ljust(12, b" ")
    return name + ("%9.2f" % ((i * 53 % 401 - 200) / 4)).encode()
if keys != sorted((key(i), i) for i in range(1, 301)):
    print("index over their table in the wrong order"); bad += 1
sys.exit(1 if bad else 0)
EOF
echo "cross-checks passed"

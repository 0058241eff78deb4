# Sourced by the environment's tests.  leftovers <prefix>: the running processes that carry the
# prefix in their environment, as one line of ids. A caller that sourced wine-env.sh (a shell,
# ctest) passes it on to the test and to the test's own children: those are not the prefix's.
qx__parent() {  # the parent of a process, 0 when it is gone
  local s
  s=$(cat "/proc/$1/stat" 2>/dev/null) || { echo 0; return; }
  s=${s##*) }  # (the name in brackets may hold spaces)
  set -- $s
  echo "$2"
}

leftovers() {
  local ids p q mine=" " out=()
  ids=$(grep -lsxzF "WINEPREFIX=$1" /proc/[0-9]*/environ | tr -dc '0-9\n')
  for ((q = $$; q > 1; q = $(qx__parent "$q"))); do mine+="$q "; done
  for p in $ids; do
    [ -d "/proc/$p" ] || continue  # (the search's own processes have ended)
    for ((q = p; q > 1; q = $(qx__parent "$q"))); do
      [[ $mine == *" $q "* ]] && break
    done
    # Not this script's caller, nor started by this script (it ends its own children itself).
    [[ $q -gt 1 && ( $q == "$p" || $q == "$$" ) ]] && continue
    out+=("$p")
  done
  echo "${out[*]}"
}

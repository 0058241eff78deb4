# Sourced by the environment's tests.  leftovers <prefix>: the running processes that carry the
# prefix in their environment, as one line of ids. A caller that sourced wine-env.sh (a shell,
# ctest) passes it on to the test and to the test's own children: those are not the prefix's.
parent_of() {  # the parent of a process, 0 when it is gone
  local s
  read -r s <"/proc/$1/stat" 2>/dev/null || { echo 0; return; }
  s=${s##*) }  # (the name in brackets may hold spaces)
  set -- $s
  echo "$2"
}

leftovers() {
  local ids p q mine=" " out=()
  ids=$(grep -lsxzF "WINEPREFIX=$1" /proc/[0-9]*/environ | tr -dc '0-9\n')
  for ((q = $$; q > 1; q = $(parent_of "$q"))); do mine+="$q "; done
  for p in $ids; do
    [ -d "/proc/$p" ] || continue  # (the search's own processes have ended)
    for ((q = p; q > 1; q = $(parent_of "$q"))); do
      [[ $mine == *" $q "* ]] && break
    done
    # This script or its caller (q = p), or started by this script (q = $$): not the prefix's.
    [[ $q == "$p" || $q == "$$" ]] && continue
    out+=("$p")
  done
  echo "${out[*]}"
}

#!/usr/bin/env bash
# The programs do not need libcups to start: kelvoran-plot loads it at run time, only when a
# print or a look-up goes to the print server, and kelvoran-prn never speaks to one. Neither
# names it among the libraries it needs, nor does any library they need bring it in.
# Usage: tests/print_library_not_linked.sh BUILD-DIR
set -euo pipefail
build_dir=$1
status=0
command -v readelf >/dev/null || { echo "skipped: readelf is missing (binutils)"; exit 77; }

for program in kelvoran-plot kelvoran-prn; do
  binary=$build_dir/$program
  needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  # The list is read as it should be: the C library is always among it.
  grep -qx 'libc.so.6' <<<"$needed" || { echo "$program: no libc.so.6 among: $needed" >&2; status=1; }
  if grep -q '^libcups' <<<"$needed"; then
    echo "$program needs libcups to start: $(tr '\n' ' ' <<<"$needed")" >&2
    status=1
  fi
  # What the dynamic loader would load at the start, the needed libraries' own needs included.
  loaded=$(ldd "$binary")
  if grep -q 'libcups' <<<"$loaded"; then
    echo "$program loads libcups at its start:"$'\n'"$loaded" >&2
    status=1
  fi
done
exit $status

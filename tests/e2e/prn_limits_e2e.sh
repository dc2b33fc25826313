#!/usr/bin/env bash
# kelvoran-prn against endless input: zeros (no page ever ends) and `yes` (text and line feeds,
# a blank sheet every 66 lines). Each run must stop at its limit with the reason, and stay
# under 50 MB at its peak, as /usr/bin/time measures it.
source "$(dirname "$0")/e2e_lib.sh"
PRN=$BUILD_DIR/kelvoran-prn
[ -x /usr/bin/time ] || { echo "skipped: /usr/bin/time is missing (scripts/deps.sh --tests)"; exit 77; }
# A sanitizer build keeps shadow memory and freed blocks; its peak says nothing of ours.
sanitized=0
grep -q '^KELVORAN_SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null && sanitized=1

# endless NAME MESSAGE PRODUCER...: the producer's output piped into kelvoran-prn.
endless() {
  local name=$1 message=$2
  shift 2
  mkdir -p "$WORK/$name"
  (cd "$WORK/$name" && "$@" | /usr/bin/time -v -o time.txt "$PRN" -o x.png - 2>stderr.txt)
  grep -q "$message" "$WORK/$name/stderr.txt" ||
    fail "$name: expected '$message', got: $(cat "$WORK/$name/stderr.txt")"
  grep -q "Exit status: 1" "$WORK/$name/time.txt" || fail "$name: not status 1"
  local peak_kb
  peak_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$WORK/$name/time.txt")
  echo "$name: peak $peak_kb KB, $(ls "$WORK/$name" | grep -c '\.png$') pages; $(tail -1 "$WORK/$name/stderr.txt")"
  if [ "$sanitized" = 0 ] && [ "${peak_kb:-999999}" -ge 51200 ]; then
    fail "$name: peak memory $peak_kb KB"
  fi
}

endless zeros "byte 33554433: a page takes more than 32 MiB of the stream" cat /dev/zero
[ -z "$(ls "$WORK/zeros" | grep '\.png$')" ] || fail "zeros: a page was written"
endless yes "more than 500 pages" yes
[ -f "$WORK/yes/x-500.png" ] && [ ! -f "$WORK/yes/x-501.png" ] || fail "yes: not 500 pages"
finish

#!/usr/bin/env bash
# The manual pages format without a warning (groff's and man's own checks), and they name
# every option and host setting the programs' --help lists, so that neither drifts from the
# other.
# Usage: tests/man_pages.sh SOURCE-DIR BUILD-DIR
set -euo pipefail
source_dir=$1
build_dir=$2
status=0

complain() {
  echo "$*" >&2
  status=1
}

for page in "$source_dir"/man/*.1; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || complain "groff: $page:"$'\n'"$warnings"
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || complain "man: $page:"$'\n'"$warnings"
done

# The words of --help that a reader looks up: long options and environment variables. In
# roff a '-' is written '\-'.
for program in kelvoran-plot kelvoran-prn; do
  page=$source_dir/man/$program.1
  [ -f "$page" ] || { complain "no manual page $page"; continue; }
  text=$(sed 's/\\-/-/g' "$page")
  names=$("$build_dir/$program" --help | grep -oE -- '--[a-z][a-z-]*|\<(KELVORAN_[A-Z0-9_]+|NO_COLOR)\>' |
    sort -u)
  [ -n "$names" ] || complain "$program --help names no option or setting"
  for name in $names; do
    grep -qF -- "$name" <<<"$text" || complain "$page does not mention $name (from --help)"
  done
done
exit $status

#!/usr/bin/env bash
# What the program refuses before it takes the screen: arguments, bad host settings, no
# terminal, an unknown terminal type. And --help / --version.
source "$(dirname "$0")/e2e_lib.sh"

# expect_refusal STATUS MESSAGE-PART COMMAND...: one line on standard error, nothing on
# standard output.
expect_refusal() {
  local status=$1 part=$2
  shift 2
  "$@" >"$WORK/out" 2>"$WORK/err" </dev/null
  local got=$?
  [ "$got" = "$status" ] || fail "$*: status $got, expected $status"
  [ "$(wc -l <"$WORK/err")" = 1 ] || fail "$*: not one line: $(cat "$WORK/err")"
  grep -qF -- "$part" "$WORK/err" || fail "$*: \"$part\" not in: $(cat "$WORK/err")"
  [ ! -s "$WORK/out" ] || fail "$*: wrote to standard output: $(cat "$WORK/out")"
}

"$PROGRAM" --version >"$WORK/out" </dev/null || fail "--version failed"
grep -q '^kelvoran-plot ' "$WORK/out" || fail "--version: $(cat "$WORK/out")"
"$PROGRAM" --help >"$WORK/out" </dev/null || fail "--help failed"
for variable in KELVORAN_LPT1 KELVORAN_ADAPTER KELVORAN_GRAPHICS; do
  grep -q "$variable" "$WORK/out" || fail "--help does not name $variable"
done

"$PROGRAM" -h >"$WORK/out" </dev/null || fail "-h failed"
cmp -s "$WORK/out" <("$PROGRAM" --help) || fail "-h is not --help"
"$PROGRAM" --hel >"$WORK/out" </dev/null || fail "--hel (an unambiguous abbreviation) failed"
"$PROGRAM" --help >/dev/full </dev/null
[ $? = 1 ] || fail "--help into a full disk: not status 1"
"$PROGRAM" --version >/dev/full </dev/null
[ $? = 1 ] || fail "--version into a full disk: not status 1"

# A fault in the command line: its line, then where to look, as GNU programs do.
expect_usage_fault() {
  local part=$1
  shift
  "$@" >"$WORK/out" 2>"$WORK/err" </dev/null
  local got=$?
  [ "$got" = 2 ] || fail "$*: status $got, expected 2"
  [ "$(wc -l <"$WORK/err")" = 2 ] || fail "$*: not two lines: $(cat "$WORK/err")"
  grep -qF -- "$part" <(head -1 "$WORK/err") || fail "$*: \"$part\" not in: $(cat "$WORK/err")"
  [ "$(tail -1 "$WORK/err")" = "Try 'kelvoran-plot --help' for more information." ] ||
    fail "$*: no 'Try' line: $(cat "$WORK/err")"
  [ ! -s "$WORK/out" ] || fail "$*: wrote to standard output: $(cat "$WORK/out")"
}
expect_usage_fault "kelvoran-plot: unrecognized option '--bogus'" "$PROGRAM" --bogus
expect_usage_fault "kelvoran-plot: invalid option -- 'x'" "$PROGRAM" -hx
expect_usage_fault "unrecognized option '--help=1'" "$PROGRAM" --help=1
expect_usage_fault "unrecognized option '--a\e[2J'" "$PROGRAM" $'--a\e[2J'
expect_usage_fault "extra operand 'b.dat'" "$PROGRAM" a.dat b.dat
# A FILE that typing would not give back whole is refused before anything is typed.
expect_usage_fault "the file name 'a\rb.dat' holds a character that cannot be typed" \
  "$PROGRAM" $'a\rb.dat'
expect_usage_fault "is not UTF-8, so it cannot be typed" "$PROGRAM" $'\xff.dat'
expect_usage_fault "is longer than the prompt takes (126 characters)" \
  "$PROGRAM" "$(printf 'x%.0s' {1..127})"
expect_usage_fault "holds a character that cannot be typed" "$PROGRAM" $'\u65e5.dat'

# --version the GNU way: the version, the copyright and the licence.
"$PROGRAM" --version >"$WORK/out" </dev/null || fail "--version failed"
[ "$(head -2 "$WORK/out")" = $'kelvoran-plot 1.1.0\nCopyright (C) 2026 The kelvoran-plot authors' ] ||
  fail "--version: $(cat "$WORK/out")"
grep -q '^License: MIT' "$WORK/out" || fail "--version names no licence: $(cat "$WORK/out")"
grep -q '^Report bugs to: <' <("$PROGRAM" --help) || fail "--help says nowhere to report bugs"

# Bash completion: completions FILE WORD...: what FILE's function offers for the last WORD,
# sorted, in a folder of a few files.
completions() {
  local file=$SOURCE_DIR/packaging/completion/$1
  shift
  (cd "$WORK/completion" && bash -c 'source "$0"; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    "$(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")"; printf "%s\n" "${COMPREPLY[@]}"' \
    "$file" "$@" | sort | tr '\n' ' ')
}
mkdir -p "$WORK/completion/sub" && touch "$WORK/completion/iris.dat" "$WORK/completion/plot.prn"
[ "$(completions kelvoran-prn kelvoran-prn --f)" = "--format " ] || fail "prn --f: $(completions kelvoran-prn kelvoran-prn --f)"
[ "$(completions kelvoran-prn kelvoran-prn --format "")" = "auto escp pcl " ] ||
  fail "prn --format: $(completions kelvoran-prn kelvoran-prn --format "")"
[ "$(completions kelvoran-prn kelvoran-prn --to=p)" = "pdf png " ] ||
  fail "prn --to=p: $(completions kelvoran-prn kelvoran-prn --to=p)"
[ "$(completions kelvoran-prn kelvoran-prn --paper "")" = "a4 letter " ] || fail "prn --paper"
[ "$(completions kelvoran-prn kelvoran-prn -v p)" = "plot.prn " ] || fail "prn FILE: $(completions kelvoran-prn kelvoran-prn -v p)"
[ "$(completions kelvoran-plot kelvoran-plot --v)" = "--version " ] || fail "plot --v"
[ "$(completions kelvoran-plot kelvoran-plot "")" = "iris.dat plot.prn sub " ] ||
  fail "plot FILE: $(completions kelvoran-plot kelvoran-plot "")"
[ "$(completions kelvoran-plot kelvoran-plot iris.dat "")" = " " ] ||
  fail "plot after its FILE: $(completions kelvoran-plot kelvoran-plot iris.dat "")"
# Every long option kelvoran-prn's --help names is offered.
for option in $("$BUILD_DIR/kelvoran-prn" --help | grep -o -- '--[a-z]*' | sort -u); do
  [[ " $(completions kelvoran-prn kelvoran-prn --) " == *" $option "* ]] ||
    fail "completion does not offer $option"
done

expect_refusal 2 "KELVORAN_ADAPTER=svga" env KELVORAN_ADAPTER=svga "$PROGRAM"
expect_refusal 2 "KELVORAN_LPT1=tcp:host" env KELVORAN_LPT1=tcp:host "$PROGRAM"
expect_refusal 2 "KELVORAN_GRAPHICS=png" env KELVORAN_GRAPHICS=png "$PROGRAM"
expect_refusal 2 'KELVORAN_ADAPTER=a\e[2J\x01 is not understood' \
  env KELVORAN_ADAPTER=$'a\e[2J\x01' "$PROGRAM"
expect_refusal 2 'KELVORAN_LPT1=/no/such\e[2J/x' env KELVORAN_LPT1=$'/no/such\e[2J/x' "$PROGRAM"

# An unknown terminal type in a real terminal: the line, status 2, the screen never taken.
start_program unknown_term "export TERM=no-such-terminal"
expect_text_at 1 1 "kelvoran-plot: unknown terminal type \"no-such-terminal\" (its terminfo" 5
wait_until 5 program_ended || fail "the program did not end"
[ "$(cat "$RUN/status")" = 2 ] || fail "unknown TERM: status $(cat "$RUN/status")"
flag_is alternate_on 0 || fail "unknown TERM: the alternate screen is on"

# A terminal of xterm's family without an entry here (kitty over SSH) is drawn as
# xterm-256color, and told so after the run.
start_program xterm_variant "export TERM=xterm-no-such-variant"
wait_for_prompt
keys C-c
expect_restored_end 255
expect_output "kelvoran-plot: TERM=xterm-no-such-variant has no terminfo entry here; the screen was drawn as xterm-256color"

# A terminal type without cursor addressing is refused the same way.
start_program dumb_term "export TERM=dumb"
expect_text_at 1 1 "kelvoran-plot: terminal type \"dumb\" cannot move the cursor" 5
expect_restored_end 2

# A bad setting in a real terminal is refused the same way, before the screen is taken.
start_program bad_setting "export KELVORAN_ADAPTER=vga:7"
expect_text_at 1 1 "kelvoran-plot: KELVORAN_ADAPTER=vga:7 is not understood" 5
wait_until 5 program_ended || fail "the program did not end"
[ "$(cat "$RUN/status")" = 2 ] || fail "bad setting: status $(cat "$RUN/status")"

# A locale that is not UTF-8 still runs the program (box drawing would fall back to ASCII).
start_program c_locale "export LANG=C LC_ALL=C"
wait_for_prompt
expect_text_at 21 1 "------------------------------------Messages"
keys C-c
expect_restored_end 255

finish

#!/usr/bin/env bash
# kelvoran-plot FILE: the name answers the first prompt as if typed, piped and in a terminal.
# What a piped batch learns of each run: a refused file's reason on standard error and a
# status of its own. File names outside ASCII in any locale; the word for ssh without -t.
source "$(dirname "$0")/e2e_lib.sh"

cd "$WORK" || exit 1
cp "$SOURCE_DIR/examples/iris.dat" "$SOURCE_DIR/examples/anscombe.dat" .
rest=$'1,2,3\r4\rcm\rpetal width\rIris\r\r\r  \rg  q'

# piped NAME KEYS [ARGUMENT...]: one piped run; its screen, errors, print and status kept as
# NAME.out, NAME.err, NAME.prn and NAME.status.
piped() {
  local name=$1 keys=$2
  shift 2
  printf '%s' "$keys" | KELVORAN_LPT1="$WORK/$name.prn" "$PROGRAM" "$@" >"$name.out" 2>"$name.err"
  echo "${PIPESTATUS[1]}" >"$name.status"
}
# same A B: the two runs gave the same bytes on every channel.
same() {
  local part
  for part in out err status; do
    cmp -s "$1.$part" "$2.$part" || fail "$1 and $2 differ on $part: $(cat "$1.$part") / $(cat "$2.$part")"
  done
  [ -e "$1.prn" ] || [ ! -e "$2.prn" ] || fail "$2 printed, $1 did not"
  [ ! -e "$1.prn" ] || cmp -s "$1.prn" "$2.prn" || fail "$1 and $2 printed different bytes"
}

# The whole session, printed: the same print as the typed name gives.
piped typed $'iris.dat\r'"$rest"
piped given "$rest" iris.dat
[ "$(cat given.status)" = 0 ] || fail "iris.dat as FILE: status $(cat given.status): $(cat given.err)"
[ "$(stat -c %s given.prn)" -gt 10000 ] || fail "iris.dat as FILE printed nothing"
same typed given
# Stopped at the third prompt: the same last screen, the name in its field.
piped typed_short $'iris.dat\r1,2,3\r'
piped given_short $'1,2,3\r' iris.dat
same typed_short given_short
grep -q "Enter KELVORAN DATA file name:  iris.dat" given_short.out ||
  fail "the name is not in its field: $(cat given_short.out)"
# A missing FILE asks again, and the next name typed is taken.
piped missing $'iris.dat\r1,2,3\r' missing.dat
grep -qx "kelvoran-plot: the keys ran out at the prompt 'X variable :'" missing.err ||
  fail "missing.dat as FILE did not ask again: $(cat missing.err)"
grep -q "No. cases:  150" missing.out || fail "the name typed after missing.dat was not loaded"
# After --, a name that looks like an option is a FILE.
cp iris.dat ./--help
piped dashes $'1,2,3\r' -- --help
grep -qx "kelvoran-plot: the keys ran out at the prompt 'X variable :'" dashes.err ||
  fail "-- --help was not taken as FILE: $(cat dashes.err)"

# A piped batch: the good files end with 0 and say nothing, each refused one with 65 and its
# reason on standard error (the screen keeps it too).
printf 'DATA\n1 2\n3 4x\n' >bad_value.dat
{
  echo DATA
  for i in $(seq 201); do echo "$i 1"; done
} >too_many_cases.dat
printf 'DATA\n1 2 3 4 5 6 7 8 9 10 11\n' >too_many_columns.dat
printf '# DATA\n1 2\n' >no_identifier.dat
printf 'DATA\n' >no_cases.dat
while read -r file status reason; do
  printf '1\r2\r\r\r\r\r\r  q' | "$PROGRAM" "$file" >"$file.out" 2>"$file.err"
  got=$?
  [ "$got" = "$status" ] || fail "$file: status $got, expected $status"
  if [ "$reason" = - ]; then
    [ ! -s "$file.err" ] || fail "$file: said $(cat "$file.err")"
  else
    [ "$(cat "$file.err")" = "kelvoran-plot: $reason" ] || fail "$file: said $(cat "$file.err")"
  fi
done <<'BATCH'
iris.dat 0 -
bad_value.dat 65 Invalid value in data file at case no. 2: 3 4x
anscombe.dat 0 -
too_many_cases.dat 65 Too many cases at case no. 201: 201 1
too_many_columns.dat 65 Too many variables per line at case no. 1: 1 2 3 4 5 6 7 8 9 10 11
no_identifier.dat 65 Invalid identifier in first line.  Must be 'DATA' or 'data'
no_cases.dat 65 The data file holds no cases.  Nothing to plot.
BATCH
grep -q "Invalid value in data file at case no.:  2" bad_value.dat.out ||
  fail "the screen lost the report: $(cat bad_value.dat.out)"
# Refused as FILE or typed, the end is the same.
piped typed_bad $'bad_value.dat\r'
piped given_bad "" bad_value.dat
same typed_bad given_bad

# A name outside ASCII, typed or as FILE, in a UTF-8 locale and in C: the UTF-8 name.
cp iris.dat été.dat
for locale in C.UTF-8 C POSIX; do
  LC_ALL=$locale piped "typed_$locale" $'été.dat\r1,2,3\r'
  LC_ALL=$locale piped "given_$locale" $'1,2,3\r' été.dat
  grep -qx "kelvoran-plot: the keys ran out at the prompt 'X variable :'" "given_$locale.err" ||
    fail "été.dat as FILE under LC_ALL=$locale: $(cat "given_$locale.err")"
  same "typed_$locale" "given_$locale"
done

# In a terminal: the name in its field, the counts, the next prompt; in C as well.
start_program given_in_terminal "" ../iris.dat
expect_text_at 5 1 "Enter KELVORAN DATA file name:  ../iris.dat" 5
expect_text_at 11 1 "Y variables:"
expect_text_at 9 5 "   No. cases:  150"
keys C-c
expect_restored_end 255
start_program typed_in_c "export LC_ALL=C"
wait_for_prompt
keys "../été.dat" Enter
expect_text_at 11 1 "Y variables:"
keys C-c
expect_restored_end 255

# No terminal at all and SSH_CONNECTION set: one line says how to get the screen. Not for a
# file of keys, nor without SSH_CONNECTION, nor with a terminal.
ssh_hint="kelvoran-plot: no terminal: the keys are read from standard input and nothing is shown; 'ssh -t' gives the screen"
printf '' | SSH_CONNECTION='192.0.2.1 50000 192.0.2.2 22' setsid -w "$PROGRAM" >ssh.out 2>ssh.err
[ "$(head -1 ssh.err)" = "$ssh_hint" ] || fail "no word on ssh -t: $(cat ssh.err)"
[ "$(grep -c "ssh -t" ssh.err)" = 1 ] || fail "the ssh word said more than once"
printf '' >keys.txt
SSH_CONNECTION='192.0.2.1 50000 192.0.2.2 22' setsid -w "$PROGRAM" <keys.txt >ssh.out 2>ssh.err
! grep -q "ssh -t" ssh.err || fail "the ssh word for a file of keys"
printf '' | env -u SSH_CONNECTION setsid -w "$PROGRAM" >ssh.out 2>ssh.err
! grep -q "ssh -t" ssh.err || fail "the ssh word without SSH_CONNECTION"

finish

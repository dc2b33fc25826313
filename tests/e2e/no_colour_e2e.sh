#!/usr/bin/env bash
# NO_COLOR: the whole session, menus and the screen left after the end included, reaches the
# terminal without a colour sequence, and the menu's highlighted item is still told apart (in
# reverse video). Every byte the program writes is recorded by script(1).
source "$(dirname "$0")/e2e_lib.sh"

real_program=$PROGRAM
PROGRAM=$WORK/recorded.sh
cat >"$PROGRAM" <<SCRIPT
#!/bin/sh
exec script -q -e -f -c '$real_program' typescript
SCRIPT
chmod +x "$PROGRAM"

# SGR colour parameters (30-49, 90-107, with 38/48 the extended forms) and palette changes
# (OSC 4, initc): none may appear.
colour_sequences() {
  grep -aoE $'\x1b\\[[0-9;]*m|\x1b\\]4;' "$1" |
    grep -aE $'\x1b\\]4;|[[;](3[0-9]|4[0-9]|9[0-7]|10[0-7])[;m]' | sort | uniq -c
}

# The control: in colour the same terminal gets colour sequences, so the check can fail.
start_program colour
wait_for_prompt
[ -n "$(colour_sequences "$RUN/typescript")" ] || fail "no colour sequence even without NO_COLOR"
# Ended by its own means: script(1) outlives the hang-up of a closed session, and would keep
# the program running.
keys Enter
expect_restored_end 0

start_program mono "export NO_COLOR=1 KELVORAN_GRAPHICS=symbols"
wait_for_prompt
keys "$SOURCE_DIR/examples/anscombe.dat" Enter
expect_text_at 8 5 "   No. vars :  8"
keys "1" Enter "2" Enter "y" Enter "x" Enter "Anscombe" Enter Enter Enter
expect_text_at 2 1 "1.  Press any key to display graphics output"
keys Space
wait_until 3 sh -c "tmux -L '$SOCKET' capture-pane -p -t '$SESSION' | grep -q '[▀▄▌▐▖▗▘▝█]'" ||
  fail "no picture shown"
keys Space
expect_text_at 1 1 "╔Select Operation╗"
# The highlighted item in reverse video, the others not.
highlighted=$(tmux -L "$SOCKET" capture-pane -e -p -t "$SESSION" | sed -n 2p)
case $highlighted in
  *$'\x1b[7m'* | *$'\x1b[1;7m'* | *$'\x1b[7;1m'*) ;;
  *) fail "the highlighted item is not in reverse video: $(printf %q "$highlighted")" ;;
esac
keys Down
wait_until 2 sh -c "tmux -L '$SOCKET' capture-pane -e -p -t '$SESSION' | sed -n 3p | grep -q '7m'" ||
  fail "the highlight did not move down in reverse video"
keys q
expect_restored_end 0
found=$(colour_sequences "$RUN/typescript")
[ -z "$found" ] || fail "colour sequences in the session with NO_COLOR=1: $found"

# A run that ends on a message leaves its last screen on the terminal, without colours too.
start_program last "export NO_COLOR=1"
wait_for_prompt
keys Enter
expect_restored_end 0
expect_text_at 5 1 "Enter KELVORAN DATA file name:" 1
rmcup_at=$(grep -abo $'\x1b\[?1049l' "$RUN/typescript" | tail -1 | cut -d: -f1)
[ -n "$rmcup_at" ] || fail "the alternate screen was not left"
tail -c +"$((${rmcup_at:-0} + 1))" "$RUN/typescript" >"$RUN/after_end"
grep -aq "Enter KELVORAN DATA file name:" "$RUN/after_end" || fail "no last screen after the end"
found=$(colour_sequences "$RUN/after_end")
[ -z "$found" ] || fail "colour sequences in the last screen with NO_COLOR=1: $found"
finish

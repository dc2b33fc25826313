#!/usr/bin/env bash
# A whole run as a user makes it: a bundled file, the questions, the plot, a print on the laser
# printer, Select Printer, a print on the Epson, Quit; the printer is a file.
source "$(dirname "$0")/e2e_lib.sh"

start_program whole "export KELVORAN_LPT1=$WORK/whole/printer.prn KELVORAN_GRAPHICS=symbols"
wait_for_prompt
keys "$SOURCE_DIR/examples/iris.dat" Enter
expect_text_at 8 5 "   No. vars :  5"
expect_text_at 9 5 "   No. cases:  150"
keys "1,2,3" Enter "4" Enter "cm" Enter "petal width" Enter "Iris" Enter Enter Enter
expect_text_at 2 1 "1.  Press any key to display graphics output"
row_is 4 "" || fail "printing lines shown for a plot that is only displayed"
keys Space
# The plot in symbols: block characters where the text screen had letters.
wait_until 3 sh -c "tmux -L '$SOCKET' capture-pane -p -t '$SESSION' | grep -q '[▀▄▌▐▖▗▘▝█]'" ||
  fail "no picture shown"
keys Space
expect_text_at 1 1 "╔Select Operation╗"
expect_text_at 25 1 "Choose with cursor.  Press Enter key to select or use highlighted letter"
keys Enter
expect_text_at 5 25 "╔══════════Select Printer══════════╗"
keys g
expect_text_at 2 1 "1.  Press any key to display graphics output"
keys Space
sleep 0.3
keys Space
expect_text_at 1 1 "╔Select Operation╗"
size_after_pcl=$(stat -c %s "$RUN/printer.prn" 2>/dev/null || echo 0)
[ "$size_after_pcl" -gt 30000 ] || fail "the PCL print did not reach the file ($size_after_pcl bytes)"
keys s
expect_text_at 5 25 "╔══════════Select Printer══════════╗"
keys e
keys p
expect_text_at 4 1 "    and print the output."
expect_text_at 6 1 "           Adjust your printer"
keys Space
sleep 0.3
keys Space
expect_text_at 1 1 "╔Select Operation╗"
keys q
expect_restored_end 0

head -c 2 "$RUN/printer.prn" | od -An -tx1 | grep -q "1b 45" || fail "the file does not start with a PCL reset"
tail -c 3 "$RUN/printer.prn" | od -An -tx1 | grep -q "0c 0d 0a" || fail "the Epson job has no page end"
grep -c $'\x1b\*\x05\x78\x02' "$RUN/printer.prn" >/dev/null || fail "no ESC * 5 band of 632 columns"
finish

#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a layer above its own. Each folder may include
# itself and the folders named for it here; app/plot_settings.h and app/data_matrix.h are the
# two shared records that the plot and the hard copy may read.
set -u
top=${1:-.}
cd "$top/src" || exit 2

allowed() {
  case $1 in
    pc) echo "pc" ;;
    screen) echo "pc screen" ;;
    menu) echo "pc screen menu" ;;
    plot) echo "pc plot app/plot_settings.h app/data_matrix.h" ;;
    hardcopy) echo "pc plot hardcopy app/plot_settings.h app/data_matrix.h" ;;
    app) echo "pc screen menu plot hardcopy app" ;;
    host) echo "pc host" ;;
  esac
}

status=0
for folder in pc screen menu plot hardcopy app host; do
  ok=$(allowed "$folder")
  while IFS= read -r hit; do
    file=${hit%%:*}
    header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${hit#*:}")
    fine=no
    for prefix in $ok; do
      case $header in
        "$prefix" | "$prefix"/*) fine=yes ;;
      esac
    done
    if [ "$fine" = no ]; then
      echo "layering: src/$file includes \"$header\", above its layer"
      status=1
    fi
  done < <(grep -rHE '^#include "' "$folder" --include='*.h' --include='*.cpp' || true)
done
# Only the terminal host speaks to the terminal.
if grep -rlE '#include <(ncurses|curses|chafa|termios)' . | grep -v '^./host/terminal/' ; then
  echo "layering: terminal libraries outside host/terminal"
  status=1
fi
[ $status -eq 0 ] && echo "layering: all includes point down"
exit $status

#!/usr/bin/env bash
# What the build cannot check of the layering (tests/upward_include.sh proves that the build
# refuses an include of a layer above). Each library sees only its own include root, but a quoted
# include is also looked up beside the including file, so a relative path ("../app/x.h") or an
# absolute one would reach past it; and the terminal libraries' headers are on the system's
# path for everyone, so only this check keeps them inside the terminal host.
set -u
top=${1:-.}
cd "$top/src" || exit 2

status=0
# A tree without sources would pass every grep below.
if [ -z "$(find . -name '*.cpp' -print -quit)" ]; then
  echo "layering: no C++ file under $top/src"
  exit 1
fi
if grep -rnE '^#include "(\.|/)' . --include='*.h' --include='*.cpp' --include='*.inc'; then
  echo "layering: an include by a relative or absolute path reaches past the include roots"
  status=1
fi
if grep -rlE '#include <(ncurses|curses|termios)' . | grep -v '^./host/terminal/'; then
  echo "layering: terminal libraries outside host/terminal"
  status=1
fi
[ $status -eq 0 ] && echo "layering: includes by folder only, terminal libraries in the terminal host"
exit $status

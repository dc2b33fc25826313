# What the two gnuplot comparisons share, sourced by them after `set -eu` with
# `script_name` and the build folder argument set: the program to time, the
# packages both need, a work folder with the pty driver built in it, and the plot's data file
# and texts (both run in the project folder and name the data file relative to it).
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
program=$build/kelvoran-plot
runs=${RUNS:-30}
[ -x "$program" ] || { echo "$script_name: $program not built" >&2; exit 2; }

missing=""
command -v gnuplot >/dev/null || missing="$missing gnuplot-nox"


if [ -n "$missing" ]; then
  if [ "$(id -u)" = 0 ]; then
    # A fresh machine may have empty package lists.
    if ! { apt-get update -qq && apt-get install -y -qq -o DPkg::Lock::Timeout=300 $missing; }; then
      echo "$script_name: could not install$missing" >&2
      exit 2
    fi
  else
    echo "$script_name: missing packages:$missing (apt-get install$missing)" >&2
    exit 2
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
drive=$work/drive_session
"${CC:-cc}" -std=c11 -O2 -Wall -Wextra -o "$drive" "$root/bench/drive_session.c"

cd "$root"
data=$(ls examples/iris*.dat | head -n 1)
vertical_label="Sepal and petal (cm)"
horizontal_label="Petal width (cm)"
title="Iris"

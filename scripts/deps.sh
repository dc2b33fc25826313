#!/usr/bin/env bash
# Installs the Debian packages that are missing: with apt-get when run as root, else a message
# naming the packages to install. Without arguments, what building and running the program
# needs (scripts/run-examples.sh); with --tests, also what the tests, the benchmarks and the
# checks need (scripts/test.sh); with --real-terminals, what bench/real_terminals.sh needs.
#
# Nothing installed here is left enabled or running as a service: the tests start the daemons
# they need privately (a cupsd of their own), so a package's service is neither started while
# it is installed nor enabled at boot. Packages that were already installed are left as they
# are.
set -euo pipefail

# The presets build with Ninja (quicker than Make here, see bench/README.md).
packages=(build-essential cmake ninja-build pkg-config libncurses-dev libpng-dev zlib1g-dev
  libcups2-dev)
if [ "${1:-}" = "--tests" ]; then
  # GoogleTest and Google Benchmark for the test and benchmark programs, tmux for the
  # end-to-end runs, git for listing the tracked files of a clone (a tarball's are found
  # without it).
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev tmux git)
  packages+=(strace locales procps)
  # The terminfo entries of the terminals the sessions are started as (kitty, mlterm, foot).
  packages+=(ncurses-term kitty-terminfo foot-terminfo)
  # The layout check is pinned to Debian 12's clang-format (14), the static analysis to its
  # clang-tidy (14).
  packages+=(clang-format clang-tidy)
  # The manual pages' check (groff-base, man-db) and the package's: built the Debian way
  # (dpkg-dev, debhelper), linted, and its desktop files checked (desktop-file-utils,
  # shared-mime-info, and xdg-mime with gio to look the file type up).
  packages+=(groff-base man-db dpkg-dev debhelper lintian)
  packages+=(desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin)
  # Printing through a private CUPS, checking PDFs and measuring peak memory.
  packages+=(cups cups-client cups-filters poppler-utils qpdf python3 time)
  # An emulated IPP Everywhere printer (ippeveprinter, ipptool) and the private system bus
  # it wants.
  packages+=(cups-ipp-utils dbus)
  # The web page: its compiler (with node-acorn for its optimizer), and the browser test's
  # headless chromium and npm (for puppeteer-core, tests/web/package-lock.json). A node of
  # another vendor brings its own npm, and Debian's would conflict with it.
  packages+=(emscripten node-acorn chromium)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
if [ "${1:-}" = "--real-terminals" ]; then
  # bench/real_terminals.sh: the terminals on a virtual X display, and the screenshots.
  packages+=(xvfb xterm mlterm kitty konsole foot weston sakura dbus xdotool imagemagick
    tmux fonts-dejavu-core)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages are needed and missing; install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

# A policy-rc.d that refuses every start keeps the packages' services from starting while
# they are installed (invoke-rc.d and deb-systemd-invoke ask it); one already there is kept.
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\n# Written by scripts/deps.sh for the length of one install.\nexit 101\n' >"$policy"
  chmod 755 "$policy"
  trap 'rm -f "$policy"' EXIT
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
before=$(dpkg-query -W -f='${Package} ${Status}\n' 2>/dev/null | awk '/install ok installed/ { print $1 }')
apt-get install -y -qq --no-install-recommends "${missing[@]}"
after=$(dpkg-query -W -f='${Package} ${Status}\n' 2>/dev/null | awk '/install ok installed/ { print $1 }')

# The services of every package this install added (dependencies included) are disabled
# again: their postinst enables them.
mapfile -t added < <(comm -13 <(sort <<<"$before") <(sort <<<"$after"))
[ ${#added[@]} -eq 0 ] || "$(dirname "$0")/disable-services.sh" "${added[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (--tests), or those of the real
# terminals' benchmark (--real-terminals), when they are missing: with apt-get when run as
# root, else a message naming the packages to install.
set -euo pipefail

packages=(build-essential cmake pkg-config libncurses-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev tmux)
if [ "${1:-}" = "--tests" ]; then
  packages+=(strace locales procps)
  # The terminfo entries of the terminals the sessions are started as (kitty, mlterm, foot).
  packages+=(ncurses-term kitty-terminfo foot-terminfo)
  # The layout check is pinned to Debian 12's clang-format (14).
  packages+=(clang-format)
  # The manual pages' check (groff-base, man-db) and the package's: built the Debian way
  # (dpkg-dev, debhelper), linted, and its desktop files checked (desktop-file-utils,
  # shared-mime-info, and xdg-mime with gio to look the file type up).
  packages+=(groff-base man-db dpkg-dev debhelper lintian)
  packages+=(desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin)
  # Printing through a private CUPS, checking PDFs and measuring peak memory.
  packages+=(cups cups-client cups-filters poppler-utils qpdf python3 time)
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

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "These Debian packages are needed and missing; install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

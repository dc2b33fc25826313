#!/usr/bin/env bash
# disable-services.sh PACKAGE...: disables the services the given installed packages ship, so
# that none starts at boot (scripts/deps.sh calls it for the packages it has just installed,
# whose postinst enabled them): each systemd service, socket and path unit with
# deb-systemd-helper, each System V init script with update-rc.d. Templates (name@.service)
# are enabled only by name and are left alone.
set -euo pipefail
for package in "$@"; do
  while read -r path; do
    case $path in
      */systemd/system/*@.*) ;;
      /lib/systemd/system/*.service | /lib/systemd/system/*.socket | /lib/systemd/system/*.path | \
        /usr/lib/systemd/system/*.service | /usr/lib/systemd/system/*.socket | \
        /usr/lib/systemd/system/*.path)
        echo "Not enabling the service ${path##*/} of $package"
        if command -v deb-systemd-helper >/dev/null; then
          deb-systemd-helper disable "${path##*/}" </dev/null >/dev/null 2>&1 || true
        fi
        ;;
      /etc/init.d/*)
        echo "Not enabling the init script ${path##*/} of $package"
        if command -v update-rc.d >/dev/null; then
          update-rc.d "${path##*/}" disable </dev/null >/dev/null 2>&1 || true
        fi
        ;;
    esac
  done < <(dpkg-query -L "$package" 2>/dev/null </dev/null)
done

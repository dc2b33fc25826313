#!/usr/bin/env bash
# scripts/disable-services.sh with deb-systemd-helper and update-rc.d replaced by recorders:
# for a package's file list it disables each service, socket and path unit and each init
# script, and nothing else (no template, no other file). Then the same on the real file list
# of an installed package that ships a service (cups-daemon), when there is one.
set -u
top=${1:?usage: disable_services_test.sh SOURCE_DIR}
source "$(dirname "$0")/script_test_lib.sh"

mkdir "$scratch/bin"
for tool in deb-systemd-helper update-rc.d; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$tool" "$scratch" >"$scratch/bin/$tool"
done
cat >"$scratch/bin/dpkg-query" <<'SH'
#!/bin/sh
[ "$1" = -L ] && [ "$2" = fake-daemon ] || exec /usr/bin/dpkg-query "$@"
printf '%s\n' /. /lib/systemd/system/fake.service /lib/systemd/system/fake.socket \
  /lib/systemd/system/fake@.service /usr/lib/systemd/system/other.path \
  /lib/systemd/system/fake.timer /etc/init.d/fake /usr/share/doc/fake-daemon/copyright
SH
chmod +x "$scratch/bin"/*

# run PACKAGE...: the calls the script made, sorted.
run() {
  rm -f "$scratch/calls"
  env PATH="$scratch/bin:$PATH" bash "$top/scripts/disable-services.sh" "$@" >/dev/null </dev/null ||
    fail "disable-services.sh $* failed"
  sort "$scratch/calls" 2>/dev/null
}

expected="deb-systemd-helper disable fake.service
deb-systemd-helper disable fake.socket
deb-systemd-helper disable other.path
update-rc.d fake disable"
calls=$(run fake-daemon)
[ "$calls" = "$expected" ] || fail "the calls for fake-daemon: $(printf '%q' "$calls")"

calls=$(run no-such-package-here)
[ -z "$calls" ] || fail "a package that is not installed got calls: $calls"

if dpkg-query -L cups-daemon 2>/dev/null | grep -q '/systemd/system/cups.service$'; then
  calls=$(run cups-daemon)
  for unit in cups.service cups.socket cups.path; do
    grep -qx "deb-systemd-helper disable $unit" <<<"$calls" || fail "cups-daemon: $unit not disabled: $calls"
  done
else
  echo "cups-daemon is not installed: its real file list is not tried"
fi

finish

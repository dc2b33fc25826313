# A private cupsd for the printing tests: a folder of $WORK, a Unix socket, no network, with
# Debian's raw types (which let a stream no rule recognises through as raw). Sourced by the
# *_e2e.sh scripts after e2e_lib.sh; cupsd goes in PIDS (e2e_lib.sh), stopped at exit.

# start_private_cupsd: writes the configuration into $CUPS, starts cupsd and exports
# CUPS_SERVER for lp, lpadmin, lpstat and the program; fails the test when it does not start.
start_private_cupsd() {
  # Filters run as lp: everything they read must be reachable.
  chmod 755 "$WORK"
  CUPS=$WORK/cups
  mkdir -p "$CUPS"/etc/ppd "$CUPS"/spool/tmp "$CUPS"/cache "$CUPS"/state "$CUPS"/log "$CUPS"/run
  cat >"$CUPS/etc/cupsd.conf" <<CONF
LogLevel warn
Listen $CUPS/run/cups.sock
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$CUPS/etc/cups-files.conf" <<CONF
ServerRoot $CUPS/etc
RequestRoot $CUPS/spool
TempDir $CUPS/spool/tmp
CacheDir $CUPS/cache
StateDir $CUPS/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
ErrorLog $CUPS/log/error_log
AccessLog $CUPS/log/access_log
PageLog $CUPS/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup root lpadmin
Printcap $CUPS/run/printcap
Sandboxing Relaxed
CONF
  cp /etc/cups/raw.types /etc/cups/raw.convs "$CUPS/etc/"
  cupsd -f -c "$CUPS/etc/cupsd.conf" -s "$CUPS/etc/cups-files.conf" </dev/null >/dev/null 2>&1 &
  PIDS+=($!)
  export CUPS_SERVER=$CUPS/run/cups.sock
  unset LPDEST PRINTER
  wait_until 10 sh -c 'lpstat -r 2>/dev/null | grep -q "is running"' || { echo "FAIL: cupsd did not start"; exit 1; }
}

#!/bin/sh
# The server that `wine_run.sh --start-server` leaves for the tests stays
# until --stop-server, also when a program run before it had started one
# that lingers for 5 s and then ends: a program that starts as that one
# ends dies at once, without a word.
#   server_stays_test.sh WINE_RUN WINE WINESERVER PREFIX PROGRAM
set -eu
wine_run=$1 wine=$2 wineserver=$3 prefix=$4 program=$5
run() { sh "$wine_run" "$wine" "$wineserver" "$prefix" "$@"; }
# A prefix of its own, made anew and removed at the end (700 MB), with the
# folder of its server's sockets, which Debian's Wine keeps in the system's
# temporary folder under the name that the prefix's file "wineserver" holds.
clean_up() {
  run --stop-server
  if [ -f "$prefix/wineserver" ]; then
    folder=$(cat "$prefix/wineserver")
    case $folder in
      wine-*/* | */*) ;;
      wine-?*) rm -rf "${TMPDIR:-/tmp}/$folder" ;;
    esac
  fi
  rm -rf "$prefix" "$prefix.log"
}
run --create-prefix
trap clean_up EXIT
run "$program" >/dev/null  # its server lingers after it
run --start-server
sleep 7  # past the lingering server's 5 s
# wineserver exits with 2 when the prefix has a server already.
code=0
WINEPREFIX=$prefix "$wineserver" -p1 </dev/null >/dev/null 2>&1 || code=$?
if [ $code -ne 2 ]; then
  echo "server_stays_test.sh: 7 s after --start-server the prefix had no server (wineserver -p1 ended with $code)" >&2
  exit 1
fi
echo "the server stayed"

#!/bin/sh
# Runs a Windows program under Wine in a given prefix, with nothing written
# outside it (fontconfig's cache too):
#   wine_run.sh WINE WINESERVER PREFIX PROGRAM [ARGS...]
# The prefix must exist (cmake/wine.cmake makes it at build time). A Wine
# server whose standard streams are not the caller's is started first, with
# a short linger, so that a caller waiting for the program's output (CTest,
# execute_process) does not wait for the server as well.
set -eu
wine=$1 wineserver=$2 prefix=$3
shift 3
export WINEPREFIX="$prefix" WINEDEBUG=-all DBUS_SESSION_BUS_ADDRESS=disabled: XDG_CACHE_HOME="$prefix/cache" \
       WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
if [ ! -f "$prefix/system.reg" ]; then
  echo "wine_run.sh: no Wine prefix at $prefix" >&2
  exit 1
fi
# Does nothing when this prefix's server already runs.
"$wineserver" -p5 </dev/null >/dev/null 2>&1 || true
exec "$wine" "$@"

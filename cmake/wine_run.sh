#!/bin/sh
# Runs Windows programs under Wine in one prefix, with nothing written
# outside it (no menu entries, no D-Bus session, fontconfig's cache inside):
#   wine_run.sh WINE WINESERVER PREFIX PROGRAM [ARGS...]   run a program
#   wine_run.sh WINE WINESERVER PREFIX --create-prefix      make the prefix anew
#   wine_run.sh WINE WINESERVER PREFIX --copy-prefix FROM   make it anew as a copy of FROM
#   wine_run.sh WINE WINESERVER PREFIX --start-server       a server that stays
#   wine_run.sh WINE WINESERVER PREFIX --stop-server        end it and its processes
# A Wine server and Wine's own background processes (services, devices)
# outlive the program that started them and keep its standard streams open,
# so that a caller reading them (CTest, execute_process, ninja) would wait
# for the server too. So they are started here first, with streams of their
# own: when no server runs for the prefix, one lingers 5 s after its last
# program.
# Wine runs with the address space laid out without randomisation
# (setarch -R, inherited by every Wine process it starts): Debian's Wine has
# no preloader to reserve the fixed addresses of Windows before the loader's
# heap is placed, and Linux places that heap anywhere in the 1 GiB above the
# loader, over the shared user data at 0x7FFE0000 in about one start of
# 5000, which then ends with 1 before the program's first instruction.
set -eu
wine=$1 wineserver=$2 prefix=$3
shift 3
export WINEPREFIX="$prefix" WINEDEBUG=-all DBUS_SESSION_BUS_ADDRESS=disabled: \
       XDG_CACHE_HOME="$prefix/cache" WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"

start_server() {  # $1: wineserver's persistence option
  # wineserver exits with 2 when the prefix has a server already.
  if "$wineserver" "$1" </dev/null >/dev/null 2>&1; then
    setarch -R "$wine" wineboot </dev/null >/dev/null 2>&1
  fi
}

case "${1:-}" in
  --create-prefix)
    # Its progress window has no place on the caller's desktop.
    unset DISPLAY WAYLAND_DISPLAY
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$prefix"
    mkdir -p "$prefix"
    setarch -R "$wine" wineboot -u </dev/null >"$prefix.log" 2>&1
    # The registry reaches its files when the server ends.
    "$wineserver" -w
    test -f "$prefix/system.reg" || { echo "wine_run.sh: Wine made no prefix at $prefix (see $prefix.log)" >&2; exit 1; }
    ;;
  --copy-prefix)
    # A prefix in which a server runs is no source: the server writes its
    # registry to a temporary file beside the hives and renames it over
    # them, so a copy may find files gone that it had listed. FROM is one
    # in which no Wine runs. Its file "wineserver" names its server's
    # folder of sockets and stays behind.
    from=$2
    test -f "$from/system.reg" || { echo "wine_run.sh: no Wine prefix at $from" >&2; exit 1; }
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w
    rm -rf "$prefix" "$prefix.log"
    mkdir -p "$prefix"
    (cd "$from" && find . -mindepth 1 -maxdepth 1 ! -name wineserver -exec cp -a -t "$prefix" {} +)
    ;;
  --start-server)
    # A server that a program started here before (listing a test program's
    # tests, say) lingers 5 s after its last program and then ends, in the
    # middle of the tests: a program that starts as it ends dies at once,
    # without a word. So that server is ended first, and the one that
    # follows stays until --stop-server.
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w
    start_server -p
    ;;
  --stop-server) "$wineserver" -k 2>/dev/null || true; "$wineserver" -w ;;
  *)
    if [ ! -f "$prefix/system.reg" ]; then
      echo "wine_run.sh: no Wine prefix at $prefix" >&2
      exit 1
    fi
    start_server -p5
    exec setarch -R "$wine" "$@"
    ;;
esac

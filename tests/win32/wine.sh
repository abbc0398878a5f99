#!/bin/sh
# Runs the cross-built test programs under Wine, in a prefix of the build tree that no other
# run shares:
#   wine.sh start PREFIX          makes PREFIX afresh and starts its wineserver, kept running
#   wine.sh run PREFIX PROGRAM..  runs a Windows program in PREFIX, with its exit code
#   wine.sh stop PREFIX           ends PREFIX's wineserver
# Wine's own messages are off (WINEDEBUG=-all); the prefix asks for neither Mono nor Gecko.
set -eu

wine_dir=${VL_WINE_DIR:-/usr/lib/wine}
action=$1
WINEPREFIX=$2
shift 2
export WINEPREFIX
export WINEDEBUG=-all
# No installer of the .NET runtime or the HTML engine pops up in a new prefix.
export WINEDLLOVERRIDES="mscoree=;mshtml="
# No window of Wine's own reaches a display that happens to be there.
unset DISPLAY WAYLAND_DISPLAY

case $action in
    start)
        if [ -e "$WINEPREFIX" ]; then
            "$wine_dir/wineserver" -k 2>/dev/null || true
            rm -rf "$WINEPREFIX"
        fi
        mkdir -p "$WINEPREFIX"
        # The server stays up between the programs of the run (-p: persistent), so that each
        # test starts in a moment instead of booting Wine anew.
        # Both leave processes running: their output goes to a log in the prefix, else a
        # caller that reads this script's output would wait for them.
        "$wine_dir/wineserver" -p >"$WINEPREFIX/wineserver.log" 2>&1
        "$wine_dir/wine64" wineboot --init >"$WINEPREFIX/wineboot.log" 2>&1
        echo "wine prefix ready: $WINEPREFIX"
        ;;
    run)
        exec "$wine_dir/wine64" "$@"
        ;;
    stop)
        "$wine_dir/wineserver" -k 2>/dev/null || true
        echo "wineserver of $WINEPREFIX ended"
        ;;
    *)
        echo "usage: wine.sh start|run|stop PREFIX [PROGRAM ARGS...]" >&2
        exit 2
        ;;
esac

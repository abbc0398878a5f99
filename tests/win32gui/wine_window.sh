#!/bin/sh
# Runs a Windows program that shows windows under Wine, on a virtual X server (Xvfb) started for
# the run, in a Wine prefix kept in the build tree and made on first use:
#   wine_window.sh PREFIX PROGRAM [ARGS...]
# Ends with the program's exit code; the X server and the prefix's wineserver end with it.
set -eu

wine_dir=${VL_WINE_DIR:-/usr/lib/wine}
WINEPREFIX=$1
shift
export WINEPREFIX
export WINEDEBUG=-all
# No installer of the .NET runtime or the HTML engine pops up in a new prefix.
export WINEDLLOVERRIDES="mscoree=;mshtml="
unset WAYLAND_DISPLAY

work=$(mktemp -d)
xvfb=""
finish() {
    "$wine_dir/wineserver" -k 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

# The server picks a free display and names it on descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
tries=0
while [ ! -s "$work/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "wine_window.sh: Xvfb did not start" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY

# A wineserver of this run alone, so that Wine's desktop comes up on this display.
"$wine_dir/wineserver" -k 2>/dev/null || true
if [ ! -e "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$wine_dir/wine64" wineboot --init
    # Windows as plain X windows: Xvfb has no window manager, which Wine would wait for at
    # every window it maps.
    "$wine_dir/wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
fi

status=0
"$wine_dir/wine64" "$@" || status=$?
exit "$status"

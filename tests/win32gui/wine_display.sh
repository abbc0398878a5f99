# Sourced by the scripts that run Windows programs with windows under Wine: an X server of
# their own (Xvfb, on a free display, no window manager) and the Wine settings for it.
#   start_display     starts the server and exports DISPLAY; end_display ends it
#   make_prefix       makes $WINEPREFIX afresh if it has no registry yet
# wine_dir names Wine's programs; the caller's trap calls end_display.

wine_dir=${VL_WINE_DIR:-/usr/lib/wine}
export WINEDEBUG=-all
# No installer of the .NET runtime or the HTML engine pops up in a new prefix.
export WINEDLLOVERRIDES="mscoree=;mshtml="
unset WAYLAND_DISPLAY

display_work=""
display_server=""

start_display() {
    display_work=$(mktemp -d)
    # The server picks a free display and names it on descriptor 3.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
        3>"$display_work/display" 2>"$display_work/xvfb.log" &
    display_server=$!
    tries=0
    while [ ! -s "$display_work/display" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$display_server" 2>/dev/null; then
            echo "Xvfb did not start:" >&2
            cat "$display_work/xvfb.log" >&2
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=:$(cat "$display_work/display")
    export DISPLAY
}

end_display() {
    "$wine_dir/wineserver" -k 2>/dev/null || true
    if [ -n "$display_server" ]; then
        kill "$display_server" 2>/dev/null || true
    fi
    [ -n "$display_work" ] && rm -rf "$display_work"
}

make_prefix() {
    # A wineserver of this run alone, so that Wine's desktop comes up on this display.
    "$wine_dir/wineserver" -k 2>/dev/null || true
    [ -e "$WINEPREFIX/system.reg" ] && return 0
    mkdir -p "$WINEPREFIX"
    "$wine_dir/wine64" wineboot --init
    # Windows as plain X windows: Xvfb has no window manager, which Wine would wait for at
    # every window it maps.
    "$wine_dir/wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
}

#!/bin/sh
# Runs a Windows program that shows windows under Wine, on a virtual X server started for the
# run, in a Wine prefix kept in the build tree and made on first use:
#   wine_window.sh PREFIX PROGRAM [ARGS...]
# Ends with the program's exit code; the X server and the prefix's wineserver end with it.
set -eu
. "$(dirname "$0")/wine_display.sh"

WINEPREFIX=$1
shift
export WINEPREFIX
trap end_display EXIT
start_display
make_prefix

status=0
"$wine_dir/wine64" "$@" || status=$?
exit "$status"

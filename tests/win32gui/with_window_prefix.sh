#!/bin/sh
# Runs a Linux program that starts Windows programs with windows under Wine: on a virtual X
# server started for the run, with WINEPREFIX the given prefix (made on first use) and VL_WINE64
# Wine's program:
#   with_window_prefix.sh PREFIX PROGRAM [ARGS...]
# Ends with the program's exit code; the X server and the prefix's wineserver end with it.
set -eu
. "$(dirname "$0")/wine_display.sh"

WINEPREFIX=$1
shift
export WINEPREFIX
VL_WINE64=$wine_dir/wine64
export VL_WINE64
trap end_display EXIT
start_display
make_prefix

status=0
"$@" || status=$?
exit "$status"

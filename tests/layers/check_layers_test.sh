#!/usr/bin/env bash
# The include rule check on a copy of the sources: the sources as they are pass; with includes
# planted that break the rules it fails and names each with its file and line.
# Usage: check_layers_test.sh <source root>
set -eu

source_root=$1
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
(cd "$source_root" && tar -cf - --exclude='./build*' --exclude='./.*' .) | tar -xf - -C "$copy"
check="$copy/scripts/check-layers.sh"

if ! "$check" "$copy" >/dev/null 2>"$copy/out"; then
    echo "the sources as they are break the include rules:" >&2
    cat "$copy/out" >&2
    exit 1
fi

# file | line planted at its end | what the check must say
cases=(
    'line/timing.cpp|#include "link/link_session.h"|line/ may not include link/'
    'params/main_form.cpp|#include "update/update_file.h"|params/ may not include update/'
    'sim/simulator.cpp|#include "line/adapter.h"|sim/ may not include line/'
    'app/shell.cpp|#include <QWidget>|app/ may not include Qt'
    'link/link_commands.cpp|  #  include <termios.h>|link/ may not include terminal'
    'cli/main.cpp|#include "gui/qt_desktop.h"|cli/ may not include gui/'
    'posix/port_map.cpp|#include <windows.h>|posix/ may not include Windows headers'
    'params/cell_encodings.cpp|#include <setupapi.h>|params/ may not include Windows headers'
    'win32/qpc_tick_clock.cpp|#include "sim/simulator.h"|win32/ may not include sim/'
    'cli/cli.cpp|#include "../gui/qt_desktop.h"|cli/ may not include gui/'
    'app/kept_sets.cpp|#include <sys/stat.h>|app/ may not include POSIX headers: <sys/stat.h>'
    'controller/settings_file.cpp|#include <fcntl.h>|controller/ may not include POSIX headers'
    'cli/main.cpp|#include <unistd.h>|cli/ may not include POSIX headers: <unistd.h>'
    'core/program_state.h|#include <pwd.h>|core/ may not include POSIX headers: <pwd.h>'
    'vlupd/vlupd.cpp|#include <dirent.h>|vlupd/ may not include POSIX headers: <dirent.h>'
    'win32/qpc_tick_clock.cpp|#include <sys/types.h>|win32/ may not include POSIX headers'
)
# Includes the rules allow, planted beside them: none of them may be reported.
allowed=(
    'posix/port_map.cpp|#include <sys/stat.h>'
    'sim/sim_core.cpp|#include <unistd.h>'
    'tests/core/decimal_text_test.cpp|#include <dirent.h>'
    'app/shell.cpp|#include <sysexits.h>'
)

# Every row planted at once, each in a file of its own: each must be reported.
expected_lines=()
for row in "${cases[@]}"; do
    IFS='|' read -r file planted expected <<<"$row"
    mkdir -p "$(dirname "$copy/$file")"
    echo "$planted" >>"$copy/$file"
    expected_lines+=("$file:$(wc -l <"$copy/$file"): $expected")
done
for row in "${allowed[@]}"; do
    IFS='|' read -r file planted <<<"$row"
    echo "$planted" >>"$copy/$file"
done
if "$check" "$copy" >/dev/null 2>"$copy/out"; then
    echo "FAIL: the planted includes passed the check" >&2
    exit 1
fi
failed=0
for expected in "${expected_lines[@]}"; do
    if ! grep -qF "$expected" "$copy/out"; then
        echo "FAIL: not reported: $expected" >&2
        failed=1
    fi
done
# Nothing else: the allowed includes and the sources as they were stay unreported.
if ! grep -qxF "check-layers: ${#cases[@]} include rule violation(s)" "$copy/out"; then
    echo "FAIL: more or fewer than the ${#cases[@]} planted violations reported" >&2
    failed=1
fi
[[ $failed -eq 0 ]] || cat "$copy/out" >&2
exit $failed

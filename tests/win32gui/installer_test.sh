#!/bin/sh
# The Windows installer in a fresh Wine prefix: its pages speak German on a German system and
# English on any other; it installs silently (/S) for the user alone, the
# Start-menu entry starts vlsetup.exe in a folder of the user's own, where the installed program
# makes its settings file, shows its main window and ends on Escape; the uninstaller removes the
# programs, the entry and the uninstall key, and leaves the settings file and the kept sets.
#   installer_test.sh INSTALLER
set -eu
. "$(dirname "$0")/wine_display.sh"

installer=$1
scratch=$(mktemp -d)
WINEPREFIX=$scratch/prefix
export WINEPREFIX
finish() {
    end_display
    rm -rf "$scratch"
}
trap finish EXIT
start_display
make_prefix

failures=0
check() {  # check DESCRIPTION COMMAND...
    what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}
wait_for() {  # wait_for SECONDS COMMAND...: until the command succeeds
    limit=$(($1 * 10))
    shift
    n=0
    until "$@"; do
        n=$((n + 1))
        [ "$n" -ge "$limit" ] && return 1
        sleep 0.1
    done
}
absent() { [ ! -e "$1" ]; }

# The title of the installer's first page when the system speaks the language of locale.
installer_title() {  # installer_title LOCALE
    LC_ALL=$1 "$wine_dir/wine64" "$installer" &
    shown_installer=$!
    title=""
    n=0
    while [ -z "$title" ] && [ "$n" -lt 300 ]; do
        sleep 0.1
        n=$((n + 1))
        page=$(xdotool search --onlyvisible --name 'Varlo-Tork4' 2>/dev/null | head -n 1)
        [ -n "$page" ] && title=$(xdotool getwindowname "$page")
    done
    kill "$shown_installer" 2>/dev/null || true
    "$wine_dir/wineserver" -k 2>/dev/null || true
    wait "$shown_installer" 2>/dev/null || true
    echo "$title"
}
speaks() {  # speaks LOCALE TITLE
    [ "$(installer_title "$1")" = "$2" ]
}
check "the installer speaks German on a German system" speaks de_DE.UTF-8 "Installation von Varlo-Tork4 Setup "
check "the installer speaks English on an English system" speaks en_US.UTF-8 "Varlo-Tork4 Setup Setup "
check "the installer speaks English on a system of another language" speaks fr_FR.UTF-8 "Varlo-Tork4 Setup Setup "

"$wine_dir/wine64" "$installer" /S
user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
programs=$user_dir/AppData/Local/Programs/vlsetup
work_dir=$user_dir/AppData/Roaming/vlsetup
entry="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Varlo-Tork4 Setup.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\vlsetup'

for program in vlsetup.exe vlsetup-cli.exe vlupd.exe uninstall.exe LICENSE.txt; do
    check "installed $program" test -f "$programs/$program"
done
check "Start-menu entry" test -f "$entry"
check "working directory made" test -d "$work_dir"
# The entry's working directory, as the shortcut holds it (UTF-16).
starts_in_work_dir() { strings -el "$entry" | grep -q 'AppData\\Roaming\\vlsetup$'; }
check "the entry starts in the working directory" starts_in_work_dir
has_uninstall_key() { "$wine_dir/wine64" reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1; }
check "uninstall key" has_uninstall_key

# The program as the entry starts it: its window, then Escape for "Ende". The program makes its
# settings file at start, where it starts.
(cd "$work_dir" && "$wine_dir/wine64" "$programs/vlsetup.exe" --simulate) &
program=$!
main_window() { xdotool search --onlyvisible --name '^Varlo - Tork4  Setup' 2>/dev/null | head -n 1; }
window_shown() { [ -n "$(main_window)" ]; }
check "the installed program shows its main window" wait_for 60 window_shown
check "the settings file is made in the working directory" test -f "$work_dir/vlsetup.cfg"
press_escape() {
    window=$(main_window)
    [ -n "$window" ] && xdotool windowfocus "$window" key --window "$window" Escape 2>/dev/null
    sleep 0.5
    ! kill -0 "$program" 2>/dev/null
}
check "Escape (Ende) ends the program" wait_for 30 press_escape

# A kept parameter set of the user's, where the program keeps them.
sets_dir=$user_dir/AppData/Local/vlsetup/sets
mkdir -p "$sets_dir"
echo '{}' >"$sets_dir/kept.json"

"$wine_dir/wine64" "$programs/uninstall.exe" /S
# The uninstaller runs on from a copy of itself; it is done when the folder has gone.
check "the programs are removed" wait_for 60 absent "$programs"
check "the Start-menu entry is removed" absent "$entry"
check "the uninstall key is removed" eval '! has_uninstall_key'
check "the settings file stays" test -f "$work_dir/vlsetup.cfg"
check "the kept sets stay" test -f "$sets_dir/kept.json"

[ "$failures" -eq 0 ]

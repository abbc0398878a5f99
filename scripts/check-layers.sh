#!/bin/sh
# Checks the include rules of the layers (the Layers section of DESIGN.md) over every C++ source
# under the source root: each folder includes only the folders below it, the command siblings
# never include each other, Qt only in gui/, the terminal and ioctl headers only in posix/,
# <windows.h> and its family only in win32/ and the native window (win32gui/).
# Prints each offending include as file:line and fails when there is one, or when a folder has
# no rule yet (a new folder gets its row below before it gets code).
#
# Usage: scripts/check-layers.sh [source root]   (default: the checkout this script is in)
# Plain POSIX sh, so that it runs the same whether called directly or as `sh check-layers.sh`.
set -eu

root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"

subsystems_below_commands="controller link line core platform resources"
commands="params update isp motor"
subsystems="app $commands $subsystems_below_commands"
backends="posix win32 sim headless"

# The folders of ours that a file in folder $1 may include, itself always among them.
allowed_folders() {
    case $1 in
        platform) echo "platform" ;;
        core) echo "core platform" ;;
        resources) echo "resources" ;;
        line) echo "line core platform resources" ;;
        link) echo "link line core platform resources" ;;
        controller) echo "controller link line core platform resources" ;;
        params | update | isp | motor) echo "$1 $subsystems_below_commands" ;;
        app) echo "$subsystems" ;;
        # The backends implement the platform interfaces; the headless form is built from the
        # dialog templates.
        posix | win32 | sim) echo "$1 platform" ;;
        headless) echo "headless platform resources" ;;
        # Front ends wire backends into the state and run the subsystems; only gui/ is Qt.
        gui) echo "gui $subsystems $backends" ;;
        cli | vlupd) echo "$1 $subsystems $backends" ;;
        # The native Win32 window, a front end beside gui/.
        win32gui) echo "win32gui $subsystems $backends" ;;
        tests | bench | fuzz) echo "*" ;;
        # Build-time helpers of the package (the icon sizes), no part of the program.
        packaging) echo "packaging" ;;
        *) return 1 ;;
    esac
}

known_folders="$subsystems $backends gui win32gui cli vlupd tests bench fuzz packaging"

is_known_folder() {
    case " $known_folders " in
        *" $1 "*) return 0 ;;
        *) return 1 ;;
    esac
}

qt_allowed() {
    case $1 in gui | tests | bench | fuzz | packaging) return 0 ;; *) return 1 ;; esac
}

windows_allowed() {
    case $1 in win32 | win32gui | tests | bench | fuzz) return 0 ;; *) return 1 ;; esac
}

# <windows.h> and the headers of the Win32 API that come with it or beside it.
is_windows_header() {
    case $1 in
        windows.h | windowsx.h | win[a-z]*.h | setupapi.h | devguid.h | devpkey.h | cfgmgr32.h | \
            initguid.h | timeapi.h | mmsystem.h | shellapi.h | shlobj.h | shlwapi.h | \
            knownfolders.h | commctrl.h | commdlg.h | objbase.h | ole2.h | fileapi.h | \
            handleapi.h | processenv.h | synchapi.h | sysinfoapi.h | io.h | direct.h) return 0 ;;
        *) return 1 ;;
    esac
}

terminal_allowed() {
    case $1 in posix | tests | bench | fuzz) return 0 ;; *) return 1 ;; esac
}

is_qt_header() {
    printf '%s\n' "$1" | grep -Eq '^Q[A-Za-z]+(/|$)|^Qt[A-Za-z]*/'
}

is_terminal_header() {
    case $1 in
        termios.h | sys/ioctl.h | sys/ttycom.h | pty.h | asm/termbits.h | asm/termios.h | \
            asm/ioctls.h | linux/serial.h | linux/termios.h | linux/tty*.h) return 0 ;;
        *) return 1 ;;
    esac
}

# Sets target_folder to the folder of ours that include "$2" in file $1 names, or to nothing
# for a header from outside. The including file's own directory is searched first, as the
# compiler does.
find_included_folder() {
    target_folder=""
    if [ -e "${1%/*}/$2" ]; then
        target=${1%/*}/$2
        case $2 in
            *..*) target=$(realpath -m --relative-to=. "$target") ;;
        esac
    else
        target=$2
    fi
    case $target in
        */*) is_known_folder "${target%%/*}" && target_folder=${target%%/*} ;;
    esac
    return 0
}

failures=0
report() {
    echo "$1: $2" >&2
    failures=$((failures + 1))
}

missing_rules=""
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find . -path './.*' -prune -o -path './build*' -prune -o -type f \
    \( -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.h' -o -name '*.hpp' \) \
    -print | sed 's|^\./||' | grep / | sort >"$work/files"

while IFS= read -r file; do
    folder=${file%%/*}
    if ! allowed=$(allowed_folders "$folder"); then
        case " $missing_rules " in
            *" $folder "*) ;;
            *) missing_rules="$missing_rules $folder" ;;
        esac
        continue
    fi
    # Each include as "line quote header", the quote being " or <.
    sed -n "=;s/^[[:space:]]*#[[:space:]]*include[[:space:]]*\([\"<]\)\([^\">]*\)[\">].*/\1 \2/p" \
        "$file" | sed -n '/^[0-9][0-9]*$/{h;d;};/^["<] /{H;x;s/\n/ /p;}' >"$work/includes"
    while read -r line quote header; do
        if [ "$quote" = "<" ]; then
            if is_qt_header "$header" && ! qt_allowed "$folder"; then
                report "$file:$line" "$folder/ may not include Qt: <$header>"
            elif is_terminal_header "$header" && ! terminal_allowed "$folder"; then
                report "$file:$line" "$folder/ may not include terminal or ioctl headers: <$header>"
            elif is_windows_header "$header" && ! windows_allowed "$folder"; then
                report "$file:$line" "$folder/ may not include Windows headers: <$header>"
            fi
            # An angle include of one of our own headers is judged as a quoted one.
            [ -e "$header" ] || continue
        fi
        find_included_folder "$file" "$header"
        if [ -z "$target_folder" ] || [ "$allowed" = "*" ]; then
            continue
        fi
        case " $allowed " in
            *" $target_folder "*) ;;
            *) report "$file:$line" "$folder/ may not include $target_folder/: \"$header\"" ;;
        esac
    done <"$work/includes"
done <"$work/files"

for folder in $missing_rules; do
    report "$folder/" "no include rule for this folder in scripts/check-layers.sh"
done

if [ "$failures" -gt 0 ]; then
    echo "check-layers: $failures include rule violation(s)" >&2
    exit 1
fi
echo "check-layers: every include keeps to the layers"

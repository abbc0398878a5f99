#!/bin/sh
# The checks of the Debian package, one step per CTest test:
#
#   check_package.sh BUILD_DIR PACKAGE_BUILD_DIR DEB_NAME STEP [ARG...]
#
# The step "build" (given the programs of BUILD_DIR) chooses the package: PACKAGE_BUILD_DIR/DEB_NAME,
# made with the hardening flags by `make package`, when it exists and is newer than every one of
# those programs; else BUILD_DIR/DEB_NAME, which it makes with cpack from the binaries of
# BUILD_DIR. It unpacks the package into BUILD_DIR/package-unpacked, where the other steps look
# at its files, and notes its path in BUILD_DIR/package-checked for them.
set -eu

build_dir=$1
package_build_dir=$2
deb_name=$3
step=$4
shift 4

tree=$build_dir/package-unpacked
chosen=$build_dir/package-checked

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# A package of `make package` made before this tree's programs were last built may lack what
# they have; it is checked only when it is newer.
hardened_package_is_current() {
    [ -f "$package_build_dir/$deb_name" ] || return 1
    for program in "$@"; do
        [ "$package_build_dir/$deb_name" -nt "$program" ] || return 1
    done
}

if [ "$step" = build ]; then
    rm -rf "$tree" "$chosen"
    if hardened_package_is_current "$@"; then
        deb=$package_build_dir/$deb_name
    else
        deb=$build_dir/$deb_name
        (cd "$build_dir" && cpack --config CPackConfig.cmake) || fail "cpack"
    fi
    echo "checking $deb"
    dpkg-deb -x "$deb" "$tree"
    printf '%s\n' "$deb" >"$chosen"
    exit 0
fi
[ -f "$chosen" ] || fail "no package chosen: the step build has not run"
deb=$(cat "$chosen")

# A packaged program's --help (of the program, or with a command given of that command), run
# without a display as a user on a text console would.
help_of() {
    program=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tree/usr/bin/$program" "$@" --help
}

# The commands a program's --help lists, one a line.
listed_commands() {
    help_of "$1" | sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }'
}

# The options the --help of a program (or of one of its commands) lists, one a line.
listed_options() {
    help_of "$@" | grep -oE '(^|[][ ,|])--?[a-zA-Z][a-zA-Z-]*' | sed 's/^[][ ,|]//' | sort -u
}

case $step in
lintian)
    lintian --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"
    ;;
desktop-entry)
    # desktop-file-validate reports hints and warnings with exit code 0: any output is a fault.
    entry=$tree/usr/share/applications/$1.desktop
    [ -f "$entry" ] || fail "no desktop entry $entry"
    if ! out=$(desktop-file-validate "$entry" 2>&1) || [ -n "$out" ]; then
        printf '%s\n' "$out"
        fail "desktop-file-validate"
    fi
    ;;
appstream)
    # The metainfo file on its own, then together with the desktop entry and icons it names.
    metainfo=$tree/usr/share/metainfo/$1.metainfo.xml
    appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate"
    appstreamcli validate-tree --no-net --strict "$tree" || fail "appstreamcli validate-tree"
    ;;
apt-resolves)
    # What the package asks of the system resolves against its package lists: every field of
    # dependencies, whether or not this or another version of vlsetup is installed already.
    # (Asking apt to install the .deb itself tells nothing once the same version is installed.)
    depends=$(dpkg-deb --field "$deb" Depends)
    [ -n "$depends" ] || fail "the package declares no dependencies"
    for field in Pre-Depends Depends Recommends; do
        wanted=$(dpkg-deb --field "$deb" "$field")
        [ -n "$wanted" ] || continue
        out=$(apt-get satisfy --simulate "$wanted" 2>&1) || {
            printf '%s\n' "$out"
            fail "$field does not resolve: $wanted"
        }
    done
    ;;
help)
    # Without a display, as a user on a text console would run it.
    program=$1
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tree/usr/bin/$program" --help) ||
        fail "$program --help ended with exit code $?"
    printf '%s\n' "$out"
    printf '%s\n' "$out" | grep -q "$program" || fail "$program --help does not name the program"
    ;;
version)
    # The version each program gives is the package's: the one number a user matches.
    program=$1
    expected="$program (Varlo-Tork4 Setup) $(dpkg-deb --field "$deb" Version)"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tree/usr/bin/$program" --version) ||
        fail "$program --version ended with exit code $?"
    [ "$out" = "$expected" ] || fail "$program --version says \"$out\", not \"$expected\""
    ;;
udev-rule)
    # ModemManager is kept away only from the adapters the program knows: every rule that sets
    # ID_MM_DEVICE_IGNORE matches a USB vendor id and product ids, never a driver or a kernel
    # name alone (many modems share the converters' drivers and cdc_acm).
    rules=$tree/usr/lib/udev/rules.d/60-vlsetup.rules
    ignoring=$(grep -v '^[[:space:]]*#' "$rules" | grep 'ID_MM_DEVICE_IGNORE') ||
        fail "no rule keeps ModemManager away from an adapter"
    unbound=$(printf '%s\n' "$ignoring" |
        grep -vE 'ATTRS\{idVendor\}=="[0-9a-f]{4}".*ATTRS\{idProduct\}=="[0-9a-f]{4}(\|[0-9a-f]{4})*"') || true
    [ -z "$unbound" ] || fail "rules that keep ModemManager away without naming a USB vendor and product id: $unbound"
    ;;
manual)
    # Every command and option that the program's --help and each command's --help list is in
    # its manual page: a command as the first word of an entry, an option anywhere. The page is
    # read as roff source with its hyphens and font changes taken out.
    program=$1
    page=$tree/usr/share/man/man1/$program.1.gz
    [ -f "$page" ] || fail "no manual page $page"
    text=$(gzip -dc "$page" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g')
    commands=$(listed_commands "$program")
    options=$(for command in "" $commands; do listed_options "$program" $command; done | sort -u)
    [ -n "$options" ] || fail "$program --help lists no option"
    missing=""
    for command in $commands; do
        printf '%s\n' "$text" | grep -qE "^\.BR? ([^ ]+ \| )*$command( |\$)" ||
            missing="$missing $command"
    done
    for option in $options; do
        printf '%s\n' "$text" | grep -qF -- "$option" || missing="$missing $option"
    done
    [ -z "$missing" ] || fail "not in the manual page of $program:$missing"
    ;;
completion)
    # The bash completion the package installs completes every command the program's --help
    # lists, and after each command every option that command's --help lists. It runs in a bash
    # of its own with bash-completion's helpers stood in for, so the check needs no
    # bash-completion installed.
    program=$1
    script=$tree/usr/share/bash-completion/completions/$program
    [ -f "$script" ] || fail "no bash completion $script"
    function_name=_$(printf '%s' "$program" | tr - _)
    # Prints what completing the last of the words offers, one a line.
    complete_last() {
        bash -c '
            _init_completion() {
                words=("${COMP_WORDS[@]}")
                cword=$COMP_CWORD
                cur=${words[cword]}
                prev=${words[cword - 1]}
            }
            _filedir() { :; }
            compopt() { :; }
            script=$1
            function_name=$2
            shift 2
            . "$script"
            COMP_WORDS=("$@")
            COMP_CWORD=$(($# - 1))
            "$function_name"
            printf "%s\n" "${COMPREPLY[@]}"' complete_last "$script" "$function_name" "$@"
    }
    missing=""
    for command in $(listed_commands "$program"); do
        complete_last "$program" "$(printf '%s' "$command" | cut -c1-2)" | grep -qx "$command" ||
            missing="$missing $command"
        offered=$(complete_last "$program" "$command" -)
        for option in $(listed_options "$program" "$command"); do
            printf '%s\n' "$offered" | grep -qx -- "$option" || missing="$missing $command:$option"
        done
    done
    offered=$(complete_last "$program" -)
    for option in $(listed_options "$program"); do
        printf '%s\n' "$offered" | grep -qx -- "$option" || missing="$missing $option"
    done
    [ -z "$missing" ] || fail "not completed for $program:$missing"
    ;;
contents)
    # Every program with its manual page, and the files of the desktop and of udev.
    app_id=$1
    shift
    missing=""
    for path in usr/lib/udev/rules.d/60-vlsetup.rules usr/share/doc/vlsetup/copyright \
        usr/share/doc/vlsetup/changelog.gz; do
        [ -f "$tree/$path" ] || missing="$missing $path"
    done
    for program in "$@"; do
        [ -x "$tree/usr/bin/$program" ] || missing="$missing usr/bin/$program"
        [ -f "$tree/usr/share/man/man1/$program.1.gz" ] ||
            missing="$missing usr/share/man/man1/$program.1.gz"
    done
    if [ -n "$app_id" ]; then
        for size in 16 22 24 32 48 64 128; do
            icon=usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
            [ -f "$tree/$icon" ] || missing="$missing $icon"
        done
    fi
    [ -z "$missing" ] || fail "missing from the package:$missing"
    ;;
*)
    fail "unknown step $step"
    ;;
esac

#!/bin/sh
# Checks the include rules of the layers (the Layers section of DESIGN.md) over every C++ source
# under the source root: each folder includes only the folders below it, the command siblings
# never include each other, Qt only in gui/, the POSIX headers only in posix/ (the terminal and
# ioctl headers among them), <windows.h> and its family only in win32/ and the native window
# (win32gui/); the tests, benchmarks and fuzz targets, and the simulator for the POSIX headers,
# may include what they need.
# Prints each offending include as file:line and fails when there is one, or when a folder has
# no rule yet (a new folder gets its row below before it gets code).
#
# Usage: scripts/check-layers.sh [source root]   (default: the checkout this script is in)
# Plain POSIX sh and awk: one find and one awk pass over every file, whether called directly or
# as `sh check-layers.sh`.
set -eu

root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"

# Every file of the tree (so that an include can be told to be one of ours), in name order, into
# one awk program (quoted for the shell: no apostrophe may stand in it, comments included).
find . -path './.*' -prune -o -path './build*' -prune -o -type f -print | sed 's|^\./||' |
    LC_ALL=C sort | awk '
function words(list, set,    parts, n, i) {
    n = split(list, parts, " ")
    for (i = 1; i <= n; i++) set[parts[i]] = 1
}

BEGIN {
    subsystems_below_commands = "controller link line core platform resources"
    commands = "params update isp motor"
    subsystems = "app " commands " " subsystems_below_commands
    backends = "posix win32 sim headless"
    front_ends = "gui win32gui cli vlupd"
    words(subsystems " " backends " backends " front_ends " tests bench fuzz packaging", known)
}

# The folders of ours that a file in folder f may include, itself always among them; "*" for
# any, "" for a folder without a rule.
function allowed_folders(f) {
    if (f == "platform") return "platform"
    if (f == "core") return "core platform"
    if (f == "resources") return "resources"
    if (f == "line") return "line core platform resources"
    if (f == "link") return "link line core platform resources"
    if (f == "controller") return "controller link line core platform resources"
    if (f == "params" || f == "update" || f == "isp" || f == "motor")
        return f " " subsystems_below_commands
    if (f == "app") return subsystems
    # The backends implement the platform interfaces; the reasons the serial port and the ports
    # file give the user are catalogue texts with their facts filled in. The headless form is
    # built from the dialog templates.
    if (f == "posix" || f == "win32") return f " platform core resources"
    if (f == "sim") return f " platform"
    if (f == "headless") return "headless platform resources"
    # The backends of the system, made once for the front ends: one of each interface.
    if (f == "backends") return "backends core platform resources posix win32"
    # Front ends wire backends into the state and run the subsystems; only gui/ is Qt. The
    # native Win32 window is a front end beside gui/.
    if (f == "gui" || f == "cli" || f == "vlupd" || f == "win32gui")
        return f " " subsystems " " backends " backends"
    if (f == "tests" || f == "bench" || f == "fuzz") return "*"
    # Build-time helpers of the package (the icon sizes), no part of the program.
    if (f == "packaging") return "packaging"
    return ""
}

function is_test_tree(f) {
    return f == "tests" || f == "bench" || f == "fuzz"
}

# The system headers: which folders may include each family.
function qt_allowed(f) { return f == "gui" || f == "packaging" || is_test_tree(f) }
function terminal_allowed(f) { return f == "posix" || is_test_tree(f) }
function posix_allowed(f) { return f == "posix" || f == "sim" || is_test_tree(f) }
function windows_allowed(f) { return f == "win32" || f == "win32gui" || is_test_tree(f) }

function is_qt_header(h) {
    return h ~ /^Q[A-Za-z]+(\/|$)/ || h ~ /^Qt[A-Za-z]*\//
}

function is_terminal_header(h) {
    return h ~ /^(termios\.h|sys\/ioctl\.h|sys\/ttycom\.h|pty\.h|asm\/termbits\.h|asm\/termios\.h|asm\/ioctls\.h|linux\/serial\.h|linux\/termios\.h|linux\/tty.*\.h)$/
}

# The POSIX headers that stand for a call to the system: files, processes, users, directories.
function is_posix_header(h) {
    return h ~ /^(fcntl\.h|unistd\.h|termios\.h|pwd\.h|dirent\.h|sys\/.*)$/
}

# <windows.h> and the headers of the Win32 API that come with it or beside it.
function is_windows_header(h) {
    return h ~ /^(windows\.h|windowsx\.h|win[a-z].*\.h|setupapi\.h|devguid\.h|devpkey\.h|cfgmgr32\.h|initguid\.h|timeapi\.h|mmsystem\.h|shellapi\.h|shlobj\.h|shlwapi\.h|knownfolders\.h|commctrl\.h|commdlg\.h|objbase\.h|ole2\.h|fileapi\.h|handleapi\.h|processenv\.h|synchapi\.h|sysinfoapi\.h|io\.h|direct\.h)$/
}

# The rule a system header of file in folder f breaks, or "".
function system_header_rule(f, h) {
    if (is_qt_header(h) && !qt_allowed(f)) return "Qt"
    if (is_terminal_header(h) && !terminal_allowed(f)) return "terminal or ioctl headers"
    if (is_posix_header(h) && !posix_allowed(f)) return "POSIX headers"
    if (is_windows_header(h) && !windows_allowed(f)) return "Windows headers"
    return ""
}

# path with its "." and ".." steps taken, as realpath -m --relative-to=. gives it.
function normalized(path,    parts, n, i, kept, k, out) {
    n = split(path, parts, "/")
    k = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == ".." && k > 0 && kept[k] != "..") { k--; continue }
        kept[++k] = parts[i]
    }
    out = ""
    for (i = 1; i <= k; i++) out = out (i > 1 ? "/" : "") kept[i]
    return out == "" ? "." : out
}

# The folder of ours that include h in file names, or "" for a header from outside. The
# directory of the including file is searched first, as the compiler does.
function included_folder(file, h,    dir, target, top) {
    dir = file
    sub(/\/[^\/]*$/, "", dir)
    target = dir "/" h
    if (h ~ /\.\./) target = normalized(target)
    if (!(target in present)) {
        target = h
    }
    if (target !~ /\//) return ""
    top = target
    sub(/\/.*/, "", top)
    return top in known ? top : ""
}

function report(where, what) {
    print where ": " what
    failures++
}

function check_file(file,    f, allowed, line, number, rest, quote, h, rule, target) {
    f = file
    sub(/\/.*/, "", f)
    allowed = allowed_folders(f)
    if (allowed == "") {
        if (!(f in missing)) {
            missing[f] = 1
            missing_order[++missing_count] = f
        }
        return
    }
    number = 0
    while ((getline line < file) > 0) {
        number++
        if (line !~ /^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*[">]/) continue
        rest = line
        sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*/, "", rest)
        quote = substr(rest, 1, 1)
        h = substr(rest, 2)
        sub(/[">].*/, "", h)
        if (quote == "<") {
            rule = system_header_rule(f, h)
            if (rule != "") report(file ":" number, f "/ may not include " rule ": <" h ">")
            # An angle include of one of our own headers is judged as a quoted one.
            if (!(h in present)) continue
        }
        target = included_folder(file, h)
        if (target == "" || allowed == "*") continue
        if (index(" " allowed " ", " " target " ") == 0)
            report(file ":" number, f "/ may not include " target "/: \"" h "\"")
    }
    close(file)
}

{
    present[$0] = 1
    if ($0 ~ /\// && $0 ~ /\.(cpp|cc|c|h|hpp)$/) sources[++source_count] = $0
}

END {
    for (i = 1; i <= source_count; i++) check_file(sources[i])
    for (i = 1; i <= missing_count; i++)
        report(missing_order[i] "/", "no include rule for this folder in scripts/check-layers.sh")
    if (failures > 0) {
        print "check-layers: " failures " include rule violation(s)"
        exit 1
    }
}' >&2

echo "check-layers: every include keeps to the layers"

#!/usr/bin/env bash
# Installs the built program as a household would get it and checks the result:
#  - `cmake --install` into a prefix (with a space in its path) and, staged, through DESTDIR;
#  - the desktop entry and the metainfo pass desktop-file-validate and appstreamcli, and the
#    metainfo's screenshots are those in packaging/screenshots/ at the sizes it gives;
#  - the icon is there at every size, and the entry's Exec names the installed program;
#  - the updater is installed in the helper folder;
#  - the man page kelvor-ledger(1), in English and in Chinese, is installed and reads cleanly;
#  - the manual is installed in the data folder, the same pages as in the source;
#  - the installed program answers --version without a desktop, and --help names its manual;
#  - that program, started headless in a throwaway home with the source and build folders
#    hidden, finds its pictures and writes the report images, then ends cleanly on SIGTERM.
#
# Usage: check-install.sh <cmake> <build folder> <source folder>
set -euo pipefail

CMAKE=$1
BUILD=$(cd "$2" && pwd)
SOURCE=$(cd "$3" && pwd)
ID=io.kelvor.Ledger
TITLE=棠溪舟家庭记账软件

WORK=$(mktemp -d)
PROGRAM_PID=
cleanup() {
    if [[ -n $PROGRAM_PID ]]; then kill -KILL "$PROGRAM_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# png_size FILE: "WIDTHxHEIGHT" from the PNG header
png_size() {
    local bytes
    [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || return 1
    read -ra bytes < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((bytes[2] << 8) | bytes[3]))x$(((bytes[6] << 8) | bytes[7]))"
}

check_installed_tree() { # check_installed_tree ROOT EXPECTED_EXEC_LINE
    local root=$1 exec_line=$2 out size
    local entry=$root/share/applications/$ID.desktop

    [[ -x $root/bin/kelvor-ledger ]] || fail "no program in $root/bin"
    [[ -x $root/libexec/kelvor-ledger/kelvor-ledger-updater ]] || fail "no updater in $root/libexec/kelvor-ledger"
    [[ -f $entry ]] || fail "no desktop entry in $root/share/applications"
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    if grep -Eq ': (error|warning): ' <<<"$out"; then fail "desktop-file-validate: $out"; fi
    grep -qxF "Name=$TITLE" "$entry" || fail "desktop entry lacks the name $TITLE"
    grep -qxF "$exec_line" "$entry" || fail "desktop entry: expected '$exec_line', got '$(grep '^Exec=' "$entry")'"
    grep -qxF "Icon=$ID" "$entry" || fail "desktop entry does not name the icon $ID"

    [[ -f $root/share/metainfo/$ID.metainfo.xml ]] || fail "no metainfo in $root/share/metainfo"
    # validate-tree also checks that the launchable desktop entry is installed beside it.
    out=$(appstreamcli validate-tree --no-net --no-color "$root" 2>&1) || fail "appstreamcli: $out"

    for size in 16 24 32 48 64 128 256; do
        local icon=$root/share/icons/hicolor/${size}x${size}/apps/$ID.png actual
        actual=$(png_size "$icon") || fail "icon $icon is missing or not a PNG"
        [[ $actual == "${size}x${size}" ]] || fail "icon $icon is $actual"
    done
    grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$ID.svg" || fail "no scalable icon"

    local manual=$root/share/kelvor-ledger/help
    [[ -f $manual/index.html ]] || fail "no manual in $manual"
    diff -r -x CMakeLists.txt "$SOURCE/help" "$manual" >/dev/null \
        || fail "the installed manual differs from help/: $(diff -rq -x CMakeLists.txt "$SOURCE/help" "$manual")"

    local page
    for page in "$root/share/man/man1/kelvor-ledger.1" "$root/share/man/zh_CN/man1/kelvor-ledger.1"; do
        [[ -f $page ]] || fail "no man page $page"
        out=$(groff -man -ww -z -K utf8 -Tutf8 "$page" 2>&1) || fail "groff $page: $out"
        [[ -z $out ]] || fail "the man page $page does not read cleanly: $out"
    done
}

# --- the screenshots the metainfo announces are the project's own, at the sizes it says ---------
while read -r width height name; do
    shot=$SOURCE/packaging/screenshots/$name
    actual=$(png_size "$shot") || fail "the metainfo shows $name, which packaging/screenshots/ lacks"
    [[ $actual == "${width}x${height}" ]] || fail "$name is $actual, the metainfo says ${width}x${height}"
done < <(sed -nE 's|.*<image [^>]*width="([0-9]+)" height="([0-9]+)">[^<]*/([^/<]+)</image>.*|\1 \2 \3|p' \
    "$SOURCE/packaging/$ID.metainfo.xml")
grep -q '<screenshot' "$SOURCE/packaging/$ID.metainfo.xml" || fail "the metainfo shows no screenshot"

# --- a prefix of the user's choice ------------------------------------------------------------
PREFIX="$WORK/my programs"
"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || fail "cmake --install: $(cat "$WORK/install.log")"
check_installed_tree "$PREFIX" "Exec=\"$PREFIX/bin/kelvor-ledger\""

# --- staged for a package: DESTDIR is not part of the installed paths -------------------------
STAGE=$WORK/stage
DESTDIR=$STAGE "$CMAKE" --install "$BUILD" --prefix /opt/kelvor-ledger >"$WORK/stage.log" \
    || fail "cmake --install with DESTDIR: $(cat "$WORK/stage.log")"
check_installed_tree "$STAGE/opt/kelvor-ledger" "Exec=/opt/kelvor-ledger/bin/kelvor-ledger"

# --- the installed program explains itself without a desktop ---------------------------------
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PREFIX/bin/kelvor-ledger" --version 2>&1) \
    || fail "the installed program --version: $out"
[[ $out == *"kelvor-ledger) 8.0"* ]] || fail "the installed program --version said: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PREFIX/bin/kelvor-ledger" --help 2>&1) \
    || fail "the installed program --help: $out"
grep -qxF "使用手册: $PREFIX/share/kelvor-ledger/help/index.html" <<<"$out" \
    || fail "the installed program's --help does not name its manual: $out"

# --- the installed program runs on its own ----------------------------------------------------
HOME_DIR=$WORK/home
mkdir -p "$HOME_DIR"/{kelvor,home,config,data,cache,runtime}
chmod 700 "$HOME_DIR/runtime"
REPORT_DIR=$HOME_DIR/kelvor/$TITLE/Html

# With permission to mount (root), the source and build folders are hidden from the program, so
# that anything it still took from them would be missing.
launcher=()
if unshare --mount true 2>/dev/null; then
    launcher=(unshare --mount -- sh -c 'mount -t tmpfs tmpfs "$1" && mount -t tmpfs tmpfs "$2" && shift 2 && exec "$@"'
              hide "$BUILD" "$SOURCE")
else
    echo "note: the source and build folders cannot be hidden here (no mount namespace)" >&2
fi

cd "$WORK"
env KELVOR_ROOT="$HOME_DIR/kelvor" HOME="$HOME_DIR/home" XDG_CONFIG_HOME="$HOME_DIR/config" \
    XDG_DATA_HOME="$HOME_DIR/data" XDG_CACHE_HOME="$HOME_DIR/cache" XDG_RUNTIME_DIR="$HOME_DIR/runtime" \
    KELVOR_UPDATE_URL=http://127.0.0.1:9 QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
    "${launcher[@]}" "$PREFIX/bin/kelvor-ledger" >"$WORK/program.log" 2>&1 &
PROGRAM_PID=$!

pictures_written() {
    local i
    for i in 1 2 3 4 5 6 7 8 9; do
        cmp -s "$SOURCE/resources/pictures/pic$i.gif" "$REPORT_DIR/pic$i.gif" || return 1
    done
}
for _ in $(seq 300); do
    pictures_written && break
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the installed program ended early: $(cat "$WORK/program.log")"
    sleep 0.1
done
pictures_written || fail "the installed program did not write its report images: $(cat "$WORK/program.log")"
[[ -f $HOME_DIR/kelvor/$TITLE/Data/home.mdb ]] || fail "the installed program made no book"

kill -TERM "$PROGRAM_PID"
status=0
wait "$PROGRAM_PID" || status=$?
PROGRAM_PID=
[[ $status -eq 0 ]] || fail "the installed program ended with status $status: $(cat "$WORK/program.log")"
[[ ! -d $REPORT_DIR ]] || fail "the installed program left its report folder behind at exit"

echo "installed layout, desktop files and the installed program: all checks passed"

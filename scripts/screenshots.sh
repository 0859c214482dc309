#!/usr/bin/env bash
# Makes the pictures of the program's windows: those of the manual (help/pictures/) and those
# the software centres show (packaging/screenshots/). The program runs on a virtual screen in a
# throwaway home, on a family's book (tools/screenshots/family-book.sql), with the clock fixed,
# so that running this again after a window has changed gives the same pictures but for that
# window. Needs what ./scripts/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE=$PWD

./scripts/build.sh --target kelvor-ledger screenshot-tour manual

WORK=/tmp/kelvor-screenshots
rm -rf "$WORK"
mkdir -p "$WORK"/{config,data,cache,runtime,pictures} "$WORK/home/family"
chmod 700 "$WORK/runtime"
# A home as a family's computer has it: the data root is ~/Kelvor, as the window's title shows.
export HOME=$WORK/home/family XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data \
    XDG_CACHE_HOME=$WORK/cache XDG_RUNTIME_DIR=$WORK/runtime
unset KELVOR_ROOT
# The pictures show the addresses a family sees, so no address is overridden: the tour runs in
# a network of its own (below), which nothing can leave.
unset KELVOR_UPDATE_URL KELVOR_SERVICE_URL KELVOR_SERVICE_KEY KELVOR_HOME_PAGE KELVOR_SHARE_SERVICE \
    KELVOR_MAKER_SITE KELVOR_PHONE_SERVICE_ADDRESSES
export LANG=C.UTF-8 LC_ALL=C.UTF-8
if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
screen=(xvfb-run -a -s "-screen 0 1280x800x24")

# A household's network in a network namespace: loopback and one LAN address, 192.168.1.10, on a
# pair of virtual interfaces that lead nowhere. The phone service the tour turns on listens
# there as it would at home, and every request to the internet fails at once.
home_network() {
    local as_root=()
    [[ $(id -u) -eq 0 ]] || as_root=(--map-root-user)
    unshare "${as_root[@]}" --net -- sh -c '
        ip link set lo up &&
        ip link add lan0 type veth peer name lan1 &&
        ip addr add 192.168.1.10/24 dev lan0 &&
        ip link set lan1 up && ip link set lan0 up &&
        exec "$@"' home-network "$@"
}

# The program makes its book at the first start; a polite end lets it close the book.
"${screen[@]}" timeout -s TERM 8 ./build/kelvor-ledger >"$WORK/first-start.log" 2>&1 || true
BOOK="$HOME/Kelvor/棠溪舟家庭记账软件/Data/home.mdb"
[[ -f $BOOK ]] || { echo "the program made no book: $(cat "$WORK/first-start.log")" >&2; exit 1; }
rm -rf "$HOME/Kelvor/棠溪舟家庭记账软件/Bak"
sqlite3 "$BOOK" <"$SOURCE/tools/screenshots/family-book.sql"
# A second book, kept with a password, for the book list.
sqlite3 "$BOOK" ".backup '$HOME/Kelvor/棠溪舟家庭记账软件/Data/我的账目1.mdb'"
sqlite3 "$HOME/Kelvor/棠溪舟家庭记账软件/Data/我的账目1.mdb" \
    "delete from home_sz; update home_zbname set name='2026年国庆旅行', pass='travel'; update home_texts set MyTexts='', ModifyTime='';"

# A WeChat Pay bill where a family's downloads go, for the import window.
BILL="$HOME/下载/微信支付账单(20261201-20261210).csv"
mkdir -p "$(dirname "$BILL")"
cp "$SOURCE/tools/screenshots/wechat-bill.csv" "$BILL"

# Inside the namespace the user is root, which the web engine's sandbox refuses.
QTWEBENGINE_DISABLE_SANDBOX=1 home_network "${screen[@]}" ./build/tools/screenshots/screenshot-tour \
    "$WORK/pictures" "$BILL"

mkdir -p help/pictures packaging/screenshots
cp "$WORK"/pictures/*.png help/pictures/
for name in main-window entry-editor statistics-period statistics-notes; do
    cp "$WORK/pictures/$name.png" packaging/screenshots/
done
echo "pictures written to help/pictures/ and packaging/screenshots/"

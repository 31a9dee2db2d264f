#!/usr/bin/env bash
# By hand, not in the test command (it takes many minutes and downloads the
# package's dependencies): the Debian package on a clean Debian 12.
#   1. a minimal Debian 12 made by debootstrap (or ROOT, one made before and
#      never used for this check; "clean" means no tessarine installed);
#   2. apt-get install ./tessarine_*.deb inside it: every dependency comes
#      from Debian's mirror;
#   3. as a user of that system: tessarine-practice --auto --seed 3 --games 1
#      must finish its game; tessarine must show its window on a private
#      Xvfb (screenshot in build/debian12-check/), and its Options OK saves
#      the settings in the user's folder (the program's folder, /usr/bin,
#      is not the user's to write);
#   4. apt-get remove: none of the package's files is left, the user's
#      settings are.
# Sizes and times are printed. The mirror is the one this machine's apt uses
# (MIRROR=... to choose another).
# usage: scripts/debian-install-check.sh DEB [ROOT]
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -ge 1 && -f $1 ]] || { echo "usage: $0 tessarine_VERSION_amd64.deb [ROOT]"; exit 2; }
[[ $(id -u) -eq 0 ]] || { echo "$0: debootstrap and chroot need root"; exit 2; }
deb=$(realpath "$1")
root=$(realpath -m "${2:-build/debian12-root}")
out=$(realpath -m build/debian12-check)
mkdir -p "$out"
rm -f "$out"/*.png
failures=0
check() { # check WHAT COMMAND...: one line per check
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

mirror() {
    # The first Debian archive (not the security one) in apt's sources.
    local uri
    uri=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk '$1 == "deb" && $2 !~ /security/ { print $2; exit }')
    if [[ -z $uri ]]; then
        uri=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
            awk '/^URIs:/ && $2 !~ /security/ { print $2; exit }')
    fi
    echo "${MIRROR:-$uri}"
}

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
as_player() {
    chroot --userspec=player:player "$root" env -i PATH=/usr/bin:/bin HOME=/home/player \
        LANG=C.UTF-8 "$@"
}

mounted=()
xvfb=""
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
}
trap cleanup EXIT
mount_in() { # mount_in TARGET MOUNT-ARGS...
    mkdir -p "$root$1"
    mount "${@:2}" "$root$1"
    mounted+=("$root$1")
}

# --- 1. a clean Debian 12 ---------------------------------------------------
if [[ ! -x $root/bin/bash ]]; then
    start=$SECONDS
    echo "=== debootstrap --variant=minbase bookworm into $root"
    debootstrap --variant=minbase bookworm "$root" "$(mirror)" >"$out/debootstrap.log" 2>&1 ||
        { tail -20 "$out/debootstrap.log"; exit 1; }
    echo "debootstrap took $((SECONDS - start)) s"
fi
if chroot "$root" dpkg-query -W tessarine >/dev/null 2>&1; then
    echo "$root already had tessarine installed: not a clean system"
    exit 1
fi
echo "clean system: $(du -sh --exclude=proc --exclude=sys --exclude=dev "$root" | cut -f1)"

mount_in /proc -t proc proc
mount_in /dev --bind /dev
mount_in /dev/pts --bind /dev/pts
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
debname=$(basename "$deb")

# --- 2. install --------------------------------------------------------------
start=$SECONDS
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "/tmp/$debname" >"$out/install.log" 2>&1 ||
    { tail -20 "$out/install.log"; exit 1; }
grep -E '^(Need to get|After this operation)|newly installed' "$out/install.log"
echo "apt-get install took $((SECONDS - start)) s"
echo "installed system: $(du -sh --exclude=proc --exclude=sys --exclude=dev "$root" | cut -f1)"
check "tessarine is installed" in_root dpkg-query -W tessarine
version=$(dpkg-deb -f "$deb" Version)
check "tessarine-practice --version says $version" \
    bash -c "[[ \"\$(chroot '$root' tessarine-practice --version)\" == 'tessarine-practice $version' ]]"

in_root useradd -m player 2>/dev/null || true

# --- 3. run -------------------------------------------------------------------
start=$SECONDS
rc=0
as_player tessarine-practice --auto --seed 3 --games 1 >"$out/practice.log" 2>&1 || rc=$?
tail -4 "$out/practice.log"
echo "tessarine-practice --auto took $((SECONDS - start)) s"
check "tessarine-practice --auto --seed 3 --games 1 finishes its game" test "$rc" -eq 0

# The X server runs outside; its socket folder is lent to the system inside.
rm -f "$out/display.txt"
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$out/display.txt" 2>"$out/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [[ -s $out/display.txt ]] && break
    sleep 0.1
done
number=$(head -1 "$out/display.txt")
[[ -n $number ]] || { echo "Xvfb did not start"; exit 1; }
mount_in /tmp/.X11-unix --bind /tmp/.X11-unix
state=/home/player/state.txt
commands=/home/player/commands.txt
as_player env DISPLAY=":$number" GSETTINGS_BACKEND=memory SDL_AUDIODRIVER=dummy \
    TESSARINE_TEST_STATE=$state TESSARINE_TEST_COMMANDS=$commands tessarine \
    >"$out/tessarine.log" 2>&1 &
assistant=$!
for _ in $(seq 80); do
    [[ -s $root$state ]] && break
    sleep 0.25
done
sleep 2
DISPLAY=":$number" import -window root "$out/tessarine.png"
check "tessarine runs and reports its panes" grep -q '^pane0' "$root$state"
echo "the assistant's window: $out/tessarine.png"
# Options, then OK: the settings are written where the player may write.
echo "command 32771" >"$root$commands"
for _ in $(seq 40); do
    grep -q '^dialog ' "$root$state" 2>/dev/null && ! grep -q '^dialog none' "$root$state" && break
    sleep 0.25
done
DISPLAY=":$number" import -window root "$out/tessarine-options.png"
echo "end-dialog OK" >"$root$commands"
settings=$root/home/player/.config/tessarine/Quorvanta.ini
for _ in $(seq 40); do
    [[ -s $settings ]] && break
    sleep 0.25
done
kill "$assistant" 2>/dev/null
wait "$assistant" 2>/dev/null || true
check "Options OK saved the settings in ~/.config/tessarine" test -s "$settings"
check "nothing was written beside the program" test ! -e "$root/usr/bin/Quorvanta.ini"

# --- 4. remove ------------------------------------------------------------------
start=$SECONDS
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y tessarine >"$out/remove.log" 2>&1
echo "apt-get remove took $((SECONDS - start)) s"
left=()
while read -r path; do
    path=${path#.}
    [[ -z $path || -d $root$path ]] && continue
    [[ -e $root$path ]] && left+=("$path")
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)
check "no file of the package is left (${#left[@]} left: ${left[*]})" test ${#left[@]} -eq 0
# Folders the package made that are left must be someone else's too.
strays=()
while read -r path; do
    path=${path#.}
    path=${path%/}
    [[ -z $path || ! -d $root$path ]] && continue
    if ! in_root dpkg-query -S "$path" >/dev/null 2>&1; then
        strays+=("$path")
    fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep '/$')
check "no folder of the package is left (${#strays[@]}: ${strays[*]})" test ${#strays[@]} -eq 0
check "the player's settings are left" test -s "$settings"

echo "$((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[[ $failures -eq 0 ]]

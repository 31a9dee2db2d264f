#!/usr/bin/env bash
# The Debian package, made by CPack from a built tree and checked (called by
# scripts/test.sh after the release build; also runs by itself):
#   - tessarine_<version>_amd64.deb is made, its version the project's;
#   - lintian finds no error and no warning (its informational tags are
#     printed, not counted);
#   - its dependencies came from dpkg-shlibdeps, with fonts-liberation;
#   - its menu entries pass desktop-file-validate, its AppStream record
#     appstreamcli validate (offline), its manual pages man --warnings;
#   - its icons are PNG pictures of the sizes their folders name;
#   - the packaged tessarine-practice --version says the package's version.
# Ends with one line "N passed, N failed". On a clean Debian 12 the package
# is tried by hand: scripts/debian-install-check.sh.
#
#   scripts/package.sh [BUILD]       (BUILD: build/release)
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=$build/package-check
rm -rf "$out"
mkdir -p "$out"
passed=0
failed=0
check() { # check WHAT COMMAND...
    local what=$1
    shift
    if "$@" >"$out/check.log" 2>&1; then
        passed=$((passed + 1))
        echo "ok: $what"
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
        head -20 "$out/check.log"
    fi
}
finish() {
    echo "${passed} passed, ${failed} failed"
    [[ $failed -eq 0 ]]
    exit
}

start=$SECONDS
if ! cmake --build "$build" --target tessarine tessarine-practice install_files >"$out/build.log" 2>&1; then
    tail -20 "$out/build.log"
    failed=$((failed + 1))
    finish
fi
rm -f "$build"/tessarine_*.deb
if ! (cd "$build" && cpack -G DEB) >"$out/cpack.log" 2>&1; then
    tail -20 "$out/cpack.log"
    failed=$((failed + 1))
    finish
fi
version=$(sed -nE 's/^CMAKE_PROJECT_VERSION:STATIC=(.*)/\1/p' "$build/CMakeCache.txt")
deb=$build/tessarine_${version}_amd64.deb
check "the package is $(basename "$deb")" test -f "$deb"
[[ -f $deb ]] || finish
echo "package: $(du -k "$deb" | cut -f1) kB, made in $((SECONDS - start)) s"

tree=$out/tree
dpkg-deb -x "$deb" "$tree"
check "its control file names version $version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
check "it depends on fonts-liberation and the libraries the programs link" \
    bash -c "grep -q 'fonts-liberation' <<<'$depends' && grep -q 'libwxgtk3.2' <<<'$depends' &&
             grep -q 'libcurl' <<<'$depends' && grep -q 'libxtst6' <<<'$depends'"

lintian_clean() {
    lintian -I "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$out/lintian.log"
    ! grep -qE '^[EW]: ' "$out/lintian.log"
}
check "lintian: no error, no warning" lintian_clean
grep -E '^I: ' "$out/lintian.log" | sed 's/^/  lintian /' | sort -u

check "desktop-file-validate: both menu entries" \
    desktop-file-validate "$tree"/usr/share/applications/*.desktop
check "appstreamcli validate --no-net" \
    appstreamcli validate --no-net "$tree"/usr/share/metainfo/*.metainfo.xml
man_clean() {
    local page
    for page in "$tree"/usr/share/man/man1/*.1.gz; do
        [[ -z $(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ]] || return 1
    done
}
check "man --warnings: both manual pages" man_clean
icons_sized() {
    local size n=0
    for size in 16 22 24 32 48 64 128 256; do
        file "$tree/usr/share/icons/hicolor/${size}x${size}/apps/tessarine.png" |
            grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || return 1
        n=$((n + 1))
    done
    [[ $n -eq 8 ]]
}
check "icons: PNG pictures from 16 to 256 pixels" icons_sized
check "tessarine-practice --version says $version" \
    test "$("$tree/usr/bin/tessarine-practice" --version)" = "tessarine-practice $version"
echo "package checks took $((SECONDS - start)) s"
finish

#!/usr/bin/env bash
# The Windows installer, under wine (called by scripts/windows.sh, which has
# made the build, the wine prefix and the X server):
#   - CPack makes it with NSIS (makensis): tessarine-<version>-setup.exe;
#   - the programs in it need no DLL but Windows' own (they are linked
#     statically);
#   - it installs silently (/S) into Program Files\Tessarine, with the
#     Start menu entries;
#   - the installed tessarine.exe plays the end-to-end game of
#     scripts/windows-e2e.sh (unless WINDOWS_E2E=0), its folder closed to new files as Program Files
#     is to a standard user: the settings the player had beside it are
#     carried over to %APPDATA%\Tessarine, and Options OK saves them there;
#   - the uninstaller (/S) removes every file the installer put there and
#     leaves the player's settings.
# Ends with one line "N passed, N failed".
#
#   scripts/windows-installer.sh OUT        (OUT: build/windows)
set -uo pipefail
cd "$(dirname "$0")/.."
out=$1
build=$out/build
passed=0
failed=0
check() { # check WHAT COMMAND...
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok: $what"
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
    fi
}
finish() {
    wineserver -k >/dev/null 2>&1
    echo "${passed} passed, ${failed} failed"
    [[ $failed -eq 0 ]]
    exit
}

start=$SECONDS
rm -f "$build"/tessarine-*-setup.exe
if ! (cd "$build" && cpack -G NSIS) >"$out/cpack.log" 2>&1; then
    tail -20 "$out/cpack.log"
    failed=$((failed + 1))
    finish
fi
version=$(sed -nE 's/^CMAKE_PROJECT_VERSION:STATIC=(.*)/\1/p' "$build/CMakeCache.txt")
setup=$build/tessarine-${version}-setup.exe
check "the installer is $(basename "$setup")" test -f "$setup"
[[ -f $setup ]] || finish
echo "installer: $(du -k "$setup" | cut -f1) kB, made in $((SECONDS - start)) s"

# Windows' own DLLs only: nothing of MinGW's runtime needs to go along.
system_dlls_only() {
    local exe dll
    for exe in "$build/gui/win32/tessarine.exe" "$build/tools/practice/tessarine-practice.exe"; do
        while read -r dll; do
            case ${dll,,} in
            kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | comdlg32.dll | shell32.dll | \
                advapi32.dll | ws2_32.dll | winhttp.dll | winmm.dll | msvcrt.dll | ole32.dll | \
                shlwapi.dll | api-ms-win-*) ;;
            *) echo "$(basename "$exe") needs $dll"; return 1 ;;
            esac
        done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p')
    done
}
check "the programs need only Windows' own DLLs" system_dlls_only

# --- install ------------------------------------------------------------------
start=$SECONDS
chmod +x "$setup" # wine runs a file without it through the shell's file types
wine "$setup" /S >"$out/setup.log" 2>&1
wineserver -w
echo "silent install took $((SECONDS - start)) s"
drive_c=$WINEPREFIX/drive_c
folder="$drive_c/Program Files/Tessarine"
installed=(tessarine.exe tessarine-practice.exe Uninstall.exe)
all_there() {
    local f
    for f in "${installed[@]}"; do [[ -f $folder/$f ]] || return 1; done
}
check "installed: ${installed[*]} in Program Files\\Tessarine" all_there
echo "installed: $(cd "$folder" && ls | tr '\n' ' ')"
mapfile -t links < <(find "$drive_c" -path '*Start Menu*' -name '*.lnk' -path '*Tessarine*')
printf 'Start menu: %s\n' "${links[@]#"$drive_c/"}"
named_links() {
    printf '%s\n' "${links[@]}" | grep -q '/Tessarine\.lnk$' &&
        printf '%s\n' "${links[@]}" | grep -q '/Tessarine Practice Table\.lnk$'
}
check "Start menu: the assistant and the practice table" named_links
[[ -f $folder/tessarine.exe ]] || finish

# --- the installed program plays ---------------------------------------------------
appdata=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
appdata=$(winepath -u "$appdata" 2>/dev/null)
appdata=${appdata%/}
settings=$appdata/Tessarine/Quorvanta.ini
rm -rf "$appdata/Tessarine"
if [[ "${WINDOWS_E2E:-1}" != 0 ]]; then
    start=$SECONDS
    if E2E_INSTALLED=$folder bash scripts/windows-e2e.sh "$out" >"$out/e2e.log" 2>&1; then
        check "the installed tessarine.exe plays the end-to-end game" true
    else
        check "the installed tessarine.exe plays the end-to-end game" false
        tail -15 "$out/e2e.log"
    fi
    tail -3 "$out/e2e.log"
    echo "the game under wine took $((SECONDS - start)) s"
    chmod u+w "$folder" # as an administrator uninstalling may write there
    check "its settings are in %APPDATA%\\Tessarine, carried over and saved there" \
        bash -c "grep -q '^newstuck=0' '$settings' && grep -q '^PlaySpeed:=' '$settings'"
    check "nothing was saved beside the program" bash -c "! grep -q '^PlaySpeed:=' '$folder/Quorvanta.ini'"
fi

# --- uninstall ------------------------------------------------------------------------
start=$SECONDS
# As from the system's list of programs: the uninstaller copies itself to
# the temporary folder and runs from there, so that it can remove its own
# file too; wineserver -w waits for that copy to end.
wine "$folder/Uninstall.exe" /S >"$out/uninstall.log" 2>&1
wineserver -w
echo "silent uninstall took $((SECONDS - start)) s"
none_left() {
    local f left=()
    for f in "${installed[@]}"; do [[ -e $folder/$f ]] && left+=("$f"); done
    for f in "${links[@]}"; do [[ -e $f ]] && left+=("$f"); done
    [[ ${#left[@]} -eq 0 ]] || { echo "left: ${left[*]}"; return 1; }
}
check "the uninstaller removed every installed file and Start menu entry" none_left
if [[ "${WINDOWS_E2E:-1}" != 0 ]]; then
    check "the player's settings are left" test -s "$settings"
fi
finish

#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR under /usr, runs the installed
# program from there, and checks every installed file with its own validator.
# Usage: install_test.sh BUILD_DIR VERSION APP_ID PNG_PROBE
set -euo pipefail
build=$1 version=$2 app_id=$3 probe=$4

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr="$root/usr"
bin="$usr/bin/kelvomar"

# Every file the issue lists, and nothing outside /usr.
expected=(
  bin/kelvomar
  share/man/man6/kelvomar.6
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
  share/doc/kelvomar/README.md
  share/doc/kelvomar/LICENSE
  share/doc/kelvomar/NEWS.md
)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for f in "${expected[@]}"; do
  [ -f "$usr/$f" ] || fail "missing $f"
done
strays=$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$strays" ] || fail "installed outside /usr: $strays"

# The installed program runs on its own: its version, and a headless game
# that answers N and ends on the panic key.
[ "$("$bin" --version)" = "kelvomar $version" ] || fail "--version says $("$bin" --version)"
printf '# kelvomar %s\n1 N\n20000 F5\n' "$version" >"$root/game.txt"
status=0
"$bin" --headless --replay "$root/game.txt" --trace "$root/trace.txt" \
  --screenshot "$root/end.png" 2>"$root/stderr.txt" || status=$?
[ "$status" -eq 0 ] || fail "headless replay exited $status: $(cat "$root/stderr.txt")"
[ ! -s "$root/stderr.txt" ] || fail "headless replay said: $(cat "$root/stderr.txt")"
grep -q ' Dispatch 5$' "$root/trace.txt" || fail "the panic key's handler never ran"
[ "$(tail -n 1 "$root/trace.txt" | cut -d' ' -f2)" = EndProgram ] ||
  fail "the trace does not end with EndProgram: $(tail -n 1 "$root/trace.txt")"
[ -s "$root/end.png" ] || fail "no screenshot"

# Each file passes its own validator without a word.
check_quiet() {
  local out
  if ! out=$("$@" 2>&1) || [ -n "$out" ]; then
    fail "$* reports:"$'\n'"$out"
  fi
}
check_quiet desktop-file-validate "$usr/share/applications/$app_id.desktop"
check_quiet mandoc -Tlint -W warning "$usr/share/man/man6/kelvomar.6"
check_quiet groff -man -ww -z "$usr/share/man/man6/kelvomar.6"
# appstreamcli marks each finding with a letter (E, W, I, P) and a colon.
out=$(appstreamcli validate --no-net --no-color \
  "$usr/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate reports:"$'\n'"$out"
if printf '%s\n' "$out" | grep -q '^[EWI]:'; then
  fail "appstreamcli validate reports:"$'\n'"$out"
fi

# The version and the names agree everywhere.
grep -q "\"kelvomar $version\"" "$usr/share/man/man6/kelvomar.6" || fail "manual page version"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "metainfo release"
grep -qx "Icon=$app_id" "$usr/share/applications/$app_id.desktop" || fail "desktop Icon="
grep -qx "StartupWMClass=$app_id" "$usr/share/applications/$app_id.desktop" ||
  fail "desktop StartupWMClass="
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
  "$usr/share/metainfo/$app_id.metainfo.xml" || fail "metainfo launchable"

# Every option the usage text gives is in the manual page and the README.
man_page="$usr/share/man/man6/kelvomar.6"
for option in $("$bin" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  name=${option#--}
  # In the manual page a dash inside a name may be written as a minus, \-.
  grep -qE -- "\\\\-\\\\-${name//-/\\\\?-}([^a-z-]|\$)" "$man_page" ||
    fail "the manual page lacks $option"
  grep -qE -- "\`--$name([^a-z-]|\$)" "$usr/share/doc/kelvomar/README.md" ||
    fail "the README lacks $option"
done

# The desktop entry starts the installed program.
exec_line=$(sed -n 's/^Exec=//p' "$usr/share/applications/$app_id.desktop")
[ -x "$usr/bin/$exec_line" ] || fail "the desktop entry runs $exec_line, not the installed program"

# Icons: the size their folder names, and a picture on them. The probe says
# "WIDTH HEIGHT OPAQUE_PIXELS COLOURS".
for size in 16 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  read -r w h opaque colours < <("$probe" "$png") || fail "cannot read $png"
  [ "$w" -eq "$size" ] && [ "$h" -eq "$size" ] || fail "$png is $w x $h"
  [ "$opaque" -ge $((size * size / 4)) ] || fail "$png is nearly empty ($opaque opaque pixels)"
  [ "$colours" -ge 2 ] || fail "$png is one flat colour"
done
svg="$usr/share/icons/hicolor/scalable/apps/$app_id.svg"
grep -q '<svg[^>]* viewBox="0 0 [0-9]* [0-9]*"' "$svg" || fail "the SVG has no viewBox"
[ "$(grep -c '<path\|<rect' "$svg")" -ge 2 ] || fail "the SVG draws nothing"
echo "install test: all installed files check out"

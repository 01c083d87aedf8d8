#!/usr/bin/env bash
# Builds the Debian package: build-package/kelvomar_VERSION_amd64.deb, from
# a release build installed under /usr, with its run-time dependencies
# computed from the binary by dpkg-shlibdeps, then checks it with lintian.
# The test command does not build the package (lintian alone takes a while);
# this script does, and says what lintian found.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh dpkg-dev fakeroot lintian file

out=build-package
build=$out/build
stage=$out/stage
rm -rf "$stage" "$out"/*.deb
mkdir -p "$out"

# Debian's hardening flags, all of them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Debian keeps games in /usr/games (a package of the games section with its
# program elsewhere is an error to lintian); cmake --install alone uses bin.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DKELVOMAR_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j"$(nproc)" --target kelvomar kelvomar_icons
DESTDIR="$PWD/$stage" cmake --install "$build" >/dev/null
program=$stage/usr/games/kelvomar
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$program"

version=$("$program" --version | sed -n 's/^kelvomar //p')
[ -n "$version" ] || { echo "package: the program gives no version" >&2; exit 1; }
arch=$(dpkg --print-architecture)
maintainer="Kelvomar developers <kelvomar@users.noreply.github.com>"
release_date=$(sed -n 's/^.TH KELVOMAR 6 \([0-9-]*\) .*/\1/p' "$stage/usr/share/man/man6/kelvomar.6")
doc=$stage/usr/share/doc/kelvomar

# What Debian asks of every package: manual pages and the changelog
# compressed, the licence as the copyright file.
gzip -9n "$stage/usr/share/man/man6/kelvomar.6"
gzip -9n "$doc/NEWS.md"
cat >"$doc/copyright" <<COPYRIGHT
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: kelvomar
Source: https://github.com/kelvomar/kelvomar

Files: *
Copyright: 2026 The Kelvomar developers
License: MIT
$(sed -e 's/^$/./' -e 's/^/ /' LICENSE)
COPYRIGHT
rm "$doc/LICENSE"
{
  echo "kelvomar ($version) unstable; urgency=medium"
  echo
  echo "  * Release $version; see NEWS.md.gz for what it holds."
  echo
  echo " -- $maintainer  $(date -u -R -d "$release_date")"
} | gzip -9n >"$doc/changelog.gz"

# Run-time dependencies from the binary's own linked libraries.
shlibs=$out/shlibs
rm -rf "$shlibs" && mkdir -p "$shlibs/debian"
printf 'Source: kelvomar\n\nPackage: kelvomar\nArchitecture: any\n' >"$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O "$OLDPWD/$program" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$program"
mkdir -p "$stage/DEBIAN"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/md5sums"
cat >"$stage/DEBIAN/control" <<CONTROL
Package: kelvomar
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Section: games
Priority: optional
Homepage: https://github.com/kelvomar/kelvomar
Description: sink the submarines from a destroyer, an old IBM PC arcade game
 A destroyer sails the surface and drops depth charges on four submarines
 that cruise below it at random depths; the deeper the submarine, the more
 points it gives. A single-player arcade game from the old IBM PC, brought
 to a modern machine step for step and pixel for pixel: the old monitor's
 4:3 picture with sharp pixels, the PC speaker's tones, and the old
 machine's pace kept on a virtual clock.
 .
 Recordings of games play back exactly, and a trace of every step serves
 tools and tests.
CONTROL

deb=$out/kelvomar_${version}_${arch}.deb
fakeroot dpkg-deb --build --root-owner-group -Zxz "$stage" "$deb" >/dev/null
echo "package: wrote $deb (Depends: $depends)"

echo "package: running lintian"
lintian --info --display-info "$deb" | tee "$out/lintian.txt"
if grep -q '^E:' "$out/lintian.txt"; then
  echo "package: lintian reports errors" >&2
  exit 1
fi
echo "package: lintian reports no errors ($(grep -c '^W:' "$out/lintian.txt" || true) warnings)"

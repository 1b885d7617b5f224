#!/usr/bin/env bash
# Builds the Debian package with CPack into a scratch folder and reads it
# back: its name, the files it installs and the packages it depends on.
# Usage: DebianPackage.sh BUILD_DIR (facts in NURVEL_* variables)
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A command that fails on its own says which one it was.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND exited with $?" >&2' ERR

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$scratch/cpack.log")"
deb=$scratch/nurvel_${NURVEL_VERSION}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $deb: $(ls "$scratch")"

expected=(./usr/bin/nurvel ./usr/share/nurvel/nurvel.hlp ./usr/share/man/man1/nurvel.1.gz
  "./usr/share/applications/$NURVEL_APP_ID.desktop" "./usr/share/mime/packages/$NURVEL_APP_ID.xml"
  "./usr/share/metainfo/$NURVEL_APP_ID.metainfo.xml" "./usr/share/icons/hicolor/scalable/apps/$NURVEL_APP_ID.svg"
  ./usr/share/doc/nurvel/copyright ./usr/share/doc/nurvel/changelog.gz "./usr/$NURVEL_PRINT_MODULE")
for example in $NURVEL_EXAMPLES; do expected+=("./usr/share/nurvel/$example"); done
for size in $NURVEL_ICON_SIZES; do expected+=("./usr/share/icons/hicolor/${size}x$size/apps/$NURVEL_APP_ID.png"); done
listing=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$listing") || fail "the package's files are not the expected ones"
dpkg-deb -c "$deb" | awk '{ print $2 }' | grep -qvx root/root && fail "files not owned by root"

[[ $(dpkg-deb -f "$deb" Package) == nurvel && $(dpkg-deb -f "$deb" Version) == "$NURVEL_VERSION" ]] ||
  fail "package $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libcups2 qt6-qpa-plugins fonts-dejavu-core fonts-noto-ui-core fonts-noto-cjk fonts-symbola; do
  grep -qxF "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done

# The papers a distribution asks for: the copyright file names the licence,
# the changelog has this version's entry, and lintian finds no error.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/nurvel/copyright >"$scratch/copyright"
grep -qx 'License: GPL-3.0-or-later' "$scratch/copyright" || fail "the copyright file does not name GPL-3.0-or-later"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/nurvel/changelog.gz | gzip -dc >"$scratch/changelog"
[[ $(dpkg-parsechangelog -l "$scratch/changelog" -S Version) == "$NURVEL_VERSION" ]] ||
  fail "the changelog's last entry is not version $NURVEL_VERSION"
lintian --no-cfg --tag-display-limit 0 "$deb" >"$scratch/lintian" 2>&1 || true
if grep -q '^E:' "$scratch/lintian"; then fail "lintian reports errors: $(cat "$scratch/lintian")"; fi

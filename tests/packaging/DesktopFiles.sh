#!/usr/bin/env bash
# The launcher, the AppStream description, the file type and the manual
# page, checked with the tools a Linux desktop uses.
# Usage: DesktopFiles.sh FOLDER_OF_THE_BUILT_FILES PROGRAM (facts in NURVEL_* variables)
set -euo pipefail
files=$(realpath "$1")
program=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A command that fails on its own says which one it was.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND exited with $?" >&2' ERR

entry=$files/$NURVEL_APP_ID.desktop
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[[ -z $report ]] || fail "desktop-file-validate: $report"
grep -qx 'Exec=nurvel --home %f' "$entry" || fail "the launcher does not start nurvel --home with the file"
grep -qx 'MimeType=application/x-nurvel-kid;' "$entry" || fail "the launcher does not open record files"
grep -qx "Icon=$NURVEL_APP_ID" "$entry" || fail "the launcher does not show the program's icon"

metainfo=$files/$NURVEL_APP_ID.metainfo.xml
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
grep -q "<release version=\"$NURVEL_VERSION\"" "$metainfo" || fail "no release $NURVEL_VERSION in the metainfo"
grep -qx '  <project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the metainfo names no project licence"

# The file type, installed for one user as a desktop does it.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
export XDG_DATA_HOME=$scratch/data
mkdir -p "$XDG_DATA_HOME/mime/packages" "$scratch/files"
cd "$scratch/files"
touch some.kid EMMA.KID notes.txt
[[ $(xdg-mime query filetype some.kid) != application/x-nurvel-kid ]] || fail "*.kid known before the package"
cp "$files/$NURVEL_APP_ID.xml" "$XDG_DATA_HOME/mime/packages/"
update-mime-database "$XDG_DATA_HOME/mime"
for file in some.kid EMMA.KID; do
  type=$(xdg-mime query filetype "$file")
  [[ $type == application/x-nurvel-kid ]] || fail "xdg-mime says $file is $type"
done
[[ $(xdg-mime query filetype notes.txt) != application/x-nurvel-kid ]] || fail "notes.txt taken for a record file"

manual=$files/nurvel.1
report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null) || fail "man: $report"
[[ -z $report ]] || fail "man: $report"
cmp -s <(gzip -dc "$manual.gz") "$manual" || fail "nurvel.1.gz is not nurvel.1"
status=0
usage=$("$program" --help 2>&1) || status=$?
[[ $status == 2 ]] || fail "--help exits with $status: $usage"
for option in $(grep -oE -- '--[a-z]+' <<<"$usage" | sort -u); do
  grep -qF -- "\\-\\-${option#--}" "$manual" || fail "the manual page lacks $option"
done

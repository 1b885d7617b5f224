#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed program
# from another folder: the layout, no path of the build inside the program,
# the examples and their pictures found, and --home in a fresh home folder;
# last, the program in the build finding the build's data folder.
# Usage: Install.sh BUILD_DIR SOURCE_DIR (facts in NURVEL_* variables)
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A command that fails on its own says which one it was.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND exited with $?" >&2' ERR

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(bin/nurvel share/nurvel/nurvel.hlp share/man/man1/nurvel.1.gz
  "share/applications/$NURVEL_APP_ID.desktop" "share/mime/packages/$NURVEL_APP_ID.xml"
  "share/metainfo/$NURVEL_APP_ID.metainfo.xml" "share/icons/hicolor/scalable/apps/$NURVEL_APP_ID.svg"
  share/doc/nurvel/copyright share/doc/nurvel/changelog.gz "$NURVEL_PRINT_MODULE")
for example in $NURVEL_EXAMPLES; do expected+=("share/nurvel/$example"); done
for size in $NURVEL_ICON_SIZES; do expected+=("share/icons/hicolor/${size}x$size/apps/$NURVEL_APP_ID.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) ||
  fail "the installed files are not the expected ones"

program=$prefix/bin/nurvel
for file in "$program" "$prefix/$NURVEL_PRINT_MODULE"; do
  for path in "$build" "$source"; do
    if { strings -a "$file"; strings -a -e l "$file"; } | grep -qF "$path"; then
      fail "the installed $file holds the path $path"
    fi
  done
done

elsewhere=$scratch/elsewhere
mkdir "$elsewhere"
cd "$elsewhere"
[[ $("$program" --version) == "nurvel $NURVEL_VERSION"$'\n'"License: GPL-3.0-or-later" ]] ||
  fail "--version: $("$program" --version)"

data=$prefix/share/nurvel
for example in $NURVEL_EXAMPLES; do
  [[ $example == *.kid ]] || continue
  "$program" --dump "$data/$example" >dump.json 2>messages || fail "--dump $example: $(cat messages)"
  [[ ! -s messages && $(head -c1 dump.json) == "{" ]] || fail "--dump $example: $(cat messages)"
  summary=$("$program" --check "$data/$example" 2>messages) || fail "--check $example: $summary $(cat messages)"
  [[ $summary =~ ^[1-9][0-9]*\ pictures\ checked,\ 0\ failed$ ]] || fail "--check $example: $summary"
done

# --home: the first start makes ~/Nurvel with the examples; a second start
# leaves an example the family changed alone and brings back a missing one.
export HOME=$scratch/home
mkdir "$HOME"
summary=$("$program" --home --check ex16clr.kid 2>messages) || fail "--home --check: $summary $(cat messages)"
[[ $summary =~ ^[1-9][0-9]*\ pictures\ checked,\ 0\ failed$ && ! -s messages ]] || fail "--home: $summary $(cat messages)"
[[ $(stat -c %a "$HOME/Nurvel") == 700 ]] || fail "~/Nurvel is open to others"
for example in $NURVEL_EXAMPLES; do
  cmp -s "$data/$example" "$HOME/Nurvel/$example" || fail "~/Nurvel/$example is not the installed example"
done
[[ ! -e nurvel.sys && -z $(ls "$elsewhere" | grep -v -e dump.json -e messages) ]] || fail "--home wrote into the folder it was started in"

printf 'changed by the family' >"$HOME/Nurvel/ex256clr.kid"
picture=$(printf '%s\n' $NURVEL_EXAMPLES | grep -m1 '\.bmp$')
rm "$HOME/Nurvel/$picture"
"$program" --home --dump ex16clr.kid >/dev/null 2>messages || fail "second --home start: $(cat messages)"
[[ $(cat "$HOME/Nurvel/ex256clr.kid") == "changed by the family" ]] || fail "a changed example was overwritten"
cmp -s "$data/$picture" "$HOME/Nurvel/$picture" || fail "a missing picture was not copied again"

# The program in the build finds the build's data folder the same way.
export HOME=$scratch/builds-home
mkdir "$HOME"
"$build/app/nurvel" --home --dump ex16clr.kid >/dev/null 2>messages || fail "the build's program --home: $(cat messages)"
for example in $NURVEL_EXAMPLES; do
  cmp -s "$build/data/$example" "$HOME/Nurvel/$example" || fail "the build's program did not copy $example"
done

# The installed program prints through the installed print module, found
# from its own place.
cd "$scratch"
"$program" --print immunizations "$data/ex16clr.kid" --pdf report.pdf 2>messages ||
  fail "--print: $(cat messages)"
[[ ! -s messages && $(head -c5 report.pdf) == %PDF- ]] || fail "--print: $(cat messages)"

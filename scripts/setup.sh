#!/usr/bin/env bash
# Installs the Debian packages Nurvel needs to build, run and test, when
# any is missing. Run as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-dejavu-core fonts-noto-ui-core fonts-noto-cjk fonts-symbola tzdata
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth dbus-daemon imagemagick poppler-utils xdotool
  zlib1g-dev libicu-dev dpkg-dev file man-db librsvg2-bin xsltproc
  desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
  cups cups-client printer-driver-cups-pdf libcups2-dev
  lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are there.
set -euo pipefail

# xfonts-base: the core X fonts the system's message box draws its text with. lld: a quicker linker.
# strace: the save tests slow a copy's flushes to the disk with it. twm: a window manager without
# EWMH, under which the window test switches to full screen and back.
packages=(
  build-essential cmake ninja-build ccache lld pkg-config git python3
  libsdl2-dev libepoxy-dev libgl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libgif-dev libfreetype-dev fonts-dejavu-core
  libvorbisidec-dev libogg-dev libopenal-dev libalut-dev
  libjson-c-dev libzip-dev libutf8proc-dev libbox2d-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb libxtst-dev xfonts-base
  libvorbis-dev strace twm
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

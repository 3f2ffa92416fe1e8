#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Brindle need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  # window, input, audio, OpenGL and the headless context
  libsdl2-dev libepoxy-dev libegl-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth
  # text
  libfreetype-dev libharfbuzz-dev libfribidi-dev fonts-dejavu-core fonts-noto-core fonts-noto-cjk
  # images, audio codecs, video
  libpng-dev libjpeg62-turbo-dev libvorbis-dev libavformat-dev libavcodec-dev libswscale-dev
  libswresample-dev libavutil-dev libx264-dev ffmpeg
  # vision
  libopencv-dev
  # data, web, bundles, server
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev libmicrohttpd-dev
  libcpp-httplib-dev  # the test servers of the web client and the load run's client
  libzip-dev zipcmp zipmerge ziptool
  # content generation
  espeak-ng libcairo2-dev sox
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

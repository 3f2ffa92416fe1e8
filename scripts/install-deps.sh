#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Brindle need, and the npm
# packages of the tests (tests/support/s3rver, pinned by its lock file) into build/tools/s3rver.
# Safe to run again: apt-get skips what is already there, npm runs only when the lock file changed.
set -euo pipefail
cd "$(dirname "$0")/.."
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
  # the Debian packages and their check (scripts/check-package.sh): manual pages, dependencies
  # from the shared libraries, lintian, the menu entry's and AppStream metadata's validators
  help2man dpkg-dev lintian desktop-file-utils appstream file
)
# node runs the S3-compatible store of the presigned-link test; a machine that has a node with npm
# already (from another source) keeps it.
command -v npm >/dev/null || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

s3rver=build/tools/s3rver
if ! cmp -s tests/support/s3rver/package-lock.json "$s3rver/package-lock.json" || [ ! -d "$s3rver/node_modules" ]; then
  echo "installing the test store into $s3rver"
  rm -rf "$s3rver"
  mkdir -p "$s3rver"
  cp tests/support/s3rver/package.json tests/support/s3rver/package-lock.json "$s3rver/"
  (cd "$s3rver" && npm ci --no-audit --no-fund --loglevel=error)
fi

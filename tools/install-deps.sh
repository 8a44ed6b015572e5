#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the programs (run as root).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache python3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev
  # the demo folder's letters, rasterized through FreeType from the dialogs' typeface below
  libfreetype-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libgtk-3-dev
  xvfb xdotool libx11-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  # the dialogs' Japanese texts, their icon (SVG), and a window manager for the tests on Xvfb
  fonts-ipafont-gothic librsvg2-common openbox
  # the tests that read what a window shows (Japanese and Latin text)
  tesseract-ocr tesseract-ocr-jpn
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs the Debian packages Tavok builds and runs with, when they are missing.
set -euo pipefail
pkgs=(build-essential cmake pkg-config ninja-build libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
      libtinyxml2-dev rapidjson-dev zlib1g-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
      libmp3lame-dev python3-matplotlib clang-format-14 fonts-dejavu-core fonts-wqy-microhei xvfb xauth
      default-jdk-headless clang libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

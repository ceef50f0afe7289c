#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Zelvik needs.
# Does nothing when all of them are already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache lld pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6opengl6-dev
  qt6-svg-dev qt6-httpserver-dev qt6-websockets-dev
  qt6-webengine-dev libqt6webenginecore6-bin
  qt6-image-formats-plugins qt6-translations-l10n qt6-qpa-plugins
  libgl-dev libxkbcommon-dev
  qcoro-qt6-dev
  libssl-dev libsqlite3-dev
  libquazip1-qt6-dev libfreexl-dev
  libbenchmark-dev
  fonts-noto-cjk fonts-noto-color-emoji
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

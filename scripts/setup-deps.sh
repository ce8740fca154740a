#!/usr/bin/env bash
# Installs every package needed to build, run, package and test k3config on Debian 12
# (dpkg-dev and file: the package's library dependencies, worked out by cpack;
# clang and libclang-rt-14-dev, which holds libclang_rt.fuzzer: the fuzz harnesses;
# libwayland-dev: the seat check before Qt starts on Wayland; qt6-wayland,
# weston, sway and wayland-protocols: the program natively on Wayland and its
# tests under weston and sway; lintian: the package test's checks;
# fonts-liberation2: the UI's "Arial" is drawn with its metric twin, Liberation Sans,
# so the screens look the same on every machine; fonts-noto-core and
# fonts-noto-cjk: the scripts of the other languages; qt6-translations-l10n: Qt's
# own dialog texts in the chosen language; libxcb1-dev: the active window;
# openbox, xmessage (x11-apps), dbus and gdbus (libglib2.0-bin): the tests of
# profiles that follow the application in front; at-spi2-core and
# python3-pyatspi: the accessibility test walks the tree over AT-SPI).
set -euo pipefail
pkgs=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-declarative-dev qt6-multimedia-dev qt6-tools-dev-tools
  libhidapi-dev libxtst-dev libx11-dev libudev-dev
  qml6-module-qtquick qml6-module-qtqml-workerscript qml6-module-qtquick-window
  qml6-module-qttest qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtmultimedia gstreamer1.0-plugins-good gstreamer1.0-plugins-base
  xvfb xauth xdotool x11-utils imagemagick libgl1-mesa-dri libglx-mesa0
  at-spi2-core python3-pyatspi
  sox libsox-fmt-mp3 fonts-liberation2 fonts-noto-cjk fonts-noto-core fonts-dejavu-core
  qt6-translations-l10n
  dpkg-dev file
  libxcb1-dev openbox x11-apps dbus libglib2.0-bin
  clang libclang-rt-14-dev
  libwayland-dev qt6-wayland weston sway wayland-protocols lintian
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

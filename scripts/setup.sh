#!/usr/bin/env bash
# Installs the Debian packages that are missing: those the program needs to build
# and run, plus, with --tests, those of the test command, with --package those that
# building the .deb needs, plus any named.
# As root it installs them; as a user with sudo it asks sudo; otherwise it prints
# what is missing and the one command that installs it, and fails.
# Usage: scripts/setup.sh [--tests] [--package] [PACKAGE...]
set -euo pipefail

PACKAGES=(g++ cmake make gettext libfltk1.3-dev libx11-dev libxext-dev fonts-liberation2 pci.ids)
TEST_PACKAGES=(libgtest-dev libpng-dev libbenchmark-dev libxtst-dev xvfb openbox x11-utils weston xwayland clang util-linux
               desktop-file-utils man-db groff-base chromium python3 appstream lintian dpkg-dev file fakeroot debhelper git)
# What building the Debian package needs beyond the program's own packages.
PACKAGE_PACKAGES=(dpkg-dev file debhelper git)
for arg in "$@"; do
  case "$arg" in
    --tests) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
    --package) PACKAGES+=("${PACKAGE_PACKAGES[@]}") ;;
    *) PACKAGES+=("$arg") ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

install=(apt-get install -y -qq --no-install-recommends "${missing[@]}")
if [[ $(id -u) -eq 0 ]]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [[ -t 0 ]]; }; then
  SUDO=(sudo)
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them as root, then run this again:" >&2
  echo "  apt-get update && ${install[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The package lists are fetched only when a package cannot be found without them.
if ! "${SUDO[@]}" "${install[@]}" >/dev/null 2>&1; then
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" "${install[@]}"
fi

#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing,
# and any further packages named on the command line.
# Works as root, or as a normal user through sudo.
set -euo pipefail

PACKAGES=(g++ cmake make libfltk1.3-dev libx11-dev libpng-dev fonts-liberation2 libgtest-dev xvfb xauth)
for arg in "$@"; do
  if [[ "$arg" == "--tests" ]]; then PACKAGES+=(clang); else PACKAGES+=("$arg"); fi
done

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

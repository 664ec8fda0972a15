#!/usr/bin/env bash
# Installs what is missing, builds the program alone (no tests) and its Debian package.
# Prints the package's path; install it with: sudo apt install ./build-package/zorvan_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DZORVAN_TESTS=OFF >/dev/null
cmake --build build-package -j"$(nproc)"
if ! log=$(cd build-package && cpack -G DEB 2>&1); then
  echo "$log" >&2
  exit 1
fi
ls "$PWD"/build-package/zorvan_*.deb

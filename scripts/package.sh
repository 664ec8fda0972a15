#!/usr/bin/env bash
# Builds the Debian package from its source package: the files of the working tree that git
# tracks or would track (not those it ignores, such as build folders) become the source package (zorvan_VERSION.dsc and .tar.xz, dpkg-source -b), which
# is unpacked afresh and built there by dpkg-buildpackage under Debian's build flags (debian/rules).
# Installs what is missing first. Prints the .deb's path; install it with
#   sudo apt install ./build-package/zorvan_*.deb
# Usage: scripts/package.sh [OUT_DIR]   (build-package by default; emptied first). OUT_DIR then
# holds the source package, the .deb, the .changes and .buildinfo, and under build/ the built tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-package}")
"$root/scripts/setup.sh" --package
command -v git >/dev/null && git -C "$root" rev-parse --git-dir >/dev/null 2>&1 ||
  { echo "scripts/package.sh needs a git checkout: git tells which files make the source package" >&2; exit 1; }

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
name=zorvan-$version
rm -rf "$out"
mkdir -p "$out/export/$name" "$out/build"
log=$out/package.log
run() { "$@" >>"$log" 2>&1 || { tail -n 60 "$log" >&2; echo "failed: $*" >&2; exit 1; }; }

# No build folder reaches the source: .gitignore keeps them out.
(cd "$root" && git ls-files -z --cached --others --exclude-standard | tar --null --ignore-failed-read -T - -cf -) |
  tar -xf - -C "$out/export/$name"
run bash -c "cd '$out/export' && dpkg-source -b '$name'"
mv "$out/export/zorvan_$version".* "$out/"
rm -rf "$out/export"
run dpkg-source -x "$out/zorvan_$version.dsc" "$out/build/$name"
run bash -c "cd '$out/build/$name' && DEB_BUILD_OPTIONS='parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}' dpkg-buildpackage -us -uc -b"
mv "$out/build"/*.deb "$out/build"/*.changes "$out/build"/*.buildinfo "$out/"
ls "$out/zorvan_${version}_"*.deb

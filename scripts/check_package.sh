#!/usr/bin/env bash
# Builds the Debian package from its source package (scripts/package.sh, dpkg-buildpackage under
# Debian's build flags), checks the source and the binary package with lintian --pedantic (no
# error, no warning; every other tag is printed), checks that the timed code in the package's
# program has the instructions of BUILD_DIR's plain Release build and its loops placed as
# scripts/check_loop_placement.sh wants them, installs the package with dpkg, checks the installed
# files, `zorvan --version` from /usr/bin and its reports in English under LANG=en_US.UTF-8 and
# in Czech under LANG=C (scripts/check_install.sh --installed), removes it again and checks that
# no file of it is left. As root, with no zorvan package installed, it installs on this machine; otherwise into a
# scratch root of its own (through fakeroot when not root), so a zorvan that a user installed is
# never touched.
# Usage: scripts/check_package.sh BUILD_DIR. Exits non-zero on any fault.
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAULT: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || fail "$1 is missing (Debian package $2)"; }
need dpkg-buildpackage dpkg-dev
need dh debhelper
need git git
need lintian lintian
need objdump binutils

work=$(mktemp -d "${TMPDIR:-/tmp}/zorvan-package.XXXXXX")
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
chmod 755 "$work"

echo "== the source package, and the .deb built from it"
"$here/package.sh" "$work/out" >/dev/null || fail "scripts/package.sh failed"
debs=("$work"/out/zorvan_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "no zorvan_*.deb was built"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -q 'libfltk1\.3' || fail "the library dependencies were not worked out"
# zorvan run names the graphics card from the PCI ID database.
dpkg-deb -f "$deb" Recommends | grep -qw 'pci\.ids' || fail "the package does not recommend pci.ids"

echo "== lintian --pedantic"
# lintian leaves temporary files behind in TMPDIR: give it one of its own.
mkdir "$work/lintian-tmp"
status=0
TMPDIR="$work/lintian-tmp" lintian --pedantic --display-info --fail-on error,warning \
  "$work/out/zorvan_$version.dsc" "$work/out/zorvan_${version}_"*.changes >"$work/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
((status == 0)) || fail "lintian reports errors or warnings"

echo "== the timed code under Debian's build flags"
# The packaged program is stripped; the built one beside it has the same code and its symbols.
built=$(echo "$work"/out/build/zorvan-*/obj-*/zorvan)
[[ -x $built ]] || fail "the package's build tree has no zorvan"
dpkg-deb -x "$deb" "$work/unpacked"
objcopy -O binary --only-section=.text "$built" "$work/built.text"
objcopy -O binary --only-section=.text "$work/unpacked/usr/bin/zorvan" "$work/packaged.text"
cmp -s "$work/built.text" "$work/packaged.text" || fail "the packaged zorvan's code is not that of its build tree"
"$here/check_loop_placement.sh" "$built" | tail -n 1 || fail "the timed loops are misplaced in the package's program"
# Only a Release build has the package's optimisation to compare with.
if grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" 2>/dev/null; then
  "$here/../perf/timed_code.sh" "$build/zorvan" >"$work/timed-plain.txt"
  "$here/../perf/timed_code.sh" "$built" >"$work/timed-package.txt"
  diff "$work/timed-plain.txt" "$work/timed-package.txt" >"$work/timed.diff" ||
    { head -n 40 "$work/timed.diff"; fail "Debian's build flags change the timed functions' instructions"; }
  echo "the timed functions' instructions: the same as in $build/zorvan ($(wc -l <"$work/timed-plain.txt") lines)"
fi

# The English texts, where an installed copy looks for them.
# The listing is read whole first: grep -q would stop reading at the match, and the broken pipe
# would fail the listing under pipefail whenever the catalogue is not among its last lines.
contents=$(dpkg -c "$deb")
grep -q ' \./usr/share/locale/en/LC_MESSAGES/zorvan\.mo$' <<<"$contents" || fail "the package holds no English catalogue"

# Every path the package holds, without the leading "." of the archive.
mapfile -t paths < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^\.\?$')

# Folders that exist before the package comes (/usr/share/man/man1) stay after it goes.
declare -A existed
record_folders() { for p in "${paths[@]}"; do [[ -d "$1$p" ]] && existed[$p]=1; done; return 0; }

if [[ $(id -u) == 0 ]] && ! dpkg-query -W -f='${Status}' zorvan 2>/dev/null | grep -q 'ok installed'; then
  root=""
  record_folders ""
  echo "== dpkg -i on this machine"
  dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; dpkg --purge zorvan >/dev/null 2>&1; fail "dpkg -i failed"; }
  run_dpkg() { dpkg "$@"; }
else
  root="$work/root"
  echo "== dpkg -i into a scratch root"
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  fake=()
  if [[ $(id -u) != 0 ]]; then
    need fakeroot fakeroot
    fake=(fakeroot)
  fi
  run_dpkg() {
    # dpkg looks for ldconfig and start-stop-daemon, which an ordinary user's PATH may lack.
    PATH="$PATH:/usr/sbin:/sbin" "${fake[@]}" dpkg --root="$root" --log=/dev/null --force-not-root --force-depends --force-script-chrootless "$@"
  }
  run_dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }
  # The scratch root has no packages of its own: the dependencies must be met on this machine.
  for dep in $(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -e 's/(.*)//' -e 's/|.*//' | tr -d ' '); do
    dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q 'ok installed' || fail "dependency $dep is not installed"
  done
fi

installed_ok=1
out=$("$root/usr/bin/zorvan" --version 2>&1) || installed_ok=0
[[ $installed_ok == 1 && $out == "zorvan $version" ]] || { run_dpkg --purge zorvan >/dev/null 2>&1; fail "$root/usr/bin/zorvan --version said '$out'"; }
echo "$root/usr/bin/zorvan --version: $out"
"$here/check_install.sh" --installed "$root/usr" || { run_dpkg --purge zorvan >/dev/null 2>&1; fail "installed files"; }

echo "== dpkg --purge"
run_dpkg --purge zorvan >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge failed"; }
left=()
for p in "${paths[@]}"; do
  [[ -e "$root$p" || -L "$root$p" ]] && [[ -z ${existed[$p]:-} ]] && left+=("$p")
done
compgen -G "$root/var/lib/dpkg/info/zorvan.*" >/dev/null && left+=("/var/lib/dpkg/info/zorvan.*")
((${#left[@]} == 0)) || fail "left after removal: ${left[*]}"
echo "package check passed: $(basename "$deb") built from its source package, lintian-clean, installs, runs, validates and is removed without a trace"

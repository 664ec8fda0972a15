#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop needs: the
# program, a valid .desktop file, the icons, AppStream metadata that validates, a man
# page that renders cleanly in any locale, the copyright and changelog a Debian package
# carries, and the English catalogue, which the installed program finds. With --installed PREFIX it checks a copy installed there already
# (scripts/check_package.sh checks the package's /usr that way).
# Usage: scripts/check_install.sh BUILD_DIR | --installed PREFIX. Exits non-zero on any fault.
set -euo pipefail

faults=0
fault() { echo "FAULT: $*" >&2; faults=$((faults + 1)); }

need() {
  command -v "$1" >/dev/null || { echo "FAULT: $1 is missing (Debian package $2)" >&2; exit 1; }
}
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need man man-db
need groff groff-base

if [[ ${1:-} == --installed ]]; then
  prefix=${2:?usage: $0 --installed PREFIX}
else
  build=${1:?usage: $0 BUILD_DIR | --installed PREFIX}
  need cmake cmake
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/zorvan-install.XXXXXX")
  trap 'rm -rf "$prefix"' EXIT
  cmake --install "$build" --prefix "$prefix" >/dev/null
fi

desktop=share/applications/zorvan.desktop
png=share/icons/hicolor/48x48/apps/zorvan.png
svg=share/icons/hicolor/scalable/apps/zorvan.svg
metainfo=share/metainfo/example.zorvan.Zorvan.metainfo.xml
manpage=share/man/man1/zorvan.1.gz
docs=share/doc/zorvan
catalogue=share/locale/en/LC_MESSAGES/zorvan.mo
for f in bin/zorvan "$desktop" "$png" "$svg" "$metainfo" "$manpage" "$catalogue" "$docs/copyright" "$docs/changelog.gz"; do
  [[ -f "$prefix/$f" ]] || fault "$f is not installed"
done
[[ -x "$prefix/bin/zorvan" ]] || fault "bin/zorvan is not executable"

if [[ -f "$prefix/$desktop" ]]; then
  out=$(desktop-file-validate "$prefix/$desktop" 2>&1) || fault "desktop-file-validate: $out"
  [[ -z "$out" ]] || fault "desktop-file-validate: $out"
  # The desktop matches windows to this file by WM_CLASS and finds the icon by name.
  for line in Exec=zorvan Icon=zorvan StartupWMClass=Zorvan; do
    grep -qx "$line" "$prefix/$desktop" || fault "$desktop lacks $line"
  done
  grep -q '^Name\[cs\]=' "$prefix/$desktop" || fault "$desktop has no Czech name"
  grep -q '^Comment\[cs\]=' "$prefix/$desktop" || fault "$desktop has no Czech comment"
fi

if [[ -f "$prefix/$metainfo" ]]; then
  out=$(appstreamcli validate --no-net "$prefix/$metainfo" 2>&1) || fault "appstreamcli validate: $out"
  grep -q '<launchable type="desktop-id">zorvan.desktop</launchable>' "$prefix/$metainfo" ||
    fault "$metainfo does not name the menu entry"
fi

# Free software in Debian's sense: the MIT (Expat) licence in the machine-readable copyright file.
if [[ -f "$prefix/$docs/copyright" ]]; then
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$prefix/$docs/copyright" ||
    fault "$docs/copyright is not machine-readable"
  grep -qx 'License: Expat' "$prefix/$docs/copyright" || fault "$docs/copyright does not grant the MIT (Expat) licence"
fi
if [[ -f "$prefix/$metainfo" ]]; then
  grep -q '<project_license>MIT</project_license>' "$prefix/$metainfo" || fault "$metainfo names no project licence"
  grep -q '<screenshot type="default">' "$prefix/$metainfo" || fault "$metainfo has no screenshot"
fi

if [[ -f "$prefix/$png" ]]; then
  # PNG signature, then the IHDR chunk: width and height as 32-bit big-endian numbers.
  header=$(od -An -tx1 -N24 "$prefix/$png" | tr -d ' \n')
  [[ $header == 89504e470d0a1a0a* ]] || fault "$png is not a PNG file"
  [[ ${header:32:16} == 0000003000000030 ]] || fault "$png is not 48x48"
fi
if [[ -f "$prefix/$svg" ]]; then
  grep -q '<svg' "$prefix/$svg" || fault "$svg is not an SVG image"
fi

if [[ -f "$prefix/$manpage" ]]; then
  # The page quotes Czech captions: a UTF-8 terminal shows them, an ASCII one their base letters.
  for locale in C C.UTF-8; do
    warnings=$(LANG=$locale LC_ALL=$locale MANWIDTH=80 man -l --warnings "$prefix/$manpage" 2>&1 >/dev/null) ||
      fault "man -l failed under $locale"
    [[ -z "$warnings" ]] || fault "man -l warns under $locale: $warnings"
  done
  for device in utf8 ascii; do
    warnings=$(zcat "$prefix/$manpage" | groff -ww -man -T$device -z 2>&1) || fault "groff -T$device failed"
    [[ -z "$warnings" ]] || fault "groff -T$device warns: $warnings"
  done
  ascii=$(LANG=C LC_ALL=C MANWIDTH=80 man -l "$prefix/$manpage" 2>/dev/null)
  for word in Vytvorit Ulozit Nastaveni; do
    grep -qw "$word" <<<"$ascii" || fault "$manpage under LANG=C does not show $word"
  done
  text=$(LANG=C.UTF-8 LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$prefix/$manpage" 2>/dev/null)
  for word in Vytvořit Uložit Nastavení; do
    grep -qw "$word" <<<"$text" || fault "$manpage under C.UTF-8 does not show $word"
  done
  for section in NAME SYNOPSIS DESCRIPTION "COMMAND LINE" OUTPUT EXAMPLES TESTS SCORES FILES "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || fault "$manpage has no section $section"
  done
fi

# The copy finds its catalogue under share/locale: English under any locale but Czech and C, the
# program's own Czech texts under those. The module comes on standard input: no file to remove.
if [[ -x "$prefix/bin/zorvan" ]]; then
  module() {
    printf '%s\r\n' Pepa '' '' CPU GPU RAM OS 1200 3400 150000000 90000000 60000 30000 2500000 90000 80000 20000
  }
  while read -r locale lang label; do
    speak() {
      module | env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$locale" "$prefix/bin/zorvan" report "$@" - 2>&1
    }
    csv=$(speak --format csv) || fault "zorvan report --format csv under $locale exits with $?"
    [[ $(wc -l <<<"$csv") == 13 && $(sed -n 2p <<<"$csv" | cut -d, -f11-12) == "quicksort,$label" ]] ||
      fault "zorvan report under $locale does not label quicksort '$label': $(head -n 2 <<<"$csv")"
    [[ $(speak --format html | sed -n 2p) == "<html lang=\"$lang\">" ]] ||
      fault "the HTML report under $locale is not marked $lang"
  done <<'LANGUAGES'
en_US.UTF-8 en Array sort - Quicksort
de_DE.UTF-8 en Array sort - Quicksort
cs_CZ.UTF-8 cs Třídění pole - Quicksort
C cs Třídění pole - Quicksort
LANGUAGES
fi

if ((faults > 0)); then
  echo "$faults fault(s) in the installed files" >&2
  exit 1
fi
echo "install check passed: $prefix"

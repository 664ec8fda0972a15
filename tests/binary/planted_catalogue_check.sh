#!/usr/bin/env bash
# Copies of the built zorvan read their English catalogue only where the user or the system put
# it. A copy whose bin folder lies in a shared sticky folder (1777), where the user nobody made
# the prefix's share/ with a catalogue in it, and a copy in root's own folder with the same
# catalogues in its locale/: a script in the language code, a FIFO, a file of 50 MB, a
# translation of 20,000 placeholders, and 340 KB of entries whose texts overlap. Each
# report ends at once, under 2 GB of address space, with nothing planted in its page; the texts
# are Czech where the rule refuses the catalogue, English where it takes it. Needs root, to act
# as two users.
# Usage: planted_catalogue_check.sh ZORVAN
set -uo pipefail
zorvan=$1
fail() { echo "FAIL: $*"; exit 1; }
[[ $(id -u) == 0 ]] || { echo "skipped: needs root to plant files as another user"; exit 77; }
unset LANGUAGE LC_ALL LC_MESSAGES
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"

printf '%s\r\n' Alfa '' '' 'Athlon 1200' 'GeForce2 MX' '256 MB' 'Windows XP' \
  1200 3400 150000000 90000000 60000 30000 2500000 90000 80000 20000 >"$tmp/a.zvn"

# Compiled catalogues, written as msgfmt lays them out; "overlapping" names one text from every entry.
make_catalogue() {
  python3 - "$1" "$2" <<'PYTHON'
import struct, sys
kind, out = sys.argv[1], sys.argv[2]
if kind == "overlapping":
    # Entry i is the long text from its i-th byte on: 340 KB that name 3.6 GB of texts.
    n, text = 10000, b"x" * 180000
    strings = 28 + 16 * n
    data = struct.pack("<7I", 0x950412de, 0, n, 28, 28 + 8 * n, 0, strings)
    entries = b"".join(struct.pack("<II", len(text) - i, strings + i) for i in range(n))
    data += entries + entries + text + b"\0"
else:
    texts = {
        "script": [("cs", "en\"><script>document.title='planted'</script>"),
                   ("Zorvan Benchmark: porovnání počítačů", "</title><meta http-equiv=\"refresh\" content=\"0;url=http://example.org/\"><title>")],
        "placeholders": [("Procenta jsou vůči prvnímu počítači ({name}).", "{name}" * 20000)],
    }[kind]
    texts = [(a.encode(), b.encode()) for a, b in texts]
    n = len(texts)
    start = 28 + 16 * n
    tables, strings = [b"", b""], b""
    for side in (0, 1):
        for t in texts:
            tables[side] += struct.pack("<II", len(t[side]), start + len(strings))
            strings += t[side] + b"\0"
    data = struct.pack("<7I", 0x950412de, 0, n, 28, 28 + 8 * n, 0, start) + tables[0] + tables[1] + strings
open(out, "wb").write(data)
PYTHON
}

plant() {  # plant KIND FILE: what stands at FILE
  rm -f "$2"
  case $1 in
    fifo) mkfifo "$2" ;;
    50MB) truncate -s 50M "$2" ;;
    *) make_catalogue "$1" "$2" ;;
  esac
}

# report COPY NAME: the HTML report of that copy, under 2 GB of address space and 10 s at most.
report() {
  (ulimit -v 2000000; LANG=en_US.UTF-8 timeout 10 "$1" report -r --format html "$tmp/a.zvn" "$tmp/a.zvn" >"$tmp/$2.html" 2>"$tmp/$2.err")
}

# The shared folder: root's copy in bin/, nobody's share/ beside it.
shared=$tmp/shared
mkdir -p "$shared/bin" && chmod 1777 "$shared"
cp "$zorvan" "$shared/bin/zorvan"
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
as_nobody mkdir -p "$shared/share/applications" "$shared/share/locale/en/LC_MESSAGES" || fail "nobody cannot plant"
as_nobody touch "$shared/share/applications/zorvan.desktop"
# Root's own copy, with its catalogue beside it as in a build folder.
own=$tmp/own
mkdir -p "$own/locale/en/LC_MESSAGES"
cp "$zorvan" "$own/zorvan"

for kind in script fifo 50MB placeholders overlapping; do
  planted=$shared/share/locale/en/LC_MESSAGES/zorvan.mo
  as_nobody bash -c "$(declare -f make_catalogue plant); plant $kind $planted" || fail "$kind: could not plant"
  report "$shared/bin/zorvan" "shared-$kind"; status=$?
  [[ $status == 0 ]] || fail "$kind planted by nobody: status $status"
  grep -q '^<html lang="cs">' "$tmp/shared-$kind.html" || fail "$kind planted by nobody: not Czech"
  [[ $(cat "$tmp/shared-$kind.err") == "zorvan: the English texts could not be read from $planted: its folder belongs to another user or others may write in it; the texts stay Czech" ]] ||
    fail "$kind planted by nobody: stderr $(cat "$tmp/shared-$kind.err")"

  plant "$kind" "$own/locale/en/LC_MESSAGES/zorvan.mo"
  report "$own/zorvan" "own-$kind"; status=$?
  [[ $status == 0 ]] || fail "$kind in root's folder: status $status"
  page=$tmp/own-$kind.html
  ! grep -q '<script\|<meta http-equiv="refresh"' "$page" || fail "$kind: planted markup in the page"
  case $kind in
    script)
      grep -q '^<html lang="en&quot;&gt;&lt;script&gt;' "$page" || fail "script: the language code: $(head -2 "$page")"
      [[ ! -s $tmp/own-$kind.err ]] || fail "script: $(cat "$tmp/own-$kind.err")" ;;
    placeholders)
      (($(stat -c %s "$page") < 200000)) || fail "placeholders: a page of $(stat -c %s "$page") bytes"
      grep -q 'AlfaAlfaAlfa' "$page" || fail "placeholders: the catalogue was not used" ;;
    *)
      grep -q '^<html lang="cs">' "$page" || fail "$kind in root's folder: not Czech"
      grep -q 'the English texts could not be read' "$tmp/own-$kind.err" || fail "$kind: $(cat "$tmp/own-$kind.err")" ;;
  esac
done
echo "ok"

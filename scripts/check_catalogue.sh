#!/usr/bin/env bash
# Every text the sources mark for translation (tr(), N_()) has an English text in po/en.po,
# and po/en.po keeps none the sources no longer have. With --update it rewrites po/en.po
# from the sources, keeping every translation made, and lists what is left to translate.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

find app bench db cli platform -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$work/files"
xgettext --from-code=UTF-8 --language=C++ --keyword=tr --keyword=N_ --add-comments=TRANSLATORS: \
  --no-wrap --sort-by-file --add-location=file --package-name=zorvan --force-po -o "$work/zorvan.pot" -f "$work/files"

if [[ ${1:-} == --update ]]; then
  msgmerge --quiet --no-wrap --no-fuzzy-matching --add-location=file -o "$work/en.po" po/en.po "$work/zorvan.pot"
  msgattrib --no-wrap --no-obsolete -o po/en.po "$work/en.po"
  # Dates in the header would differ in every change made beside another.
  sed -i '/^"POT-Creation-Date: /d; /^"Report-Msgid-Bugs-To: /d' po/en.po
  msgattrib --untranslated --no-wrap po/en.po | grep '^msgid ' | tail -n +2 || true
  exit 0
fi

status=0
# A text of the sources that po/en.po lacks or leaves untranslated.
msgcmp po/en.po "$work/zorvan.pot" || status=1
# A text of po/en.po that the sources no longer have.
msgcmp --use-untranslated "$work/zorvan.pot" po/en.po || status=1
msgfmt --check --statistics -o /dev/null po/en.po || status=1
exit $status

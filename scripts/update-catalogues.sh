#!/usr/bin/env bash
# Makes po/orvademo.pot from the texts marked in the sources (tr, tr_in, format, to_translate), the
# page's own words (tr, format and toTranslate in its scripts, data-tr and the names and tooltips
# of its HTML) and the pauses' descriptions, then brings each language's catalogue of po/LINGUAS up to it with
# msgmerge. Run it after changing a marked text or a description, then translate what msgmerge
# left empty or fuzzy (tests/catalogues_test.sh holds every catalogue to that).
# usage: update-catalogues.sh [--pot-only OUTPUT.pot]
set -euo pipefail
source_tree=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_tree"

output=po/orvademo.pot
pot_only=false
if [ "${1:-}" = --pot-only ]; then
  output=$2
  pot_only=true
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The sources' texts, by file; the order is the files' and their texts', so the template changes
# only where a text does.
find src apps -name '*.cpp' -o -name '*.hpp' | LC_ALL=C sort >"$scratch/files"
xgettext --language=C++ --from-code=UTF-8 --files-from="$scratch/files" \
  --keyword= --keyword=tr --keyword=tr_in:1c,2 --keyword=format:1 --keyword=to_translate \
  --add-location=file --sort-by-file --package-name=orvademo --msgid-bugs-address= \
  --omit-header --output="$scratch/sources.pot"

# The page's own words: its scripts' (but languages.js, which the build writes), then its HTML's.
find src/platform/web/page -name '*.js' ! -name languages.js | LC_ALL=C sort >"$scratch/scripts"
xgettext --language=JavaScript --from-code=UTF-8 --files-from="$scratch/scripts" \
  --keyword= --keyword=tr --keyword=format:1 --keyword=toTranslate --add-comments=TRANSLATORS: \
  --add-location=file --sort-by-file --package-name=orvademo --msgid-bugs-address= \
  --omit-header --output="$scratch/scripts.pot"
python3 scripts/page-words-to-pot.py src/platform/web/page/index.html >"$scratch/page.pot"

# The descriptions: each under its pause's label, so that two pauses may share words.
python3 scripts/descriptions-to-pot.py assets/descriptions.tsv >"$scratch/descriptions.pot"

{
  cat <<'HEADER'
# The viewer's own words of the guided demonstration, in English, for translation.
# Made by scripts/update-catalogues.sh; do not edit.
msgid ""
msgstr ""
"Project-Id-Version: orvademo\n"
"Language: \n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"

HEADER
  # The page's header (its charset) is left out: the one above is the template's.
  msgcat --use-first --add-location=file "$scratch/sources.pot" "$scratch/scripts.pot" \
    "$scratch/page.pot" "$scratch/descriptions.pot" |
    python3 -c 'import sys; sys.stdout.write("\n\n".join(entry for entry in sys.stdin.read().split("\n\n") if "msgid \"\"\nmsgstr" not in entry))'
} >"$scratch/orvademo.pot"
msgfmt --check-format --output-file=/dev/null "$scratch/orvademo.pot"
cp "$scratch/orvademo.pot" "$output"
$pot_only && exit 0

while read -r language; do
  case "$language" in ''|'#'*) continue ;; esac
  po=po/$language.po
  if [ -f "$po" ]; then
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file "$po" "$output"
  else
    msginit --no-translator --locale="$language" --input="$output" --output-file="$po"
  fi
done <po/LINGUAS

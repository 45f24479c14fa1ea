#!/usr/bin/env bash
# Makes po/orvademo.pot from the texts marked in the sources (tr, tr_in, format, to_translate) and
# the pauses' descriptions, then brings each language's catalogue of po/LINGUAS up to it with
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
  msgcat --use-first --add-location=file "$scratch/sources.pot" "$scratch/descriptions.pot"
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

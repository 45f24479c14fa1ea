#!/usr/bin/env bash
# The catalogues of the viewer's words (po/): the template made from the sources as they are, and
# each language's catalogue checked by msgfmt with every message translated (none fuzzy, none
# empty, none left in English but where a translator noted the word is the same).
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
make_scratch catalogues
po=$source_dir/po

# The template holds the texts the sources mark and the descriptions, exactly.
if bash "$source_dir/scripts/update-catalogues.sh" --pot-only "$work/orvademo.pot" 2>"$work/err"; then
    if diff -u "$po/orvademo.pot" "$work/orvademo.pot" >"$work/diff"; then
        pass
    else
        fail "po/orvademo.pot is not what the sources make (scripts/update-catalogues.sh): $(head -20 "$work/diff")"
    fi
else
    fail "the template could not be made: $(cat "$work/err")"
fi
messages=$(msgattrib --no-obsolete "$po/orvademo.pot" | grep -c '^msgid ' )
messages=$((messages - 1))  # the header

languages=$(grep -v '^#' "$po/LINGUAS" | grep .)
[ "$(wc -l <<<"$languages")" -ge 5 ] || fail "po/LINGUAS lists $(wc -l <<<"$languages") languages"
for language in $languages; do
    catalogue=$po/$language.po
    if ! msgfmt --check --statistics --output-file=/dev/null "$catalogue" 2>"$work/stats"; then
        fail "$language: msgfmt --check refuses it: $(cat "$work/stats")"
        continue
    fi
    # Exactly "N translated messages.": nothing fuzzy, nothing untranslated.
    stats=$(cat "$work/stats")
    [[ $stats == "$messages translated messages." ]] ||
        fail "$language: '$stats', the template has $messages messages"
    # Every text of the template is in the catalogue (a text the catalogue lacks would be English).
    msgcmp "$catalogue" "$po/orvademo.pot" 2>"$work/cmp" || fail "$language: $(head -5 "$work/cmp")"
    # No message left as its English, unless noted as the same word in the language.
    same=$(python3 - "$catalogue" <<'PYTHON'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for entry in text.split("\n\n"):
    lines = entry.strip().split("\n")
    def joined(key):
        found, parts = False, []
        for line in lines:
            if line.startswith(key + " "):
                found = True
                parts.append(line[len(key) + 1:])
            elif found and line.startswith('"'):
                parts.append(line)
            elif found:
                break
        return "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', "".join(parts)))
    english, translation = joined("msgid"), joined("msgstr")
    noted = "# The same word in this language." in lines
    if english and english == translation and not noted:
        print(english)
PYTHON
)
    [ -z "$same" ] || fail "$language: left in English: $same"
    pass
done
finish

#!/usr/bin/env python3
"""Writes the pauses' descriptions (a descriptions.tsv) as gettext template entries, each with
its pause's label as the context, for scripts/update-catalogues.sh."""
import sys


def quoted(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main():
    path = sys.argv[1]
    with open(path, encoding='utf-8') as descriptions:
        for number, line in enumerate(descriptions, 1):
            label, text = line.rstrip('\n').split('\t')
            print(f'#: {path}:{number}')
            print(f'msgctxt {quoted(label)}')
            print(f'msgid {quoted(text)}')
            print('msgstr ""')
            print()


main()

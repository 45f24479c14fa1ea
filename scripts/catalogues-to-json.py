#!/usr/bin/env python3
"""Writes the page's catalogues from the compiled ones (msgfmt's .mo files): for each language
OUT/lang-CODE.json, {"language", "name", "messages": {English: translation}, "descriptions":
{label: description}}, and OUT/languages.js, the module that lists the languages, each named in
itself, with its catalogue's file (English first, the words the page is written in).

A catalogue holds only the texts the page can show: its messages are those found in the page's
scripts, its HTML or the program's wasm in OUT (po/ holds the command-line programs' words too,
which a visitor would download for nothing).

usage: catalogues-to-json.py OUT CODE=FILE.mo ..."""
import html
import json
import os
import struct
import sys


def read_mo(path):
    data = open(path, "rb").read()
    magic = struct.unpack("<I", data[:4])[0]
    order = "<" if magic == 0x950412DE else ">" if magic == 0xDE120495 else None
    if order is None:
        sys.exit(f"catalogues-to-json: {path} is not a compiled catalogue")
    count, originals, translations = struct.unpack(order + "III", data[8:20])

    def string(table, index):
        length, offset = struct.unpack(order + "II", data[table + 8 * index:table + 8 * index + 8])
        return data[offset:offset + length].decode("utf-8")

    return [(string(originals, i), string(translations, i)) for i in range(count)]


def page_texts(out):
    # Everything the page can word: its scripts (their quotes' escapes undone), its HTML (as the
    # browser reads it: entities undone) and the program's strings in its wasm.
    texts = []
    for name in sorted(os.listdir(out)):
        path = os.path.join(out, name)
        if name.endswith(".wasm"):
            texts.append(open(path, "rb").read().decode("utf-8", "replace"))
        elif name.endswith(".html"):
            texts.append(html.unescape(open(path, encoding="utf-8").read()))
        elif name.endswith(".js") and name not in ("languages.js", "descriptions.js"):
            text = open(path, encoding="utf-8").read()
            texts.append(text.replace("\\'", "'").replace('\\"', '"'))
    return "\n".join(texts)


def main():
    out = sys.argv[1]
    shown = page_texts(out)
    languages = [{"code": "en", "name": "English", "catalogue": None}]
    for argument in sys.argv[2:]:
        code, path = argument.split("=", 1)
        header, messages, descriptions = {}, {}, {}
        for original, translation in read_mo(path):
            if original == "":
                header = dict(line.split(": ", 1) for line in translation.splitlines() if ": " in line)
            elif "\x04" in original:
                label, english = original.split("\x04", 1)
                descriptions[label] = translation
            elif "\0" not in original and translation and original in shown:
                messages[original] = translation
        name = header.get("X-Language-Name")
        if not name:
            sys.exit(f"catalogues-to-json: {path} names its language nowhere (X-Language-Name)")
        file = f"lang-{code}.json"
        with open(os.path.join(out, file), "w", encoding="utf-8") as catalogue:
            json.dump({"language": code, "name": name, "messages": messages,
                       "descriptions": descriptions}, catalogue, ensure_ascii=False,
                      sort_keys=True, separators=(",", ":"))
        languages.append({"code": code, "name": name, "catalogue": file})
    with open(os.path.join(out, "languages.js"), "w", encoding="utf-8") as module:
        module.write("// Written by the page's build from po/: the viewer's languages, each named in itself,\n"
                     "// and the file of its catalogue (English, the page's own words, has none).\n")
        module.write("export const languages = "
                     + json.dumps(languages, ensure_ascii=False, indent=2) + ";\n")


main()

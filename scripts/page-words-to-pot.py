#!/usr/bin/env python3
"""Writes the page's own words in its HTML (index.html) as gettext template entries, for
scripts/update-catalogues.sh: the title and the description of the head, the content of each
element marked data-tr, and every name, tooltip and hint (aria-label, title, placeholder). A
content is the text the page translates: its markup (b, kbd and code, and a span the page fills,
named by its class alone) written as the browser writes an element's innerHTML, so that
page_language.js finds it.

usage: page-words-to-pot.py FILE.html"""
import sys
from html.parser import HTMLParser

ATTRIBUTES = ("aria-label", "title", "placeholder")
MARKUP = ("b", "kbd", "code", "span")
VOID = {"meta", "link", "input", "br", "img"}


def serialised(text):
    return text.replace("&", "&amp;").replace("\u00a0", "&nbsp;").replace("<", "&lt;").replace(">", "&gt;")


class PageWords(HTMLParser):
    def __init__(self, path):
        super().__init__(convert_charrefs=True)
        self.path = path
        self.words = []  # in the page's order, each once
        self.open = []  # the marked elements being read: [tag, depth, text]
        self.depth = 0
        self.in_title = False

    def add(self, text):
        text = text.strip()
        if text and text not in self.words:
            self.words.append(text)

    def handle_starttag(self, tag, attributes):
        values = dict(attributes)
        if tag == "meta" and values.get("name") == "description":
            self.add(values.get("content", ""))
        for name in ATTRIBUTES:
            if values.get(name):
                self.add(values[name])
        if self.open:
            if tag not in MARKUP or any(name != "class" for name, _ in attributes):
                sys.exit(f"page-words-to-pot: {self.path}: <{tag}> in a translated text")
            named = "".join(f' class="{value}"' for _, value in attributes)
            self.open[-1][2] += f"<{tag}{named}>"
        if tag in VOID:
            return
        self.depth += 1
        if "data-tr" in values:
            self.open.append([tag, self.depth, ""])
        self.in_title = tag == "title"

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if self.open and self.open[-1][1] == self.depth:
            self.add(self.open.pop()[2])
        elif self.open:
            self.open[-1][2] += f"</{tag}>"
        self.depth -= 1
        self.in_title = False

    def handle_data(self, data):
        if self.in_title:
            self.add(data)
        if self.open:
            self.open[-1][2] += serialised(data)


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    path = sys.argv[1]
    words = PageWords(path)
    with open(path, encoding="utf-8") as page:
        words.feed(page.read())
    # A header for the charset alone: msgcat reads the file as UTF-8, and writes no header of it.
    print('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
    for text in words.words:
        print(f"#: {path}")
        print(f"msgid {quoted(text)}")
        print('msgstr ""')
        print()


main()

#!/usr/bin/env python3
"""Turns the page as built (index.html and the files it loads, in PAGE_DIR) into what is served:

- index.html names the manifest and registers the service worker (offline.js), its content policy
  letting both load;
- orvademo.html, the whole page in one file that runs from file:// (its scripts inlined, the
  modules bundled by esbuild, its data, wasm and worklet embedded and handed to the page's own
  fetch, worklet and program calls by a small prelude);
- every file but index.html renamed NAME.HASH.EXT by its content (after the names it refers to
  have been renamed), and every reference rewritten, so that a name never changes its bytes;
- service-worker.js, which keeps exactly that build's files, listed in it: the languages'
  catalogues once a page has used them, every other file at install.

usage: web-page-release.py PAGE_DIR SERVICE_WORKER_TEMPLATE PRELUDE
"""
import base64
import hashlib
import json
import os
import re
import subprocess
import sys

TEXT_TYPES = (".html", ".js", ".css", ".webmanifest")
NOT_RENAMED = ("index.html", "service-worker.js", "orvademo.html")


def kept_when_used(name):
    # A language's catalogue (lang-CODE.HASH.json): a visit reads one, not all.
    return name.startswith("lang-") and name.endswith(".json")


def fail(message):
    sys.exit(f"web-page-release: {message}")


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as file:
        return file.read()


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as file:
        file.write(data)


def reference_pattern(name):
    # A file name as a reference: inside quotes, or after ./ in a module import.
    return re.compile(r"""(?<=["'/])""" + re.escape(name) + r"""(?=["'?#])""")


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def script_tags(html):
    return list(re.finditer(r'<script\b([^>]*)\bsrc="([^"]+)"([^>]*)></script>\n?', html))


def one_file_page(folder, prelude_source):
    html = read(folder, "index.html").decode()
    embedded = {}
    for name in sorted(os.listdir(folder)):
        # What the page fetches itself: the wasm files, the data, the catalogues, the sound worklet.
        if name.endswith((".wasm", ".data", ".json")) or name == "tone_worklet.js":
            embedded[name] = base64.b64encode(read(folder, name)).decode()
    prelude = "\nconst orvaEmbeddedFiles = " + json.dumps(embedded) + ";\n" + prelude_source
    # The exact texts of the inline scripts and styles, which the content policy names by hash.
    scripts = [prelude]
    pieces = []
    at = 0
    for tag in script_tags(html):
        attributes = tag.group(1) + tag.group(3)
        name = tag.group(2)
        if 'type="module"' in attributes:
            bundled = subprocess.run(
                ["esbuild", name, "--bundle", "--format=esm", "--log-level=warning"],
                cwd=folder, check=True, capture_output=True, text=True).stdout
            kind = ' type="module"'
        else:
            bundled = read(folder, name).decode()
            kind = ""
        # A loader's onload call runs at the end of its inlined text.
        onload = re.search(r'onload="([\w.]+)\(\)"', attributes)
        if onload:
            bundled += f"\n{onload.group(1)}();\n"
        # Inside an inline script nothing may close the element early.
        source = "\n" + bundled.replace("</script", "<\\/script") + "\n"
        scripts.append(source)
        pieces.append((tag.start(), tag.end(), f"<script{kind}>{source}</script>\n"))
    styles = []
    for link in re.finditer(r'<link rel="stylesheet" href="([^"]+)">\n?', html):
        style = "\n" + read(folder, link.group(1)).decode()
        styles.append(style)
        pieces.append((link.start(), link.end(), f"<style>{style}</style>\n"))
    # Preloads, the manifest and the service worker belong to the served page only.
    for link in re.finditer(r'<link rel="(preload|modulepreload|manifest)"[^>]*>\n?', html):
        pieces.append((link.start(), link.end(), ""))
    pieces.sort()
    out = ""
    for start, end, text in pieces:
        out += html[at:start] + text
        at = end
    out += html[at:]
    # The prelude runs first, before the program's loader.
    head_end = out.index("</head>")
    out = out[:head_end] + f"<script>{prelude}</script>\n" + out[head_end:]
    # The page's own content policy, its scripts and styles named by their hashes, the worklet
    # by the data: address the prelude gives it (a blob: one has the file's opaque origin, which
    # the worklet's module loading refuses).
    def inline_only(rules):
        rules["script-src"] = [csp_hash(s) for s in scripts] + ["data:", "'wasm-unsafe-eval'"]
        rules["style-src"] = [csp_hash(s) for s in styles] or ["'none'"]
        rules["connect-src"] = ["'none'"]
    out = edit_policy(out, inline_only)
    # The hashes must be of the texts exactly as written.
    for text in scripts:
        if f"<script>{text}</script>" not in out and f'<script type="module">{text}</script>' not in out:
            fail("an inlined script was changed after it was hashed")
    for text in styles:
        if f"<style>{text}</style>" not in out:
            fail("an inlined style was changed after it was hashed")
    write(folder, "orvademo.html", out.encode())


def rename_by_content(folder):
    names = sorted(n for n in os.listdir(folder) if n not in NOT_RENAMED)
    refers = {}
    for name in names + ["index.html"]:
        refers[name] = set()
        if name.endswith(TEXT_TYPES):
            text = read(folder, name).decode()
            refers[name] = {other for other in names
                            if other != name and reference_pattern(other).search(text)}
    renamed = {}

    def rename(name, seen=()):
        if name in renamed:
            return renamed[name]
        if name in seen:
            fail(f"{name} refers to itself through {' '.join(seen)}")
        data = read(folder, name)
        for other in sorted(refers[name]):
            new_name = rename(other, seen + (name,))
            data = reference_pattern(other).sub(new_name, data.decode()).encode()
        if name == "index.html":
            write(folder, name, data)
            return name
        stem, extension = os.path.splitext(name)
        new_name = f"{stem}.{hashlib.sha256(data).hexdigest()[:12]}{extension}"
        write(folder, new_name, data)
        os.remove(os.path.join(folder, name))
        renamed[name] = new_name
        return new_name

    rename("index.html")
    for name in names:
        if name not in renamed and name != "index.html":
            fail(f"nothing refers to {name}")
    return sorted(renamed.values())


def add_offline_parts(folder):
    # The served page names its manifest (its script registers the service worker, offline.js);
    # its content policy, if it has one, lets both load.
    html = read(folder, "index.html").decode()
    head_end = html.index("</head>")
    html = html[:head_end] + '<link rel="manifest" href="orvademo.webmanifest">\n' + html[head_end:]
    def allow_own_files(rules):
        for directive in ("manifest-src", "worker-src", "img-src"):
            rules[directive] = [source for source in rules.get(directive, []) if source != "'none'"]
            if "'self'" not in rules[directive]:
                rules[directive].append("'self'")
    write(folder, "index.html", edit_policy(html, allow_own_files).encode())


def edit_policy(html, change):
    # The page's Content-Security-Policy, if it has one, with its rules changed by change(rules).
    policy = re.search(r'(<meta http-equiv="Content-Security-Policy" content=")([^"]*)(")', html)
    if not policy:
        return html
    rules = {}
    for rule in policy.group(2).split(";"):
        words = rule.split()
        if words:
            rules[words[0]] = words[1:]
    change(rules)
    text = "; ".join(" ".join([key] + value) for key, value in rules.items())
    return html[:policy.start(2)] + text + html[policy.end(2):]


def main():
    if len(sys.argv) != 4:
        fail("usage: web-page-release.py PAGE_DIR SERVICE_WORKER_TEMPLATE PRELUDE")
    folder, worker_template, prelude_path = sys.argv[1:]
    add_offline_parts(folder)
    with open(prelude_path) as file:
        one_file_page(folder, file.read())
    files = rename_by_content(folder)
    index = read(folder, "index.html")
    # The build's version: every file the page loads, by name (which holds its content's hash),
    # and the page itself.
    version = hashlib.sha256(index + "\n".join(files).encode()).hexdigest()[:12]
    with open(worker_template) as file:
        worker = file.read()
    listing = json.dumps(["./"] + [name for name in files if not kept_when_used(name)])
    when_used = json.dumps([name for name in files if kept_when_used(name)])
    worker = worker.replace("'@ORVA_BUILD@'", json.dumps(version)).replace(
        "['@ORVA_FILES@']", listing).replace("['@ORVA_KEPT_WHEN_USED@']", when_used)
    if version not in worker or listing not in worker or when_used not in worker:
        fail("the service worker's template lacks its build or file lists")
    write(folder, "service-worker.js", worker.encode())


main()

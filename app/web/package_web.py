#!/usr/bin/env python3
"""Finishes the web page after every link (a build step; the standard library only).

In the output folder: writes each file's raw and gzipped size into jetwash.html (the loading
bar weighs its files by them), copies the manifest, writes sw.js with the list of the page's
files and a version that is a hash of them all (a new build is a new cache), and next to every
compressible file its gzip -9 copy (.gz) for a server that sends precompressed files.

  package_web.py OUT_DIR SOURCE_DIR
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import sys

LOADED = ["jetwash.js", "jetwash.wasm", "jetwash.data"]      # what the loading bar counts
PAGE = ["jetwash.html"] + LOADED + ["jetwash.webmanifest", "icon-192.png", "icon-512.png"]
COMPRESSED = ["jetwash.html", "jetwash.js", "jetwash.wasm", "jetwash.data", "jetwash.webmanifest", "sw.js"]


def gzipped(data):
    # No name and no time in the header: the same input gives the same bytes.
    return gzip.compress(data, compresslevel=9, mtime=0)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    out, source = sys.argv[1], sys.argv[2]
    shutil.copyfile(os.path.join(source, "jetwash.webmanifest"), os.path.join(out, "jetwash.webmanifest"))
    for name in PAGE:
        if not os.path.isfile(os.path.join(out, name)):
            sys.exit("package_web: %s is missing in %s" % (name, out))

    sizes = {}
    for name in LOADED:
        data = read(os.path.join(out, name))
        sizes[name] = {"raw": len(data), "gzip": len(gzipped(data))}
    html_path = os.path.join(out, "jetwash.html")
    html = read(html_path).decode("utf-8")
    html, count = re.subn(r"var files = .*?; // @FILES@", lambda _: "var files = %s; // @FILES@" % json.dumps(sizes), html)
    if count != 1:
        sys.exit("package_web: jetwash.html has no file-size line (app/web/shell.html's \"// @FILES@\")")
    write(html_path, html.encode("utf-8"))

    digest = hashlib.sha256()
    for name in PAGE:
        digest.update(name.encode() + b"\0" + read(os.path.join(out, name)))
    version = digest.hexdigest()[:16]
    worker = read(os.path.join(source, "sw.js")).decode("utf-8")
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(PAGE))
    write(os.path.join(out, "sw.js"), worker.encode("utf-8"))

    for name in COMPRESSED:
        write(os.path.join(out, name + ".gz"), gzipped(read(os.path.join(out, name))))
    print("package_web: version %s; %s" % (version, ", ".join("%s %d B (gzip %d B)" % (n, s["raw"], s["gzip"])
                                                               for n, s in sizes.items())))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Cuts the web page's fonts down to the characters the game can show, at build time.

The characters are every one in the game's sources and content (string literals, their \\u and
\\x escapes, JSON strings) plus printable ASCII: the page has no other text. A character the
original font lacks is a build error, named with the file it comes from, as is a subset that
lost one. Hinting goes: the page's rasteriser (stb_truetype) draws the outlines unhinted.

  subset_fonts.py OUT_DIR --font FILE... --texts FOLDER...
"""
import argparse
import logging
import json
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_EXTENSIONS = {".cpp", ".h", ".hpp", ".inl", ".json", ".txt"}
ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})|((?:\\x[0-9a-fA-F]{2})+)")


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


def characters_of(text, is_json):
    """The characters a file can put on screen: its own and those its escapes stand for."""
    found = set(text)
    for m in ESCAPE.finditer(text):
        if m.group(1) or m.group(2):
            found.add(chr(int(m.group(1) or m.group(2), 16)))
        else:
            raw = bytes(int(h, 16) for h in m.group(3).split("\\x")[1:])
            found.update(raw.decode("utf-8", errors="ignore"))
    if is_json:
        try:
            for s in json_strings(json.loads(text)):
                found.update(s)
        except ValueError:
            pass  # the content loader reports a damaged file; its raw characters are counted above
    return found


def collect(folders):
    """character -> the first file that uses it (for the error message)."""
    where = {chr(c): "printable ASCII" for c in range(0x20, 0x7F)}
    for folder in folders:
        for root, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                if os.path.splitext(name)[1] not in TEXT_EXTENSIONS:
                    continue
                path = os.path.join(root, name)
                try:
                    with open(path, encoding="utf-8") as f:
                        text = f.read()
                except UnicodeDecodeError as e:
                    sys.exit("subset_fonts: %s is not UTF-8 (%s)" % (path, e))
                for ch in characters_of(text, name.endswith(".json")):
                    where.setdefault(ch, path)
    # Line breaks, tabs and the byte-order mark lay out, they are never drawn.
    return {ch: p for ch, p in where.items() if ord(ch) >= 0x20 and ch not in "\u007f\ufeff"}


def describe(chars, where):
    return ", ".join("U+%04X %r (%s)" % (ord(c), c, where[c]) for c in sorted(chars))


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops are not our concern
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--font", nargs="+", required=True)
    parser.add_argument("--texts", nargs="+", required=True)
    args = parser.parse_args()
    where = collect(args.texts)
    wanted = set(where)
    os.makedirs(args.out, exist_ok=True)
    failed = False
    for source in args.font:
        name = os.path.basename(source)
        original = TTFont(source)
        absent = {c for c in wanted if ord(c) not in original.getBestCmap()}
        if absent:
            print("subset_fonts: %s has no glyph for %s" % (name, describe(absent, where)), file=sys.stderr)
            failed = True
            continue
        options = subset.Options()
        options.hinting = False
        options.glyph_names = False
        options.notdef_outline = True
        options.name_IDs = ["*"]  # the family name is how the desktop's fontconfig finds it
        font = TTFont(source)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[ord(c) for c in wanted])
        subsetter.subset(font)
        out = os.path.join(args.out, name)
        font.save(out)
        # What the page reads is the file written: check it, not the object in memory.
        kept = TTFont(out).getBestCmap()
        lost = {c for c in wanted if ord(c) not in kept}
        if lost:
            print("subset_fonts: the subset %s lost %s" % (out, describe(lost, where)), file=sys.stderr)
            failed = True
            continue
        print("subset_fonts: %s: %d characters, %d -> %d bytes" % (name, len(wanted), os.path.getsize(source),
                                                                   os.path.getsize(out)))
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()

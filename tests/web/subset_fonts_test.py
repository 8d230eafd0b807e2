#!/usr/bin/env python3
"""The web page's font cut (app/web/subset_fonts.py): the characters of the game's texts, their
escapes included, are in the cut font, and a character the font lacks fails the build with the
file that uses it. Exit 77 (ctest: skipped) where fontTools or DejaVu is missing."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "app", "web", "subset_fonts.py")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

try:
    from fontTools.ttLib import TTFont
except ImportError:
    print("skipped: no fontTools (install fonttools)")
    sys.exit(77)
if not os.path.exists(FONT):
    print("skipped: no DejaVu (install fonts-dejavu-core)")
    sys.exit(77)

failures = 0


def check(ok, what):
    global failures
    print("%s %s" % ("ok  " if ok else "FAIL", what))
    failures += 0 if ok else 1


def cut(texts, out):
    return subprocess.run([sys.executable, SCRIPT, out, "--font", FONT, "--texts", texts],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


with tempfile.TemporaryDirectory() as work:
    texts = os.path.join(work, "texts")
    os.makedirs(texts)
    with open(os.path.join(texts, "Shown.cpp"), "w", encoding="utf-8") as f:
        f.write('const char* a = "caf\u00e9";\nconst char* b = "\\u2605";\nconst char* c = "\\xE2\\x80\\x94";\n')
    with open(os.path.join(texts, "level.json"), "w", encoding="utf-8") as f:
        f.write('{"levelName": "Gar\\u00e7on"}')
    run = cut(texts, os.path.join(work, "ok"))
    check(run.returncode == 0, "texts the font covers are cut (%s)" % (run.stdout.strip() or run.stderr.strip()))
    if run.returncode == 0:
        cmap = TTFont(os.path.join(work, "ok", "DejaVuSans.ttf")).getBestCmap()
        wanted = "caf\u00e9\u2605\u2014\u00e7 AZaz09~"
        check(all(ord(c) in cmap for c in wanted), "the cut keeps the literal, escaped and JSON characters and ASCII")
        check("\u4e2d" not in "".join(chr(c) for c in cmap) and len(cmap) < 200, "and little else (%d characters)" % len(cmap))

    with open(os.path.join(texts, "Missing.h"), "w", encoding="utf-8") as f:
        f.write('const char* d = "\\u4e2d";\n')
    run = cut(texts, os.path.join(work, "missing"))
    check(run.returncode != 0 and "U+4E2D" in run.stderr and "Missing.h" in run.stderr,
          "a character the font lacks fails, naming it and its file (%s)" % run.stderr.strip())

print("subset fonts test: %s" % ("all checks passed" if failures == 0 else "%d check(s) failed" % failures))
sys.exit(1 if failures else 0)

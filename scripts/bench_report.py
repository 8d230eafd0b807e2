#!/usr/bin/env python3
"""Runs bench/ and the game, then prints every figure against its budget (see bench.sh).

Benchmarks are read generically from Google Benchmark's JSON: a budget row names a pattern of
benchmark names and a field (the time or a counter), so a new benchmark whose name fits a row
is picked up without touching this file; benchmarks no row claims are listed after the table.
"""
import glob
import json
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "default")
OUT = os.path.join(ROOT, "build", "bench")
GAME = os.path.join(BUILD, "app", "jetwash")
REPS = int(os.environ.get("BENCH_REPS", "3"))
FILTER = os.environ.get("BENCH_FILTER", "")
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def log(msg):
    print(msg, file=sys.stderr, flush=True)


def display_prefix():
    """Benchmarks that open a window (GL uploads, windowed frames) run under xvfb-run."""
    if os.environ.get("DISPLAY"):
        return []
    xvfb = shutil.which("xvfb-run")
    return [xvfb, "-a", "-s", "-screen 0 1920x1080x24"] if xvfb else []


def run_benchmarks():
    os.makedirs(OUT, exist_ok=True)
    results = []  # (program, benchmark entry)
    for program in sorted(glob.glob(os.path.join(BUILD, "bench", "*Bench"))):
        name = os.path.basename(program)
        out = os.path.join(OUT, name + ".json")
        args = display_prefix() + [program, "--benchmark_format=json", "--benchmark_out=" + out,
                                   "--benchmark_out_format=json", "--benchmark_repetitions=%d" % REPS,
                                   "--benchmark_report_aggregates_only=true"]
        if FILTER:
            args.append("--benchmark_filter=" + FILTER)
        log("bench: running %s" % name)
        env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
        proc = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
        if proc.returncode != 0:
            log("bench: %s failed (exit %d): %s" % (name, proc.returncode, proc.stderr.strip()[-400:]))
        try:
            with open(out) as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        for b in data.get("benchmarks", []):
            results.append((name, b))
    return results


def medians(results):
    """name -> {field: value}: the median aggregate (or the single run) of every benchmark."""
    table = {}
    for program, b in results:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        fields = {k: v for k, v in b.items() if isinstance(v, (int, float)) and not isinstance(v, bool)}
        # Inverted rate counters (benchmark::Counter::kInvert) arrive in seconds per item.
        for k in list(fields):
            if k.startswith("ns_per") and 0 < fields[k] < 1e-3:
                fields[k] *= 1e9
        unit = TO_NS.get(b.get("time_unit", "ns"), 1.0)
        fields["real_ns"] = b.get("real_time", 0) * unit
        fields["cpu_ns"] = b.get("cpu_time", 0) * unit
        fields["_program"] = program
        if b.get("error_occurred"):
            fields["_error"] = b.get("error_message", "error")
        table[name] = fields
    return table


def rusage_children_maxrss_kb():
    return resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss


def run_game(args, timeout=300, window=False):
    """Runs the game once; returns (seconds, exit code, output, peak RSS in MB of this child)."""
    data = tempfile.mkdtemp(prefix="jetwash-bench-")
    cmd = [GAME, "--data-dir", data] + args
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    # Peak RSS of one child: measured through a fresh python so earlier children do not count.
    wrapper = ("import resource,subprocess,sys,time;t=time.perf_counter();"
               "p=subprocess.run(sys.argv[1:],stdout=subprocess.PIPE,stderr=subprocess.STDOUT,text=True);"
               "d=time.perf_counter()-t;sys.stdout.write(p.stdout);"
               "print('@@bench %.6f %d %d'%(d,p.returncode,resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))")
    full = ([sys.executable, "-c", wrapper] + cmd)
    if window:
        full = display_prefix() + full
    try:
        proc = subprocess.run(full, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=timeout, env=env)
        out = proc.stdout
    except subprocess.TimeoutExpired as e:
        out = (e.stdout or b"").decode() if isinstance(e.stdout, bytes) else (e.stdout or "")
        return None, -1, out, None
    finally:
        shutil.rmtree(data, ignore_errors=True)
    m = re.search(r"@@bench ([0-9.]+) (-?\d+) (\d+)", out)
    if not m:
        return None, -1, out, None
    return float(m.group(1)), int(m.group(2)), out, int(m.group(3)) / 1024.0


def game_figures():
    figures = {}
    if not os.path.exists(GAME):
        return figures
    log("bench: timing the game's start-up and the autoplay")
    # Start-up to the first frame of the menu scene and out again, 5 runs, median.
    for label, window, extra in (("headless", False, ["--headless"]), ("window", True, ["--no-vsync"])):
        times = []
        for _ in range(5):
            secs, code, out, _rss = run_game(extra + ["--scene", "main", "--frames", "1"], window=window)
            if secs is not None and code == 0:
                times.append(secs)
        if times:
            figures["startup_" + label] = statistics.median(times)
    # The headless autoplay: wall time and peak memory; windowed for the memory budget.
    secs, code, out, rss = run_game(["--headless", "--scene", "sandbox", "--autoplay"])
    if secs is not None:
        figures["autoplay_headless_s"] = secs
        figures["autoplay_headless_rss_mb"] = rss
        figures["autoplay_headless_ok"] = code == 0 and "Autoplay: finished" in out
    # Windowed (software GL here, so each frame is slow): the first 120 frames of the autoplay
    # hold the level, its masks, the renderer's textures and a spraying hose, where the peak is.
    secs, code, out, rss = run_game(["--scene", "sandbox", "--autoplay", "--fixed-step", "--uncapped", "--frames", "120"],
                                    window=True,
                                    timeout=600)
    if secs is not None and code == 0:
        figures["autoplay_window_rss_mb"] = rss
    return figures


def web_first_frame():
    """The browser test's own figures (scripts/web-test.sh writes build/web/web-test/figures.json):
    the slowest viewport's first interactive frame, and the gzip size of the build's files."""
    path = os.path.join(ROOT, "build", "web", "web-test", "figures.json")
    try:
        with open(path) as f:
            runs = json.load(f)
    except (OSError, ValueError):
        return None
    times = [r["interactiveMs"] for r in runs if isinstance(r, dict) and r.get("interactiveMs")]
    if not times:
        return None
    result = {"seconds": max(times) / 1000.0, "runs": len(times)}
    sizes = 0
    import gzip
    for name in glob.glob(os.path.join(ROOT, "build", "web", "jetwash.*")):
        if os.path.isfile(name):
            with open(name, "rb") as f:
                sizes += len(gzip.compress(f.read(), 9))
    if sizes:
        result["gzip_bytes"] = sizes
    return result


def fmt(value, unit):
    if value is None:
        return "-"
    if unit == "x":
        return "%.2f x" % value
    if unit == "ns":
        return "%.2f ns" % value
    if unit == "us":
        return "%.2f us" % (value / 1e3)
    if unit == "ms":
        return "%.3f ms" % (value / 1e6)
    if unit == "s":
        return "%.3f s" % value
    if unit == "MB":
        return "%.1f MB" % value
    if unit == "B":
        return "%.0f B" % value
    return "%g %s" % (value, unit)


def main():
    results = run_benchmarks()
    bench = medians(results)
    game = game_figures()
    used = set()

    def pick(pattern, field="real_ns"):
        rows = []
        for name in sorted(bench):
            if re.search(pattern, name) and field in bench[name]:
                rows.append((name, bench[name][field]))
                used.add(name)
        return rows

    table = []  # (path, what, measured, budget text, verdict)

    def add(path, what, value, unit, budget, limit):
        verdict = "-" if value is None or limit is None else ("ok" if value <= limit else "OVER")
        table.append((path, what, fmt(value, unit), budget, verdict))

    # One physics step of spraying: the whole step, dirty and already clean.
    for name, ns in pick(r"SprayStep"):
        add("spray step", name, ns, "us", "< 20 us", 20e3)
    # Footprint write path against memset of the same bytes, same run.
    memset = dict(pick(r"Memset.*Footprint|Footprint.*Memset", "ns_per_pixel"))
    base = statistics.median(memset.values()) if memset else None
    for name, v in memset.items():
        add("footprint", name + " (baseline)", v, "ns", "baseline", None)
    for name, v in pick(r"^BM_Footprint(?!.*Memset)", "ns_per_pixel"):
        clean = "Clean" in name
        limit = 1.2 if clean else 2.0
        ratio = v / base if base else None
        add("footprint", "%s %.2f ns/px" % (name, v), ratio, "x", "<= %.1f x memset" % limit, limit)
    # Ray casts: benchmarks that run ours and Embree side by side report a "ratio" counter
    # (ours / Embree, same rays); without them, the brief's anchor (Embree 0.7 us) stands in.
    ratios = pick(r"Vs\w*Embree|Embree", "ratio")
    for name, r in ratios:
        b = bench[name]
        detail = " (ours %.3g us, Embree %.3g us)" % (b["ours"], b["anchor"]) if "ours" in b and "anchor" in b else ""
        if re.search(r"Build", name):
            add("ray cast", name + detail, r, "x", "(build; no budget row)", None)
        elif re.search(r"Car|Level|Game", name):
            add("ray cast", name + " game's ray, level colliders" + detail, r, "x", "<= 2 x Embree", 2.0)
        else:
            add("ray cast", name + " 100k triangles" + detail, r, "x", "<= 1.3 x Embree", 1.3)
    for name, ns in pick(r"(Bvh|Physics)Raycast|RayCast"):
        if name in dict(ratios):
            continue
        if ratios:
            add("ray cast", name, ns, "us", "(reference)", None)
        else:
            add("ray cast", name + " (anchor: Embree 0.7 us x 1.3)", ns, "us", "<= 0.91 us", 910)
    # Building a level.
    for name, ns in pick(r"LevelStart|LevelBuild|BuildLevel"):
        add("level build", name, ns, "ms", "< 50 ms", 50e6)
    # Mask upload: bytes and ns per pixel of the changed rectangle.
    for name, v in pick(r"Upload.*(Rect|Changed)", "ns_per_pixel"):
        add("mask upload", name, v, "ns", "<= 1.5 ns/px", 1.5)
    for name, v in pick(r"Upload", "bytes_per_upload"):
        add("mask upload", name + " bytes", v, "B", "changed rect only", None)
    for name, ns in pick(r"Upload(?!.*(Rect|Changed))"):
        add("mask upload", name + " time", ns, "ms", "(whole mask)", None)
    # Frame logic while spraying.
    for name, v in pick(r"Autoplay", "spraying_logic_ms_median"):
        add("frame logic", name + " median while spraying", v * 1e6, "ms", "< 0.5 ms", 0.5e6)
    for name, v in pick(r"Autoplay", "spraying_logic_ms_p99"):
        add("frame logic", name + " p99 while spraying", v * 1e6, "ms", "(p99)", None)
    # Start-up and memory.
    add("start-up", "window, --scene main, first frame and exit (median of 5)", game.get("startup_window"), "s",
        "< 0.3 s (0.4 s one core)", 0.3)
    add("start-up", "headless, same", game.get("startup_headless"), "s", "(reference)", None)
    add("memory", "peak RSS, sandbox level autoplay, windowed 1280x720 (120 frames)", game.get("autoplay_window_rss_mb"), "MB", "< 120 MB", 120)
    add("memory", "peak RSS, sandbox level autoplay, headless", game.get("autoplay_headless_rss_mb"), "MB", "(reference)", None)
    add("autoplay", "headless autoplay wall time%s" % ("" if game.get("autoplay_headless_ok") else " (DID NOT FINISH)"),
        game.get("autoplay_headless_s"), "s", "(reference)", None)
    web = web_first_frame()
    if web:
        add("web", "first interactive frame, headless chromium (slowest of %d, from the last web test)" % web["runs"],
            web.get("seconds"), "s", "< 2 s", 2.0)
        if "gzip_bytes" in web:
            add("web", "gzip download", web["gzip_bytes"] / 1e6, "MB", "< 4 MB", 4.0)
    else:
        table.append(("web", "first interactive frame (run scripts/web-test.sh first)", "not measured", "< 2 s", "-"))

    widths = [max(len(str(r[i])) for r in table + [("path", "figure", "measured", "budget", "")]) for i in range(5)]
    lines = []
    header = ("path", "figure", "measured", "budget", "")
    for row in [header] + table:
        lines.append("  ".join(str(c).ljust(w) for c, w in zip(row, widths)).rstrip())
    lines.insert(1, "-" * len(lines[0]))
    others = [n for n in sorted(bench) if n not in used]
    if others:
        lines.append("")
        lines.append("other benchmarks (no budget row):")
        for n in others:
            lines.append("  %-60s %s" % (n, fmt(bench[n]["real_ns"], "us")))
    errors = [n for n in sorted(bench) if "_error" in bench[n]]
    for n in errors:
        lines.append("benchmark %s reported an error: %s" % (n, bench[n]["_error"]))
    text = "\n".join(lines)
    print(text)
    with open(os.path.join(OUT, "report.txt"), "w") as f:
        f.write(text + "\n")
    over = [r for r in table if r[4] == "OVER"]
    if over:
        print("\n%d figure(s) over budget" % len(over))


if __name__ == "__main__":
    main()

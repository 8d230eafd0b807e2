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
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "default")
OUT = os.path.join(ROOT, "build", "bench")
GAME = os.path.join(BUILD, "app", "jetwash")
QUICK = "--quick" in sys.argv[1:]
# Only the render-time and start-up rows against the reference build (the look's budgets).
RENDER_ONLY = "--render" in sys.argv[1:]
REPS = 1 if QUICK else int(os.environ.get("BENCH_REPS", "3"))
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


# Single-threaded figures run on one pinned core, as their anchors do: moving between cores
# costs them their caches and makes the ratios swing. Programs that start the game or the GL
# driver keep every core, and so do the benchmarks that spread work over workers.
PINNED = {"CleaningBench", "RaycastBench", "TextureConvertBench"}
THREADED = {"CleaningBench": "MakeLargestLevelMasks"}


def passes(name):
    """(file suffix, command prefix, filter) for each run of one program."""
    taskset = shutil.which("taskset")
    if name not in PINNED or not taskset or FILTER:
        return [("", [], FILTER)]
    pinned = [taskset, "-c", str(max(os.sched_getaffinity(0)))]
    if name not in THREADED:
        return [("", pinned, "")]
    return [("", pinned, "-(%s)" % THREADED[name]), ("-threads", [], THREADED[name])]


def run_benchmarks():
    os.makedirs(OUT, exist_ok=True)
    results = []  # (program, benchmark entry)
    for program in sorted(glob.glob(os.path.join(BUILD, "bench", "*Bench"))):
        name = os.path.basename(program)
        for suffix, prefix, pattern in passes(name):
            out = os.path.join(OUT, name + suffix + ".json")
            args = display_prefix() + prefix + [program, "--benchmark_format=json", "--benchmark_out=" + out,
                                                "--benchmark_out_format=json", "--benchmark_repetitions=%d" % REPS,
                                                "--benchmark_report_aggregates_only=true"]
            if pattern:
                args.append("--benchmark_filter=" + pattern)
            if QUICK:
                # A smoke of every program: benchmarks with their own iteration count keep it.
                args.append("--benchmark_min_time=0.001")
            log("bench: running %s%s" % (name, " on one core" if prefix else ""))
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


def run_game(args, timeout=300, window=False, binary=None, seed_data=None):
    """Runs the game once; returns (seconds, exit code, output, peak RSS in MB of this child).
    `seed_data`: a data folder copied for the run (a returning player's), else a fresh one."""
    data = tempfile.mkdtemp(prefix="jetwash-bench-")
    if seed_data:
        shutil.rmtree(data)
        shutil.copytree(seed_data, data)
    cmd = [binary or GAME, "--data-dir", data] + args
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


def anchor_peak(samples):
    """Peak RSS in MB of the bare GL window (bench/StartupBench --anchor-samples N), or None."""
    program = os.path.join(BUILD, "bench", "StartupBench")
    if samples is None or not os.path.exists(program):
        return None
    wrapper = ("import resource,subprocess,sys;p=subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL);"
               "print('@@bench %d %d'%(p.returncode,resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))")
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    peaks = []
    for _ in range(REPS):
        proc = subprocess.run(display_prefix() + [sys.executable, "-c", wrapper, program, "--anchor-samples", str(samples)],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
        m = re.search(r"@@bench (-?\d+) (\d+)", proc.stdout)
        if m and m.group(1) == "0":
            peaks.append(int(m.group(2)) / 1024.0)
    return sorted(peaks)[len(peaks) // 2] if peaks else None


def level_names():
    try:
        with open(os.path.join(ROOT, "content", "levels.json")) as f:
            return [l.get("levelName", "?") for l in json.load(f)["levelList"]]
    except (OSError, ValueError, KeyError, TypeError):
        return []


def game_figures():
    figures = {"levels": []}
    if not os.path.exists(GAME):
        return figures
    names = level_names()
    # Peak memory of each level, windowed (1280 x 720, software GL): the level is built, its
    # masks copied and uploaded, and the hose sprays over it for 110 of 120 frames.
    frames = "20" if QUICK else "120"
    samples = set()
    for index, name in enumerate(names[:1] if QUICK else names):
        log("bench: peak memory of level %d (%s), windowed" % (index, name))
        secs, code, out, rss = run_game(["--scene", "sandbox", "--level", str(index), "--frames", frames,
                                         "--sandbox-spray-at", "5", "--sandbox-spray-frames", "110",
                                         "--sandbox-sweep", "--fixed-step", "--uncapped", "--stats"],
                                        window=True, timeout=600)
        ok = secs is not None and code == 0
        target = re.search(r"^render_target \S+ samples (\d+)", out, re.M)
        if target:
            samples.add(int(target.group(1)))
        # The game's own heap: the same level headless, where no driver shares the allocator.
        hsecs, hcode, hout, _ = run_game(["--headless", "--scene", "sandbox", "--level", str(index), "--frames", frames,
                                          "--sandbox-spray-at", "5", "--sandbox-spray-frames", "110",
                                          "--sandbox-sweep", "--fixed-step", "--stats"], timeout=600)
        heap = re.search(r"^heap_peak_MB ([0-9.]+)", hout, re.M)
        heap_mb = float(heap.group(1)) if hsecs is not None and hcode == 0 and heap else None
        figures["levels"].append((index, name, rss if ok else None, heap_mb))
    # The bare GL window at the game's multisampling in this run (its 3D view's sample count).
    figures["anchor_samples"] = max(samples) if samples else None
    figures["anchor_peak_mb"] = anchor_peak(figures["anchor_samples"])
    # The headless autoplay of every level, from the main menu: wall time and peak memory.
    log("bench: the headless autoplay of every level")
    pace = ["--levels", "1", "--spray-scale", "20"] if QUICK else ["--levels", "all"]
    secs, code, out, rss = run_game(["--headless", "--autoplay", "--seed", "1"] + pace, timeout=900)
    if secs is not None:
        figures["autoplay_headless_s"] = secs
        figures["autoplay_headless_rss_mb"] = rss
        figures["autoplay_headless_ok"] = code == 0 and re.search(r"^(\d+) of \1 levels ended", out, re.M) is not None
        m = re.search(r"Jetwash: ran (\d+) frames", out)
        figures["autoplay_frames"] = int(m.group(1)) if m else None
    return figures


REFERENCE_COMMIT = "efda095"
# Render time per frame at 1280 x 720 under the software renderer, against the same scene drawn
# by the reference build, each quality level against the same level there.
RENDER_BUDGETS = (("High", 1.5), ("Medium", 1.0), ("Low", 0.6))
STARTUP_BUDGET = 1.1


def reference_binary():
    """The reference commit's game (scripts/build_reference.sh builds and caches it), or why not."""
    try:
        proc = subprocess.run(["bash", os.path.join(ROOT, "scripts", "build_reference.sh"), REFERENCE_COMMIT],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=3600,
                              env=dict(os.environ, JOBS=os.environ.get("JOBS", "4")))
    except subprocess.TimeoutExpired:
        return None, "building %s timed out" % REFERENCE_COMMIT
    lines = proc.stdout.strip().splitlines()
    if proc.returncode != 0 or not lines or not os.path.exists(lines[-1]):
        return None, "building %s failed: %s" % (REFERENCE_COMMIT, proc.stderr.strip()[-300:])
    return lines[-1], None


def returning_player(binary):
    """A returning player's data folder, as bench/StartupBench makes it: consent answered, the
    starter gun and nozzle bought, level 0 started (later starts open on the main menu, drawn
    over its 3D view), made by one short run of `binary`."""
    data = tempfile.mkdtemp(prefix="jetwash-bench-player-")
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    args = [binary, "--data-dir", data, "--window", "640x360", "--frames", "620"]
    for tap in ("420:ConsentAccept", "500:BuyButton", "530:NextButton", "560:BuyButton", "590:PlayButton"):
        args += ["--tap", tap]
    subprocess.run(display_prefix() + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, timeout=600)
    return data


def frame_render_ms(binary, args, seed_data=None):
    """The median time of the renderer's draw in a frame (--stats' render_total_ms: the 3D view,
    its resolve and the interface), in ms, of one windowed run; None if it failed. The frame time
    also holds the X server's present of the window, the same for every quality level and build."""
    secs, code, out, _ = run_game(args, window=True, timeout=600, binary=binary, seed_data=seed_data)
    if secs is None or code != 0:
        return None
    stats = {}
    for m in re.finditer(r"^(\w+)_ms median ([0-9.]+) p99", out, re.M):
        stats[m.group(1)] = float(m.group(2))
    return stats.get("render_total")


def startup_seconds(binary, seed_data):
    """Seconds from the process start to its first interactive main-menu frame, windowed (a
    returning player: the consent form answered)."""
    data = tempfile.mkdtemp(prefix="jetwash-bench-")
    shutil.rmtree(data)
    shutil.copytree(seed_data, data)
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    cmd = display_prefix() + [binary, "--data-dir", data, "--window", "1280x720", "--stats", "--frames", "150"]
    try:
        start = time.perf_counter()
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
        seen = None
        for line in proc.stdout:
            if seen is None and line.startswith("menu_interactive"):
                seen = time.perf_counter() - start
        proc.wait(timeout=300)
        return seen
    except (OSError, subprocess.TimeoutExpired):
        return None
    finally:
        shutil.rmtree(data, ignore_errors=True)


def median(values):
    values = sorted(v for v in values if v is not None)
    return values[len(values) // 2] if values else None


def render_figures():
    """Ours and the reference's render times and start-up, interleaved run by run in one go so
    the machine's load weighs on both alike."""
    ref, why = reference_binary()
    if ref is None:
        return {"missing": why}
    reps = 1 if QUICK else int(os.environ.get("RENDER_REPS", "3"))
    frames = "60" if QUICK else os.environ.get("RENDER_FRAMES", "240")
    players = {"ours": returning_player(GAME), "ref": returning_player(ref)}
    # A fixed camera on the car in the garage (the sandbox), and the main menu over its world.
    scenes = {"sandbox": ["--scene", "sandbox", "--window", "1280x720", "--uncapped", "--stats", "--frames", frames],
              "main menu": ["--window", "1280x720", "--uncapped", "--stats", "--frames", frames]}
    figures = {"render": {}, "startup": {}}
    for scene, args in scenes.items():
        for quality, _ in RENDER_BUDGETS:
            runs = {"ours": [], "ref": []}
            for _ in range(reps):
                for who, binary in (("ours", GAME), ("ref", ref)):
                    log("bench: render time, %s, %s, %s" % (scene, quality, who))
                    runs[who].append(frame_render_ms(binary, args + ["--quality", quality],
                                                     players[who] if scene == "main menu" else None))
            figures["render"][(scene, quality)] = (median(runs["ours"]), median(runs["ref"]))
    runs = {"ours": [], "ref": []}
    for _ in range(1 if QUICK else 2 * reps - 1):
        for who, binary in (("ours", GAME), ("ref", ref)):
            log("bench: start-up to the main menu, %s" % who)
            runs[who].append(startup_seconds(binary, players[who]))
    figures["startup"] = (median(runs["ours"]), median(runs["ref"]))
    for data in players.values():
        shutil.rmtree(data, ignore_errors=True)
    return figures


def web_figures():
    """The browser test's own figures (scripts/web-test.sh writes build/web/web-test/figures.json):
    the first interactive frame of the pages that open straight to something to do (the sandbox
    pages, a returning player's main menu; a new player's consent form waits three seconds by
    design), what the phone page fetched before it (measured by the browser), and the gzip size
    of every file the page and its offline worker keep."""
    path = os.path.join(ROOT, "build", "web", "web-test", "figures.json")
    try:
        with open(path) as f:
            runs = json.load(f)
    except OSError:
        return {"missing": "no build/web/web-test/figures.json: the browser test has not run here "
                           "(bash scripts/web-test.sh writes it)"}
    except ValueError:
        return {"missing": "build/web/web-test/figures.json is not JSON"}
    runs = [r for r in runs if isinstance(r, dict)] if isinstance(runs, list) else []
    times = [r[k] for r in runs for k in ("interactiveMs", "returningInteractiveMs") if r.get(k)]
    if not times:
        return {"missing": "figures.json holds no interactive frame time (the page never became interactive)"}
    result = {"seconds": max(times) / 1000.0, "runs": len(times)}
    download = next((r["download"] for r in runs if isinstance(r.get("download"), dict)), None)
    if download:
        result["before_interactive_bytes"] = download.get("bytes")
        result["before_interactive_files"] = download.get("files", {})
    import gzip
    page = os.path.join(ROOT, "build", "web", "app", "web")
    sizes = 0
    for name in ("jetwash.html", "jetwash.js", "jetwash.wasm", "jetwash.data", "jetwash.webmanifest", "sw.js",
                 "icon-192.png", "icon-512.png"):
        try:
            with open(os.path.join(page, name), "rb") as f:
                data = f.read()
        except OSError:
            continue
        sizes += len(data) if name.endswith(".png") else len(gzip.compress(data, 9))
    if sizes:
        result["gzip_bytes"] = sizes
    return result


def fmt(value, unit):
    if value is None:
        return "not measured"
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
    if unit == "%":
        return "%.2f %%" % value
    return "%g %s" % (value, unit)


def main():
    os.makedirs(OUT, exist_ok=True)
    results = [] if RENDER_ONLY else run_benchmarks()
    bench = medians(results)
    game = {} if RENDER_ONLY else game_figures()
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
        verdict = "-" if value is None or limit is None else ("PASS" if value <= limit else "OVER")
        table.append((path, what, fmt(value, unit), budget, verdict))

    # One physics step of spraying: the whole step, dirty and already clean.
    for name, ns in pick(r"SprayStep"):
        add("spray step", name, ns, "us", "< 20 us", 20e3)
    # Footprint write path against a memset of the same tile, interleaved in the same run.
    kinds = {"0": ("fresh dirt, tiles in order", 2.0), "1": ("fresh dirt, tiles shuffled", 2.0),
             "2": ("already clean tile", 1.2)}
    for name, ratio in pick(r"FootprintVsMemset", "ratio"):
        b = bench[name]
        what, limit = kinds.get(name.rsplit(":", 1)[-1].rsplit("/", 1)[-1], ("?", 2.0))
        add("footprint", "%s (%s): %.3f ns/px, memset %.3f ns/px" % (name, what, b.get("footprint_ns_per_px", 0),
                                                                   b.get("memset_ns_per_px", 0)),
            ratio, "x", "<= %.1f x memset" % limit, limit)
    # Ray casts: ours and Embree side by side on the same rays ("ratio" = ours / Embree).
    ratios = pick(r"VsEmbree", "ratio")
    for name, r in ratios:
        b = bench[name]
        detail = " (ours %.3g us, Embree %.3g us)" % (b["ours"], b["anchor"]) if "ours" in b and "anchor" in b else ""
        if re.search(r"Build", name):
            add("ray cast", name + " BVH build" + detail.replace(" us", " ms"), r, "x", "(build; no budget row)", None)
        elif re.search(r"BM_CarRay", name):
            add("ray cast", name + " game's ray, car colliders" + detail, r, "x", "<= 2 x Embree", 2.0)
        else:
            what = {"Inside": "100k triangles, incoherent from inside", "Outside": "100k triangles, incoherent from outside",
                    "MergedCarIncoherent": "the car's merged triangles, incoherent", "MergedCar": "the car's merged triangles"}
            label = next((v for k, v in what.items() if k in name), "100k triangles, from a shell")
            add("ray cast", name + " " + label + detail, r, "x", "<= 1.2 x Embree", 1.2)
    if not ratios:
        for name, ns in pick(r"(Bvh|Physics)Raycast|RayCast"):
            add("ray cast", name + " (no Embree here; its anchor 0.7 us x 1.3)", ns, "us", "<= 0.91 us", 910)
    # Building a level: the car (17 parts of 1024 x 1024), cold, warm and after the pool warm-up.
    for name, ns in pick(r"LevelStart"):
        add("level build", name, ns, "ms", "< 50 ms", 50e6)
    # Mask upload through the renderer on a GL context (Mesa software): the changed rectangle of
    # an RGBA8 mask (the dirt masks' format) has the budget; float masks and the whole mask are
    # the reference the budget is read against.
    for name, v in pick(r"UploadChangedRect/\d+/1$", "ns_per_pixel"):
        b = bench[name]
        add("mask upload", "%s: %.0f B, %.1f us per upload, %.2f x a memcpy of its rows" % (
            name, b.get("bytes_per_upload", 0), b.get("us_per_upload", 0), b.get("ratio_to_memcpy", 0)),
            v, "ns", "<= 1.5 ns/px", 1.5)
    for name, v in pick(r"UploadChangedRect/\d+/0$|UploadWholeMask", "ns_per_pixel"):
        b = bench[name]
        add("mask upload", "%s: %.0f B, %.1f us per upload (reference)" % (name, b.get("bytes_per_upload", 0),
                                                                          b.get("us_per_upload", 0)),
            v, "ns", "-", None)
    # Frame logic while spraying: the bot playing the car headless, and the bench's own frame.
    for name, v in pick(r"Autoplay", "spraying_logic_ms_median"):
        add("frame logic", name + " median while spraying", v * 1e6, "ms", "< 0.5 ms", 0.5e6)
    for name, v in pick(r"Autoplay", "spraying_logic_ms_p99"):
        add("frame logic", name + " p99 while spraying", v * 1e6, "ms", "(p99)", None)
    for name, ns in pick(r"FrameWhileSpraying"):
        add("frame logic", name + " (one frame, one spray step)", ns, "ms", "< 0.5 ms", 0.5e6)
    # Start-up of a returning player to the first interactive frame of the main menu, windowed.
    for name, b in sorted(bench.items()):
        if not re.search(r"StartupToMainMenu", name) or "game_s" not in b:
            continue
        used.add(name)
        one = "one_core:1" in name
        add("start-up", "%s: to the main menu, median of 5%s (first frame %.3f s)" % (
            name, ", one core" if one else "", b.get("game_first_frame_s", 0)),
            b["game_s"], "s", "< 0.4 s" if one else "< 0.3 s", 0.4 if one else 0.3)
        add("start-up", "%s: against a bare GL process (%.3f s)" % (name, b.get("anchor_s", 0)),
            b.get("ratio"), "x", "<= 1.5 x", 1.5)
    # The main menu left alone in a window for 10 s: the game's CPU time as a share of one core,
    # beside a bare SDL window with vsync over the same wait.
    for name, b in sorted(bench.items()):
        if not re.search(r"IdleMainMenu", name) or "game_cpu_percent" not in b:
            continue
        used.add(name)
        add("idle", "%s: main menu idle for %.0f s in a window, CPU %% of one core (bare SDL window with vsync %.2f %%)" % (
            name, b.get("idle_seconds", 10), b.get("anchor_cpu_percent", 0)), b["game_cpu_percent"], "%", "<= 5 %", 5.0)
    # Peak memory per level, windowed (a first start: fresh data folder, so the reach pass runs),
    # each level against the budget, read beside the bare GL process of the same run.
    anchors = pick(r"PeakMemoryWhileSpraying", "anchor_peak_MB")
    anchor = anchors[0][1] if anchors else None
    # Each level's windowed peak against the bare GL window holding the same multisampled
    # target (its peak measured in this run), and the game's own heap (glibc's statistics).
    same = game.get("anchor_peak_mb")
    samples = game.get("anchor_samples")
    worst = None
    for index, name, rss, heap in game.get("levels", []):
        over = " (%.1f MB over the bare GL process)" % (rss - anchor) if rss is not None and anchor else ""
        add("memory", "peak RSS, level %d %s, windowed 1280x720, spraying%s" % (index, name, over), rss, "MB", "< 120 MB", 120)
        ratio = rss / same if rss is not None and same else None
        add("memory", "peak RSS, level %d %s, against the bare GL window at %s samples (%s)" % (
            index, name, samples if samples is not None else "?", fmt(same, "MB")), ratio, "x", "<= 1.3 x", 1.3)
        add("memory", "game heap in use at its peak, level %d %s, spraying (glibc mallinfo2, headless)" % (index, name),
            heap, "MB", "<= 40 MB", 40)
        if rss is not None and (worst is None or rss > worst[1]):
            worst = (name, rss)
    if worst:
        add("memory", "largest level (%s)" % worst[0], worst[1], "MB", "< 120 MB", 120)
    for name, v in pick(r"PeakMemoryWhileSpraying", "game_peak_MB"):
        add("memory", name + " the car, windowed, spraying", v, "MB", "< 120 MB", 120)
    for name, v in anchors:
        add("memory", name + " bare GL process (reference)", v, "MB", "-", None)
    add("memory", "peak RSS, headless autoplay of %s" % ("level 0 (quick)" if QUICK else "every level"),
        game.get("autoplay_headless_rss_mb"), "MB", "(reference)", None)
    add("autoplay", "headless autoplay wall time, %s frames%s" % (
        game.get("autoplay_frames"), "" if game.get("autoplay_headless_ok") else " (DID NOT FINISH)"),
        game.get("autoplay_headless_s"), "s", "(reference)", None)
    # Render time per frame and start-up against the reference build, side by side.
    render = render_figures()
    if "missing" in render:
        table.append(("render", "against %s: %s" % (REFERENCE_COMMIT, render["missing"]), "not measured", "-", "-"))
    else:
        for (scene, quality), (ours, ref) in sorted(render["render"].items()):
            limit = dict(RENDER_BUDGETS)[quality]
            ratio = ours / ref if ours and ref else None
            add("render", "%s, %s, 1280x720 software GL: %s ms a frame, %s %s ms" % (
                scene, quality, "%.2f" % ours if ours else "?", REFERENCE_COMMIT, "%.2f" % ref if ref else "?"),
                ratio, "x", "<= %.1f x %s" % (limit, REFERENCE_COMMIT), limit)
        for scene in sorted({s for s, _ in render["render"]}):
            low = render["render"].get((scene, "Low"), (None, None))[0]
            high = render["render"].get((scene, "High"), (None, None))[0]
            add("render", "%s: Low against High, ours" % scene, low / high if low and high else None, "x",
                "<= 0.5 x High", 0.5)
        ours, ref = render["startup"]
        add("start-up", "windowed start to the interactive main menu, median of %d: %s s, %s %s s" % (
            1 if QUICK else 2 * int(os.environ.get("RENDER_REPS", "3")) - 1, "%.3f" % ours if ours else "?", REFERENCE_COMMIT, "%.3f" % ref if ref else "?"),
            ours / ref if ours and ref else None, "x", "<= %.1f x %s" % (STARTUP_BUDGET, REFERENCE_COMMIT), STARTUP_BUDGET)
    web = web_figures()
    if "missing" not in web:
        add("web", "first interactive frame, headless chromium (slowest of %d pages, from the last web test)" % web["runs"],
            web.get("seconds"), "s", "< 1 s", 1.0)
        if web.get("before_interactive_bytes") is not None:
            files = ", ".join("%s %.0f kB" % (n, b / 1e3) for n, b in sorted(web["before_interactive_files"].items()))
            add("web", "fetched before the first interactive frame, phone page (%s)" % files,
                web["before_interactive_bytes"] / 1e6, "MB", "<= 1 MB gzip", 1.0)
        else:
            table.append(("web", "fetched before the first interactive frame: the web test wrote no download figure",
                          "not measured", "<= 1 MB gzip", "-"))
        if "gzip_bytes" in web:
            add("web", "every file of the page, gzip -9 (pictures as they are)", web["gzip_bytes"] / 1e6, "MB", "<= 2 MB", 2.0)
    else:
        table.append(("web", "first interactive frame: " + web["missing"], "not measured", "< 1 s", "-"))

    # A budget row with no figure says why instead of dropping out of the table.
    expected = (("spray step", r"SprayStep", "< 20 us"), ("footprint", r"FootprintVsMemset", "<= 2 x memset"),
                ("ray cast", r"VsEmbree|Raycast", "<= 1.2 x Embree"), ("level build", r"LevelStart", "< 50 ms"),
                ("mask upload", r"UploadChangedRect", "<= 1.5 ns/px"), ("frame logic", r"Autoplay|FrameWhile", "< 0.5 ms"),
                ("start-up", r"StartupToMainMenu", "< 0.3 s"), ("idle", r"IdleMainMenu", "<= 5 %"),
                ("memory", r"^$", "< 120 MB"))
    for path, pattern, budget in expected if not RENDER_ONLY else ():
        if any(r[0] == path for r in table):
            continue
        why = [bench[n]["_error"] for n in sorted(bench) if re.search(pattern, n) and "_error" in bench[n]]
        reason = why[0] if why else ("the benchmark did not run" + (" (BENCH_FILTER)" if FILTER else ""))
        table.append((path, "no figure: " + reason, "not measured", budget, "-"))

    header = ("path", "figure", "measured", "budget", "verdict")
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for row in table:
        lines.append("| " + " | ".join(str(c) for c in row) + " |")
    load = os.getloadavg()
    cpu = "?"
    try:
        with open("/proc/cpuinfo") as f:
            cpu = next((l.split(":", 1)[1].strip() for l in f if l.startswith("model name")), "?")
    except OSError:
        pass
    lines.insert(0, "Benchmark report %s, %s, %d cores, load average %.1f / %.1f / %.1f at the end (1 / 5 / 15 min)%s\n" % (
        time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), cpu, os.cpu_count() or 0, load[0], load[1], load[2],
        ", quick smoke: figures are not comparable" if QUICK else ""))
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
    passed = [r for r in table if r[4] == "PASS"]
    print("\n%d figure(s) within budget, %d over, %d without a verdict" % (len(passed), len(over), len(table) - len(passed) - len(over)))
    if QUICK and not results:
        print("bench: no benchmark ran")
        sys.exit(1)


if __name__ == "__main__":
    main()

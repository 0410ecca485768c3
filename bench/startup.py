#!/usr/bin/env python3
"""Start-up of the launcher against a plain GTK window and a bare host of the same engine.

Every program runs in turn, RUNS times each, on one X server, the launcher from a temporary copy of the
staged sample disc; each round starts with the next program in the list. For each run:

- window on screen: from starting the program until its top-level window is mapped;
- page painted: until the page's last element, a small block at the window's bottom-right corner
  that the benchmark adds to the sample page, shows on the screen;
- memory: resident size (RSS) and proportional share (PSS, which counts shared pages once across
  the processes) of the program and every process it started (the engine's web and network
  processes), half a second after the page has painted.

Set BENCH_BEFORE to another build of the launcher to measure it beside this one in the same run, and
BENCH_SCALE to 2 to run every program at GDK_SCALE=2 (the screen must hold a 1600 x 1228 window).
A desktop has a session bus; started without one (DBUS_SESSION_BUS_ADDRESS unset), every program here
also runs the bus's autolaunch helper whenever it looks the bus up. Prints tables; never a pass/fail.
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build")
LAUNCHER = os.path.join(BUILD, "disc", "Welcome")
BENCH = os.path.join(BUILD, "bench")
RUNS = int(os.environ.get("BENCH_RUNS", "10"))
SCALE = os.environ.get("BENCH_SCALE", "1")
MARK = (1, 2, 3)  # the colour of the block that the benchmark adds to the page
CORNER_BLOCK = (f'<div style="position:fixed;right:0;bottom:0;width:16px;height:16px;z-index:2147483647;'
                f'background:rgb{MARK}"></div>\n')


def process_tree(root_pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            continue
    tree, todo = [], [root_pid]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def memory_kib(root_pid):
    """Summed (RSS, PSS) of a process and its descendants, in KiB."""
    rss = pss = 0
    for pid in process_tree(root_pid):
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Rss:"):
                        rss += int(line.split()[1])
                    elif line.startswith("Pss:"):
                        pss += int(line.split()[1])
        except OSError:
            pass
    return rss, pss


def read_event(watch, name, started):
    line = watch.stdout.readline().split()
    if len(line) != 2 or line[0] != name:
        raise RuntimeError(f"screen_watch: expected {name}, got {line}")
    return (int(line[1]) - started) / 1e9


def measure(command, env, paints):
    watch = subprocess.Popen([os.path.join(BENCH, "screen_watch"), *(map(str, MARK) if paints else [])],
                             stdout=subprocess.PIPE, text=True)
    if watch.stdout.readline().strip() != "ready":
        raise RuntimeError("screen_watch did not start")
    started = time.monotonic_ns()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        window = read_event(watch, "mapped", started)
        painted, memory = None, (0, 0)
        if paints:
            painted = read_event(watch, "painted", started)
            time.sleep(0.5)
            memory = memory_kib(process.pid)
        if process.poll() is not None:
            raise RuntimeError(f"{command[0]} ended early with code {process.returncode}")
        return window, painted, memory
    finally:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait()
        watch.kill()
        watch.wait()


def make_disc(parent, launcher):
    disc = os.path.join(parent, "disc")
    shutil.copytree(os.path.join(BUILD, "disc"), disc, symlinks=True)
    shutil.copy2(launcher, os.path.join(disc, "Welcome"))
    page = os.path.join(disc, "Help", "Welcome", "index.html")
    with open(page, "a") as f:
        f.write(CORNER_BLOCK)
    return disc, page


def median(values):
    return statistics.median(values) if values else float("nan")


def spread(values, form):
    """Median and quartiles of `values`, formatted with `form`."""
    if len(values) < 2:
        return format(median(values), form)
    low, middle, high = statistics.quantiles(values, n=4)
    return f"{format(middle, form)} ({format(low, form)} to {format(high, form)})"


def main():
    programs = [("launcher", LAUNCHER)]
    if os.environ.get("BENCH_BEFORE"):
        programs.append(("launcher before", os.environ["BENCH_BEFORE"]))
    for _, program in programs:
        if not os.access(program, os.X_OK):
            sys.exit(f"startup: {program} is not built (run cmake --build --preset linux)")
    for tool in ("screen_watch", "bare_host", "plain_window"):
        if not os.access(os.path.join(BENCH, tool), os.X_OK):
            sys.exit(f"startup: {tool} is not built (it needs the X11 development files)")
    with tempfile.TemporaryDirectory(prefix="welcome-bench-") as scratch:
        home = os.path.join(scratch, "home")
        runtime = os.path.join(scratch, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ, HOME=home, XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=runtime,
                   GDK_SCALE=SCALE)
        results = {name: [] for name, _ in programs}
        results.update({"bare host": [], "plain window": []})
        def launcher_run(name, program, run):
            disc, _ = make_disc(os.path.join(scratch, f"{name}-{run}".replace(" ", "-")), program)
            return measure([os.path.join(disc, "Welcome")], env, True)

        def bare_host_run(run):
            _, page = make_disc(os.path.join(scratch, f"bare-{run}"), LAUNCHER)
            return measure([os.path.join(BENCH, "bare_host"), page], env, True)

        turns = [(name, lambda run, name=name, program=program: launcher_run(name, program, run))
                 for name, program in programs]
        turns.append(("bare host", bare_host_run))
        turns.append(("plain window", lambda run: measure([os.path.join(BENCH, "plain_window")], env, False)))
        for run in range(RUNS):
            # Each round starts with the next program, so that none always runs right after the same one
            # (whose processes may still be ending, or whose files it finds in the page cache).
            shift = run % len(turns)
            for name, turn in turns[shift:] + turns[:shift]:
                results[name].append(turn(run))

        print(f"start-up at GDK_SCALE={SCALE}, median of {RUNS} runs each (min-max)")
        print(f"{'program':<17}{'window on screen ms':>22}{'page painted ms':>20}{'RSS MiB':>10}{'PSS MiB':>10}")
        medians = {}
        for name, rows in results.items():
            windows = [w * 1000 for w, _, _ in rows]
            paints = [p * 1000 for _, p, _ in rows if p is not None]
            rss = [m[0] / 1024 for _, p, m in rows if p is not None]
            pss = [m[1] / 1024 for _, p, m in rows if p is not None]
            medians[name] = (median(windows), median(paints), median(rss), median(pss))
            paint_text = f"{medians[name][1]:.0f} ({min(paints):.0f}-{max(paints):.0f})" if paints else "-"
            rss_text = f"{medians[name][2]:.1f}" if rss else "-"
            pss_text = f"{medians[name][3]:.1f}" if pss else "-"
            print(f"{name:<17}{f'{medians[name][0]:.0f} ({min(windows):.0f}-{max(windows):.0f})':>22}"
                  f"{paint_text:>20}{rss_text:>10}{pss_text:>10}")
        print()
        plain, bare = medians["plain window"], medians["bare host"]
        for name, _ in programs:
            mine = medians[name]
            print(f"{name}: window on screen {mine[0] / plain[0]:.2f} x the plain window (goal <= 2); "
                  f"page painted {mine[1] - bare[1]:+.0f} ms against the bare host (goal <= 0); "
                  f"RSS {mine[2] - bare[2]:+.1f} MiB, PSS {mine[3] - bare[3]:+.1f} MiB against the bare host")
        print()
        # A busy machine moves whole rounds: the difference within each round shows what the medians of
        # the programs apart can hide.
        print("within each round, median (quartiles) of the difference")
        for name, _ in programs:
            rounds = list(zip(results[name], results["bare host"], results["plain window"]))
            print(f"{name}: window on screen {spread([m[0] / p[0] for m, _, p in rounds], '.2f')} x the plain "
                  f"window; page painted {spread([(m[1] - b[1]) * 1000 for m, b, _ in rounds], '+.0f')} ms "
                  f"against the bare host")


if __name__ == "__main__":
    main()

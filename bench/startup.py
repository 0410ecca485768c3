#!/usr/bin/env python3
"""Start-up time and memory of the launcher against a bare host of the same engine.

Both show the same page in a temporary copy of the staged sample disc, alternating, under one Xvfb
server. The launcher's run ends when the page, once loaded, has asked for the main installer and the
launcher has started it and closed; the bare host's run ends when the page has finished loading.
Memory is the peak of the summed resident size of the program and every process it started (the
engine's web and network processes), sampled every 10 ms. Prints a table; never a pass/fail.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build")
LAUNCHER = os.path.join(BUILD, "disc", "Welcome")
BARE_HOST = os.path.join(BUILD, "bench", "bare_host")
RUNS = int(os.environ.get("BENCH_RUNS", "10"))


def tree_rss_kib(root_pid):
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
    total, todo = 0, [root_pid]
    while todo:
        pid = todo.pop()
        todo.extend(children.get(pid, []))
        try:
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def measure(command, env, done):
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = 0
    while process.poll() is None:
        peak = max(peak, tree_rss_kib(process.pid))
        if time.monotonic() - start > 30:
            process.kill()
            process.wait()
            raise RuntimeError(f"{command[0]} did not finish within 30 s")
        time.sleep(0.01)
    elapsed = time.monotonic() - start
    if not done():
        raise RuntimeError(f"{command[0]} ended without doing its work")
    return elapsed, peak


def make_disc(parent):
    disc = os.path.join(parent, "disc")
    shutil.copytree(os.path.join(BUILD, "disc"), disc, symlinks=True)
    page = os.path.join(disc, "Help", "Welcome", "index.html")
    with open(os.path.join(ROOT, "bench", "page", "autostart.js")) as f:
        script = f.read()
    with open(page, "a") as f:
        f.write("\n<script>\n" + script + "</script>\n")
    marker = os.path.join(parent, "installed")
    installer = os.path.join(disc, "Install", "Install.exe")
    os.makedirs(os.path.dirname(installer), exist_ok=True)
    with open(installer, "w") as f:
        f.write(f"#!/bin/sh\ntouch '{marker}'\n")
    os.chmod(installer, 0o755)
    for ini in [os.path.join(disc, "System", "info.ini")]:
        if os.path.exists(ini):
            os.remove(ini)  # the default installer name, whatever the sample disc names
    return disc, page, marker


def main():
    for program in (LAUNCHER, BARE_HOST):
        if not os.access(program, os.X_OK):
            sys.exit(f"startup: {program} is not built (run scripts/test or cmake --build --preset linux)")
    with tempfile.TemporaryDirectory(prefix="welcome-bench-") as scratch:
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        env = dict(os.environ, HOME=home, XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_RUNTIME_DIR=scratch, WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS="1")
        os.chmod(scratch, 0o700)
        results = {"launcher": [], "bare host": []}
        for run in range(RUNS):
            disc, page, marker = make_disc(os.path.join(scratch, f"run{run}"))
            results["launcher"].append(
                measure([os.path.join(disc, "Welcome")], env, lambda: os.path.exists(marker)))
            results["bare host"].append(measure([BARE_HOST, page], env, lambda: True))
        print(f"start-up to page loaded (and, for the launcher, the installer command handled), {RUNS} runs each")
        print(f"{'program':<12}{'median s':>10}{'min s':>8}{'max s':>8}{'peak RSS MiB':>14}")
        medians = {}
        for name, rows in results.items():
            times = [t for t, _ in rows]
            peaks = [p for _, p in rows]
            medians[name] = (statistics.median(times), statistics.median(peaks))
            print(f"{name:<12}{medians[name][0]:>10.3f}{min(times):>8.3f}{max(times):>8.3f}"
                  f"{medians[name][1] / 1024:>14.1f}")
        for name, rows in results.items():
            print(f"{name} peaks MiB: " + " ".join(f"{p / 1024:.1f}" for _, p in rows))
        ratio = medians["launcher"][0] / medians["bare host"][0]
        extra = (medians["launcher"][1] - medians["bare host"][1]) / 1024
        print(f"time ratio launcher/bare host: {ratio:.3f} (goal <= 1.05)")
        print(f"extra peak memory: {extra:+.1f} MiB (goal <= 5 MB)")


if __name__ == "__main__":
    main()

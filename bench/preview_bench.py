#!/usr/bin/env python3
"""Times welcome-check --preview on the sample disc and on a generated disc of 50 pages, each run
best of three; the cost of one page is what the 50 pages take beyond the one-page disc, divided by
the 49 more pages, since one engine shows all of a disc's pages. Each disc is timed with one picture a
page (--target=linux) and with the second, Windows picture too (--target=windows), which may cost at most
as much again as the first.

    preview_bench.py CHECKER SAMPLE_DISC
"""

import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

PAGES = 50
META = '<meta http-equiv="X-UA-Compatible" content="IE=edge">'


def generated_disc(root):
    folder = root / "Help" / "Welcome"
    folder.mkdir(parents=True)
    (folder / "style.css").write_text("body { margin: 0; font: 15px sans-serif; } .card { float: left; "
                                      "width: 240px; height: 120px; margin: 10px; background: #eef; }\n")
    for n in range(PAGES):
        name = "index.html" if n == 0 else f"page{n}.html"
        links = "".join(f'<a href="page{m}.html">page {m}</a> ' for m in range(1, PAGES)) if n == 0 else \
            '<a href="index.html">back</a>'
        cards = "".join(f'<div class="card">Card {c} of page {n}</div>' for c in range(6))
        (folder / name).write_text(f"<!DOCTYPE html><html><head>{META}<link rel='stylesheet' href='style.css'>"
                                   f"<title>Page {n}</title></head><body><h1>Page {n}</h1>{links}{cards}</body></html>")
    return root


def best_of_three(checker, disc, shots, target="linux"):
    times = []
    for _ in range(3):
        shutil.rmtree(shots, ignore_errors=True)
        start = time.monotonic()
        done = subprocess.run([checker, "--quiet", f"--target={target}", f"--preview={shots}", str(disc)],
                              stdout=subprocess.DEVNULL)
        times.append(time.monotonic() - start)
        # 1 and 2 are the disc's warnings and errors; 3 and above, a preview that did not run.
        if done.returncode >= 3:
            sys.exit(f"preview_bench: welcome-check --preview ended with {done.returncode} on {disc}")
    pictures = len([p for p in Path(shots).glob("*.png") if not p.name.endswith(".windows.png")])
    return min(times), pictures


def main():
    checker, sample = sys.argv[1], sys.argv[2]
    work = Path(tempfile.mkdtemp(prefix="welcome-preview-bench-"))
    try:
        many = generated_disc(work / "disc")
        sample_time, sample_pages = best_of_three(checker, sample, work / "sample-shots")
        many_time, many_pages = best_of_three(checker, many, work / "many-shots")
        sample_both, _ = best_of_three(checker, sample, work / "sample-shots", "windows")
        many_both, _ = best_of_three(checker, many, work / "many-shots", "windows")
        print(f"{'disc':<22} {'pages':>5} {'seconds':>8} {'with the Windows picture':>25} {'ratio':>6}")
        for name, pages, one, two in (("sample disc", sample_pages, sample_time, sample_both),
                                      ("generated disc", many_pages, many_time, many_both)):
            print(f"{name:<22} {pages:>5} {one:>8.2f} {two:>25.2f} {two / one:>6.2f}")
        if many_pages > sample_pages:
            each = (many_time - sample_time) / (many_pages - sample_pages)
            print(f"each page after the engine has started: {each * 1000:.0f} ms")
            each_both = (many_both - sample_both) / (many_pages - sample_pages)
            print(f"each page with its Windows picture: {each_both * 1000:.0f} ms "
                  f"(the second picture: {(each_both - each) * 1000:.0f} ms)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

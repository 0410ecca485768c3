#!/usr/bin/env python3
"""Times welcome-check on discs made to cost it the most, with the peak memory of each run: pages nested
deep, pages and style sheets far larger than any author writes (made as sparse files, so they cost no
disc space), and a sparse settings file and a long one read for many commands. Each input has a bound in the checker;
the figures show what a disc at and beyond each bound costs.

    check_bounds_bench.py CHECKER

Each disc is made by a process of its own, so that the bench stays small: a child's peak memory
counts what it shared with its parent before it started the checker.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

PAGE = "Help/Welcome/index.html"
META = '<!DOCTYPE html><html><head><meta http-equiv="X-UA-Compatible" content="IE=edge"><title>t</title>'


def write(disc, relative, text):
    path = disc / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)
    return path


def sparse(path, size, head=b""):
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "wb") as file:
        file.write(head)
        file.truncate(size)


def nested(disc, depth):
    write(disc, PAGE, "<div>" * depth + "x" + "</div>" * depth)


def large_page(disc, size):
    chunk = "<p class='c'>Hello <a href='#x'>there</a></p>\n"
    write(disc, PAGE, chunk * (size // len(chunk)))


def large_sheet(disc, size):
    write(disc, PAGE, META + "<link rel='stylesheet' href='s.css'></head><body></body></html>")
    rule = ".a { color: red; background: url(#x) }\n"
    write(disc, "Help/Welcome/s.css", rule * (size // len(rule)))


def sparse_page(disc, size):
    sparse(disc / PAGE, size, b"<p>")


def sparse_settings(disc, size):
    links = "".join(f"<a href=\"javascript:ts_lesson('L{n}')\">{n}</a>\n" for n in range(40))
    write(disc, PAGE, META + "</head><body>" + links + "</body></html>")
    sparse(disc / "System/info.ini", size, b"[Setup]\r\nApp=Setup.exe\r\n")


def long_settings(disc, size):
    # A file without a NUL is read to its end, so it cannot be sparse.
    links = "".join(f"<a href=\"javascript:tsShowYouTube('L{n}')\">{n}</a>\n" for n in range(40))
    write(disc, PAGE, META + "</head><body>" + links + "</body></html>")
    line = b"x" * 1023 + b"\n"
    (disc / "System").mkdir()
    with open(disc / "System/info.ini", "wb") as file:
        file.write(b"[Setup]\r\nApp=Setup.exe\r\n")
        for _ in range(size // len(line)):
            file.write(line)


CASES = [
    ("page nested 25,000 deep (the bound)", lambda d: nested(d, 24999)),
    ("page nested 80,000 deep", lambda d: nested(d, 80000)),
    ("page nested 1,000,000 deep", lambda d: nested(d, 1000000)),
    ("page of 8 MiB (the bound)", lambda d: large_page(d, (8 << 20) - 4096)),
    ("sparse page of 3 GiB", lambda d: sparse_page(d, 3 << 30)),
    ("style sheet of 4 MiB (the bound)", lambda d: large_sheet(d, (4 << 20) - 4096)),
    ("style sheet of 50 MB", lambda d: large_sheet(d, 50_000_000)),
    ("sparse settings of 1 GiB, 40 lessons", lambda d: sparse_settings(d, 1 << 30)),
    ("settings of 64 MiB without NUL, 40 lessons", lambda d: long_settings(d, 64 << 20)),
]


def measure(checker, disc):
    """Seconds and peak resident memory (MB) of one run of the checker, by the child's own usage."""
    start = time.monotonic()
    child = subprocess.Popen([checker, "--quiet", "--target=windows", str(disc)], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    return time.monotonic() - start, usage.ru_maxrss / 1024, child.returncode


def main():
    if sys.argv[1] == "--make":
        dict(CASES)[sys.argv[2]](Path(sys.argv[3]))
        return 0
    checker = sys.argv[1]
    print(f"{'disc':<40} {'seconds':>8} {'peak MB':>8} {'exit':>5}")
    for name, _ in CASES:
        disc = Path(tempfile.mkdtemp(prefix="welcome-check-bench-"))
        try:
            subprocess.run([sys.executable, __file__, "--make", name, str(disc)], check=True)
            seconds, peak, code = measure(checker, disc)
            print(f"{name:<40} {seconds:>8.2f} {peak:>8.0f} {code:>5}")
        finally:
            shutil.rmtree(disc, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

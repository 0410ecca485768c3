#!/usr/bin/env python3
"""welcome-check --preview's second picture, of each page as the Windows launcher's engine would receive
it, over real temporary discs whose Windows picture differs from the first in a known way.

    windows_picture_check.py --checker PATH

Runs on the display it is given.
"""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from preview_check import (CLIENT_HEIGHT, CLIENT_WIDTH, INDEX, Failure, check, check_disc,  # noqa: E402
                           differing_pixels, html, make_disc, png_size)

BLACK, WHITE, RED, GREEN, BLUE = "black", "white", "red", "green", "blue"
STYLE = "<style>body { margin: 0 } .b { width: 100px; height: 100px }</style>"

# Each case: the page's body, then the colour that one pixel (x, y) has in each picture, first and Windows.
CASES = {
    "flex row with gap: the items touch": (
        STYLE + "<style>.row { display: flex; gap: 40px } .row div { background: #000 }</style>"
        "<div class='row'><div class='b'></div><div class='b'></div></div>",
        [((120, 50), WHITE, BLACK)]),
    "colours from custom properties: gone": (
        STYLE + "<style>:root { --accent: #f00 } .b { background: var(--accent) }</style><div class='b'></div>",
        [((50, 50), RED, WHITE)]),
    "arrow-function menu: not built": (
        STYLE + "<style>li { width: 100px; height: 100px; background: #000; list-style: none }"
        " ul { margin: 0; padding: 0 }</style><ul id='menu'></ul>"
        "<script>['one'].forEach(name => { var li = document.createElement('li');"
        " document.getElementById('menu').appendChild(li); });</script>",
        [((50, 50), BLACK, WHITE)]),
    "@supports and feature tests: the fallback shows": (
        STYLE + "<style>.s { background: #00f } @supports (display: grid) { .s { background: #0f0 } }</style>"
        "<div class='b s'></div><div class='b' id='f'></div><div class='b' id='c'></div><div class='b' id='o'></div>"
        "<script>function paint(id, modern) { document.getElementById(id).style.background ="
        " modern ? '#0f0' : '#00f'; }"
        " paint('f', window.fetch); paint('c', document.body.closest); paint('o', typeof Object.assign === 'function');"
        "</script>",
        [((50, 50), GREEN, BLUE), ((50, 150), GREEN, BLUE), ((50, 250), GREEN, BLUE), ((50, 350), GREEN, BLUE)]),
}

# Blocks that stack on Windows push the footer out of the window: only the second picture finds it.
GRID = html(STYLE, "<style>.g { display: grid; grid-template-columns: 1fr 1fr } .g div { height: 280px;"
                   " background: #99c }</style>",
            "<div class='g'><div></div><div></div><div></div><div></div></div>",
            "<footer id='foot' style='height: 20px'>footer</footer>")
# Nothing the IE11 engine lacks: both pictures alike.
PLAIN = html("<body style='margin: 0; font: 20px sans-serif'><h1 style='color: #234'>Welcome</h1>",
             "<p>Install the program, read the licence or watch the lessons.</p>",
             "<ul><li><a href='#'>Install</a></li><li>Licence</li></ul>",
             "<script>document.getElementsByTagName('h1')[0].className = 'ready';</script></body>")

COLOURS = {"black": (0, 0, 0), "white": (255, 255, 255), "red": (255, 0, 0), "green": (0, 255, 0),
           "blue": (0, 0, 255)}


def pixel(picture, x, y):
    text = subprocess.run(["convert", str(picture), "-format", f"%[fx:int(255*p{{{x},{y}}}.r)],"
                           f"%[fx:int(255*p{{{x},{y}}}.g)],%[fx:int(255*p{{{x},{y}}}.b)]", "info:"],
                          capture_output=True, text=True, check=True).stdout
    return tuple(int(v) for v in text.split(","))


def near(rgb, name):
    return all(abs(a - b) <= 16 for a, b in zip(rgb, COLOURS[name]))


def disc_digest(disc):
    digest = hashlib.sha256()
    for path in sorted(disc.rglob("*")):
        digest.update(str(path.relative_to(disc)).encode())
        if path.is_file():
            digest.update(path.read_bytes())
    return digest.hexdigest()


def preview(checker, files, *options):
    disc = make_disc(files)
    shots = disc.parent / (disc.name + "-shots")
    before = disc_digest(disc)
    report, _ = check_disc(checker, disc, f"--preview={shots}", *options)
    check(disc_digest(disc) == before, "the preview changed the disc")
    return disc, shots, report


def pictures_of(report, shots):
    shown = next(p for p in report["previews"] if p["page"] == INDEX)
    first = shots / "Help_Welcome_index.html.png"
    second = shots / "Help_Welcome_index.html.windows.png"
    check(shown["picture"] == str(first), f"the first picture is {shown['picture']}")
    check(shown["windows_picture"] == str(second), f"the second picture is {shown['windows_picture']}")
    for picture in (first, second):
        check(png_size(picture) == (CLIENT_WIDTH, CLIENT_HEIGHT), f"{picture} is {png_size(picture)}")
    return first, second


def windows_findings(report):
    return [f for f in report["findings"] if f["message"].startswith("on Windows")]


def run(checker):
    failures = []
    for name, (body, pixels) in CASES.items():
        disc, shots, report = preview(checker, {INDEX: html(body)})
        try:
            first, second = pictures_of(report, shots)
            for (x, y), linux, windows in pixels:
                for picture, colour in ((first, linux), (second, windows)):
                    rgb = pixel(picture, x, y)
                    if not near(rgb, colour):
                        failures.append(f"{name}: {picture.name} at {x},{y} is {rgb}, not {colour}")
            if windows_findings(report):
                failures.append(f"{name}: findings of the Windows picture {windows_findings(report)}")
            if not any(f["severity"] == "note" and f["file"] == INDEX and str(second) in f["message"] and
                       "approximation" in f["message"] and "older document mode" not in f["message"]
                       for f in report["findings"]):
                failures.append(f"{name}: no note naming the second picture")
        finally:
            shutil.rmtree(disc, ignore_errors=True)
            shutil.rmtree(shots, ignore_errors=True)

    disc, shots, report = preview(checker, {INDEX: GRID})
    try:
        pictures_of(report, shots)
        found = windows_findings(report)
        if not any(f["severity"] == "warning" and f["file"] == INDEX and '"footer#foot" reaches furthest' in
                   f["message"] for f in found):
            failures.append(f"grid page: no warning that the footer leaves the window on Windows in {found}")
        if any("reaches furthest" in f["message"] and not f["message"].startswith("on Windows")
               for f in report["findings"]):
            failures.append("grid page: the first picture overflows too")
        # For Linux alone there is no second picture.
        linux, _ = check_disc(checker, disc, f"--preview={shots}-linux", "--target=linux")
        if linux["previews"][0]["windows_picture"] or windows_findings(linux):
            failures.append(f"grid page: a Windows picture for --target=linux: {linux['previews']}")
    finally:
        shutil.rmtree(disc, ignore_errors=True)
        shutil.rmtree(shots, ignore_errors=True)
        shutil.rmtree(f"{shots}-linux", ignore_errors=True)

    # The scheme serves the disc's files only: a file beside the disc, which a frame names, stays out.
    disc = make_disc({INDEX: html(STYLE, "<iframe id='out' style='border: 0; width: 200px; height: 200px'></iframe>")})
    outside = Path(str(disc) + "-outside.html")
    outside.write_text("<body style='margin: 0; background: #f00'>outside</body>")
    index = disc / INDEX
    index.write_text(index.read_text().replace("<iframe id='out'", f"<iframe id='out' src='../../../{outside.name}'"))
    shots = disc.parent / (disc.name + "-shots")
    try:
        report, _ = check_disc(checker, disc, f"--preview={shots}")
        first, second = pictures_of(report, shots)
        for picture in (first, second):
            if not near(pixel(picture, 50, 50), WHITE):
                failures.append(f"a file beside the disc shows in {picture.name}: {pixel(picture, 50, 50)}")
    finally:
        shutil.rmtree(disc, ignore_errors=True)
        shutil.rmtree(shots, ignore_errors=True)
        outside.unlink()

    # Without the mode meta the page gets IE7's mode on Windows, which the rules know only by name.
    disc, shots, report = preview(checker, {INDEX: "<!DOCTYPE html><html><head><title>t</title></head>"
                                                   "<body>old mode</body></html>"}, "--target=windows")
    try:
        if not any(f["file"] == INDEX and "older document mode" in f["message"] for f in report["findings"]):
            failures.append("a page without the mode meta: the note does not say the picture shows IE11's mode")
    finally:
        shutil.rmtree(disc, ignore_errors=True)
        shutil.rmtree(shots, ignore_errors=True)

    disc, shots, report = preview(checker, {INDEX: PLAIN}, "--target=windows")
    try:
        first, second = pictures_of(report, shots)
        differing = differing_pixels(first, second)
        print(f"page without IE11 gaps: {differing:.0f} of {CLIENT_WIDTH * CLIENT_HEIGHT} pixels differ")
        if differing > CLIENT_WIDTH * CLIENT_HEIGHT * 0.001:
            failures.append(f"page without IE11 gaps: {differing:.0f} pixels differ between the pictures")
        if windows_findings(report):
            failures.append(f"page without IE11 gaps: findings {windows_findings(report)}")
    finally:
        shutil.rmtree(disc, ignore_errors=True)
        shutil.rmtree(shots, ignore_errors=True)
    check(not failures, "\n".join(failures))


def main():
    sys.stdout.reconfigure(line_buffering=True)
    parser = argparse.ArgumentParser()
    parser.add_argument("--checker", required=True)
    options = parser.parse_args()
    try:
        run(os.path.abspath(options.checker))
    except Failure as failure:
        print("FAILED:", failure, file=sys.stderr)
        return 1
    print("passed: windows-picture")
    return 0


if __name__ == "__main__":
    sys.exit(main())

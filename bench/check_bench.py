#!/usr/bin/env python3
"""Times welcome-check --target=windows on a generated disc of 3,000 pages, best of three: each page
with its own style element, style attributes, script and onclick handlers, and a style sheet and a script
of its own, beside the site's shared ones, so that every scan of the Windows engine rules reads it.

    check_bench.py CHECKER
"""

import subprocess
import sys
import tempfile
import time
from pathlib import Path

PAGES = 3000
META = '<meta http-equiv="X-UA-Compatible" content="IE=edge">'
STYLE = """
.card { display: -ms-flexbox; display: flex; -ms-flex-wrap: wrap; flex-wrap: wrap; margin: 10px; }
.card > div { -ms-flex: 1 1 30%; flex: 1 1 30%; background: linear-gradient(#fff, #eef); color: #223; }
@supports (display: grid) { .card { display: grid; grid-template-columns: repeat(3, 1fr); gap: 12px; } }
h1 { font-size: 32px; font-size: clamp(1.5rem, 4vw, 3rem); text-align: center; }
a:hover, a:focus { color: #e07b00; outline: 2px solid #e07b00; }
@media (min-width: 600px) { .card > div { width: 30%; } }
"""
SCRIPT = """
var cards = document.getElementsByTagName('div');
for (var i = 0; i < cards.length; i++) {
  cards[i].onclick = function () { this.className += ' open'; return false; };
}
if (window.fetch) { fetch('data.json'); } else { var x = new XMLHttpRequest(); x.open('GET', 'data.json'); }
var menu = { open: function () { return 1; }, items: [1, 2, 3] };
"""


def generated_disc(root):
    folder = root / "Help" / "Welcome"
    folder.mkdir(parents=True)
    (folder / "site.css").write_text(STYLE * 5)
    (folder / "site.js").write_text(SCRIPT * 5)
    for n in range(PAGES):
        name = "index.html" if n == 0 else f"page{n}.html"
        links = "".join(f'<a href="page{m}.html">{m}</a> ' for m in range(1, PAGES)) if n == 0 else \
            '<a href="index.html">back</a>'
        (folder / f"own{n}.css").write_text(STYLE)
        (folder / f"own{n}.js").write_text(SCRIPT)
        cards = "".join(f'<div style="padding: 4px; border: 1px solid #ccc" onclick="this.className = '
                        f"'x{c}'; return false;\">Card {c}</div>" for c in range(6))
        (folder / name).write_text(
            f"<!DOCTYPE html><html><head>{META}<link rel='stylesheet' href='site.css'>"
            f"<link rel='stylesheet' href='own{n}.css'><style>{STYLE}</style>"
            f"<script src='site.js'></script><script src='own{n}.js'></script></head>\n"
            f"<body><h1>Page {n}</h1><div class='card'>{cards}</div>{links}<script>{SCRIPT}</script>"
            "</body></html>\n")


def main():
    checker = sys.argv[1]
    with tempfile.TemporaryDirectory() as temp:
        disc = Path(temp)
        generated_disc(disc)
        times = []
        for _ in range(3):
            start = time.monotonic()
            result = subprocess.run([checker, "--target=windows", "--format=gcc", str(disc)],
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            times.append(time.monotonic() - start)
        engine = [line for line in result.stdout.splitlines() if "IE11" in line]
        print(f"{PAGES} pages, {2 * PAGES + 2} style sheets and scripts: best {min(times):.2f} s "
              f"(runs {', '.join(f'{t:.2f}' for t in times)}), {len(engine)} engine findings")
        if engine:
            print("\n".join(engine[:5]))


if __name__ == "__main__":
    main()

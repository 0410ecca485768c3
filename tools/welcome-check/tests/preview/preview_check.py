#!/usr/bin/env python3
"""welcome-check --preview over real temporary discs, with the real engine.

    preview_check.py --list
    preview_check.py --checker PATH [--launcher PATH] SCENARIO

`findings` and `matches-launcher` run on the display they are given (own_display.py gives each one
of its own); `own-display` runs with no display at all, as on a build server.
"""

import argparse
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[4] / "tests" / "e2e"))
from e2e_support import (CLIENT_HEIGHT, CLIENT_WIDTH, INDEX, READY, Failure, Session, check, geometry,  # noqa: E402
                         page, wait_ready)

META = '<meta http-equiv="X-UA-Compatible" content="IE=edge">'


def html(*lines):
    """A page the Windows rules pass, whose body starts on line 2, one line for each argument."""
    return f"<!DOCTYPE html><html><head>{META}<title>t</title></head>\n" + "\n".join(lines) + "\n</html>"


def make_disc(files):
    disc = Path(tempfile.mkdtemp(prefix="welcome-preview-test-"))
    for relative, text in files.items():
        path = disc / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return disc


def check_disc(checker, disc, *options, env=None):
    result = subprocess.run([checker, "--format=json", *options, str(disc)], capture_output=True, text=True,
                            env=env, timeout=600)
    check(result.stdout.strip(), f"no report ({result.returncode}): {result.stderr}")
    return json.loads(result.stdout), result.returncode


def preview_findings(checker, disc, shots):
    """What --preview adds to the report of the disc, and the report."""
    plain, _ = check_disc(checker, disc)
    report, _ = check_disc(checker, disc, f"--preview={shots}")
    before = [(f["file"], f["line"], f["message"]) for f in plain["findings"]]
    added = [f for f in report["findings"] if (f["file"], f["line"], f["message"]) not in before]
    return added, report


def png_size(path):
    data = Path(path).read_bytes()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG")
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


class Recorder(http.server.BaseHTTPRequestHandler):
    """A web server on 127.0.0.1 that notes every request: the preview must make none."""
    requests = []

    def do_GET(self):  # noqa: N802 (the standard library's name)
        Recorder.requests.append(self.path)
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.end_headers()
        self.wfile.write(b"<p>from the web</p>")

    def log_message(self, *_):
        pass


# Each case: the disc's files, then each finding --preview must add as (severity, file, line, fragment),
# with no other warning or error added; notes are listed only where a case is about them.
W, E, N = "warning", "error", "note"
# The pages overflow the window by a set amount whatever its size: 86 px below it, 100 px right of it.
WINDOW = f"{CLIENT_WIDTH} x {CLIENT_HEIGHT} window"
TALL = html("<body style='margin:0'>", f"<div style='height:{CLIENT_HEIGHT - 14}px'>top</div>",
            "<div id='wrap'><footer id='foot' class='small print' style='height:100px'>footer</footer></div>",
            "</body>")
WIDE = html(f"<body style='margin:0'><div class='banner' style='width:{CLIENT_WIDTH + 100}px;height:20px'></div>"
            "</body>")
CASES = {
    "tall page": ({INDEX: TALL}, [(W, INDEX, 0, f'content reaches 86 px below the {WINDOW}, where '
                                             'nobody can see it (the launcher shows no scroll bars): '
                                             '"footer#foot.small.print" reaches furthest')]),
    "wide page": ({INDEX: WIDE}, [(W, INDEX, 0, f'content reaches 100 px to the right of the {WINDOW}')]),
    # The checker reports a picture that the page's style names and that is missing from the style's text;
    # the preview does not say it again.
    "missing picture in the style": (
        {INDEX: html("<body>", "<p style='background: url(gone.png)'>x</p>", "</body>")}, []),
    # The template's own sheet clips the page at the window: what runs under the footer is still found.
    "cut off by the page's own overflow": (
        {INDEX: html("<head><style>html, body { height: 100%; overflow: hidden; margin: 0 }</style></head>",
                     f"<body><div id='cards' style='height:{CLIENT_HEIGHT + 86}px'>cards</div></body>")},
        [(W, INDEX, 0, f'content reaches 86 px below the {WINDOW}, where nobody can see it (the '
                       'launcher shows no scroll bars): "div#cards" reaches furthest')]),
    # A box that scrolls by itself keeps what it holds within reach.
    "held by an inner scrolling box": (
        {INDEX: html("<body style='margin:0'><div style='height:300px;overflow:auto'>",
                     "<div style='height:2000px;width:1500px'>long</div></div></body>")}, []),
    # The checker reports a missing <img> from the page's text already; the preview adds nothing then.
    "missing picture in the page": ({INDEX: html("<body>", "<img src='gone.png'>", "</body>")}, []),
    # Nor for a file that a page in a frame names.
    "missing script in a frame": ({INDEX: html("<body>", "<iframe src='inner.html'></iframe>", "</body>"),
                                   "Help/Welcome/inner.html": html("<body><script src='lib/gone.js'></script></body>")},
                                  []),
    "script that throws at load": (
        {INDEX: html("<body>", "<script>", "var a = 1;", "null.x;", "</script>", "</body>")},
        [(W, INDEX, 5, "script error while the page loads: TypeError")]),
    "linked script that throws": (
        {INDEX: html("<body><script src='app.js'></script></body>"),
         "Help/Welcome/app.js": "var a = 1;\nnoSuchFunction();\n"},
        [(W, "Help/Welcome/app.js", 2, "script error while the page loads: ReferenceError: Can't find variable: "
                                       "noSuchFunction (shown by Help/Welcome/index.html)")]),
    "console error": ({INDEX: html("<body><script>console.error('no data', 42);</script></body>")},
                      [(W, INDEX, 2, "console error while the page loads: no data 42")]),
    "slow first paint": (
        {INDEX: f"<!DOCTYPE html><html><head>{META}<script>var t = Date.now(); while (Date.now() - t < 1500) {{}}"
                "</script></head><body>late</body></html>"},
        [(N, INDEX, 0, "ms from the start of its load to its first paint")]),
    "page that never finishes loading": (
        {INDEX: html("<body><a href='two.html'>two</a><script>while (true) {}</script></body>"),
         "Help/Welcome/two.html": html("<body>two</body>")},
        [(W, INDEX, 0, "the page had not finished loading after 10 seconds (a script that never ends?); the "
                       "preview stopped it there")]),
    "clean page": ({INDEX: html("<body style='margin:0'><p>Welcome</p></body>")}, []),
}


def findings_scenario(checker, _launcher):
    failures = []
    for name, (files, expected) in CASES.items():
        disc = make_disc(files)
        shots = disc.parent / (disc.name + "-shots")
        try:
            added, report = preview_findings(checker, disc, shots)
            serious = [f for f in added if f["severity"] != N]
            for severity, file, line, fragment in expected:
                if not any(f["severity"] == severity and f["file"] == file and f["line"] == line and
                           fragment in f["message"] for f in added):
                    failures.append(f"{name}: no {severity} {file}:{line} {fragment!r} in {added}")
            if len(serious) != sum(1 for e in expected if e[0] != N):
                failures.append(f"{name}: other findings added: {serious}")
            # One picture of the window for each page the checker reached, named after the page.
            for page_name in report["pages"]:
                picture = shots / (page_name.replace("/", "_") + ".png")
                shown = next(p for p in report["previews"] if p["page"] == page_name)
                if shown["picture"]:
                    if png_size(picture) != (CLIENT_WIDTH, CLIENT_HEIGHT):
                        failures.append(f"{name}: {picture} is {png_size(picture)}")
                elif "never finishes" not in name:
                    failures.append(f"{name}: no picture of {page_name}")
        finally:
            shutil.rmtree(disc, ignore_errors=True)
            shutil.rmtree(shots, ignore_errors=True)
    check(not failures, "\n".join(failures))


def mean_green(picture):
    result = subprocess.run(["convert", str(picture), "-format", "%[fx:mean.g]", "info:"], capture_output=True,
                            text=True, check=True, timeout=60)
    return float(result.stdout)


def bounds_scenario(checker, _launcher):
    """The previewer on its own: pages come on its standard input (more than a command line holds), the run
    has a bound, a page after a stopped one is shown as itself, and a picture is made new, never written
    through a link planted in the picture folder."""
    previewer = Path(checker).with_name("welcome-preview")
    green = html("<body style='background:#0f0'>green</body>")
    disc = make_disc({"Help/Welcome/pipe.html": html("<head><link rel='stylesheet' href='pipe.css'></head>",
                                                     "<body>pipe</body>"),
                      "Help/Welcome/endless.html": html("<body><script>while (true) {}</script></body>"),
                      "Help/Welcome/green.html": green})
    pipe = disc / "Help/Welcome/pipe.css"
    os.mkfifo(pipe)
    shots = disc.parent / (disc.name + "-shots")
    shots.mkdir()
    victim = disc.parent / (disc.name + "-victim")
    victim.write_text("keep")
    (shots / "green.png").symlink_to(victim)
    # Four endless pages after the green one use up the run whatever the machine's speed (the page on the
    # pipe may take its whole wait, or none where the pipe is refused): the first ones take their whole
    # wait, a later one what is left, so every page after them is left over.
    endless = [("Help/Welcome/endless.html", f"endless-{n}.png") for n in range(2, 6)]
    pages = [("Help/Welcome/pipe.html", "pipe.png"), ("Help/Welcome/endless.html", "endless.png"),
             ("Help/Welcome/green.html", "green.png"), *endless]
    pages += [("Help/Welcome/green.html", f"late-{n}.png") for n in range(40000)]
    listed = b"".join(page.encode() + b"\0" + picture.encode() + b"\0" for page, picture in pages)
    try:
        result = subprocess.run([str(previewer), str(disc), str(shots), "1500", "6000"], input=listed,
                                capture_output=True, timeout=120)
        check(result.returncode == 0, f"welcome-preview ended with {result.returncode}: {result.stderr[-2000:]}")
        lines = [json.loads(line) for line in result.stdout.decode().splitlines()]
        check(len(lines) == len(pages), f"{len(lines)} lines for {len(pages)} pages")
        piped, endless, shown = lines[:3]
        # A file that never ends keeps the page from finishing, and is named as what it waited for.
        check("notShown" not in piped, f"the first page was not shown: {piped}")
        if not piped["finished"]:
            check(any(uri.endswith("/pipe.css") for uri in piped.get("unfinishedLoads", [])),
                  f"the page stopped on a named pipe does not name it: {piped}")
        check(not endless["finished"] and not endless["picture"], f"the endless page: {endless}")
        check(shown.get("finished") and shown["picture"] == "green.png", f"the page after a stopped one: {shown}")
        check(not (shots / "green.png").is_symlink() and mean_green(shots / "green.png") > 0.9,
              "the picture of the page after a stopped one is not that page")
        check(victim.read_text() == "keep", "the picture was written through a link in the picture folder")
        for late in lines[3:7]:
            check("notShown" in late or not late["finished"], f"an endless page finished: {late}")
        check(any("notShown" in late or late["waitMilliseconds"] < 1500 for late in lines[3:7]),
              f"the run's bound cut no wait short: {lines[3:7]}")
        check(all(line.get("notShown") == "time" for line in lines[7:]), "pages beyond the run's bound were shown")
    finally:
        # A reader still waiting on the pipe gets its end.
        try:
            os.close(os.open(pipe, os.O_WRONLY | os.O_NONBLOCK))
        except OSError:
            pass
        shutil.rmtree(disc, ignore_errors=True)
        shutil.rmtree(shots, ignore_errors=True)
        victim.unlink(missing_ok=True)


def trust_scenario(checker, _launcher):
    """Nothing a page does starts anything, and nothing of the web is fetched."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Recorder)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    web = f"http://127.0.0.1:{server.server_address[1]}"
    marker = Path(tempfile.mkdtemp(prefix="welcome-preview-marker-")) / "started"
    # A file of the computer beside the disc, which a page reads, shows in a frame and logs.
    secret = marker.parent / "id_rsa"
    secret.write_text("SECRET-KEY-TEXT\n")
    reads_secret = make_disc({INDEX: html(
        "<body><script>var s = new XMLHttpRequest(), text = 'nothing';",
        f"try {{ s.open('GET', '{secret.as_uri()}', false); s.send(); text = s.responseText; }} catch (e) {{}}",
        "try { s = new XMLHttpRequest(); s.open('GET', location.href.replace(/[^/]*$/, '') +",
        "'..%2f'.repeat(30) + 'etc/passwd', false); s.send(); text += s.responseText; } catch (e) {}",
        "try { s = new XMLHttpRequest(); s.open('GET', 'k', false); s.send(); text += s.responseText; } catch (e) {}",
        "throw new Error('read from beside the disc: ' + text);</script>",
        f"<iframe src='{secret.as_uri()}'></iframe></body>")})
    # A link on the disc that leads to it.
    (reads_secret / INDEX).parent.joinpath("k").symlink_to(secret)
    disc = make_disc({
        INDEX: html(f"<body onload=\"location='javascript:ts_doit(\\'INSTALL_APP\\')'\">",
                    f"<img src='{web}/picture.png'><iframe src='{web}/frame.html'></iframe>",
                    f"<script>var x = new XMLHttpRequest(); x.open('GET', '{web}/data'); x.send();",
                    "window.open('javascript:ts_doit(\\'INSTALL_EXTRA\\')'); ts_doit('VIEW_EULA');",
                    "alert('hello'); confirm('sure?'); prompt('name?'); print();",
                    "document.documentElement.requestFullscreen && document.documentElement.requestFullscreen();",
                    f"location.href = '{web}/away';</script>", "</body>"),
        "Install/Install.exe": f"#!/bin/sh\ntouch {marker}\n",
        "Install/Install_Extra.exe": f"#!/bin/sh\ntouch {marker}\n",
    })
    for program in ("Install/Install.exe", "Install/Install_Extra.exe"):
        (disc / program).chmod(0o755)
    shots = disc.parent / (disc.name + "-shots")
    try:
        added, _ = preview_findings(checker, disc, shots)
        check(not marker.exists(), "a page command of the preview started a program")
        check(not Recorder.requests, f"the preview fetched {Recorder.requests} from the web")
        check(any(f"did not fetch \"{web}/frame.html\"" in f["message"] for f in added),
              f"no note of the frame that was not fetched in {added}")
        check((shots / "Help_Welcome_index.html.png").exists(), "no picture of the page")
        read, _ = preview_findings(checker, reads_secret, reads_secret.parent / (reads_secret.name + "-shots"))
        check(any("read from beside the disc:" in f["message"] for f in read) and
              "SECRET-KEY-TEXT" not in json.dumps(read) and "root:" not in json.dumps(read),
              f"the previewed page read a file beside the disc: {read}")
        check(any(secret.as_uri() in f["message"] for f in read),
              f"no note of the file beside the disc that was not shown in {read}")
    finally:
        server.shutdown()
        shutil.rmtree(reads_secret, ignore_errors=True)
        shutil.rmtree(reads_secret.parent / (reads_secret.name + "-shots"), ignore_errors=True)
        shutil.rmtree(disc, ignore_errors=True)
        shutil.rmtree(shots, ignore_errors=True)
        shutil.rmtree(marker.parent, ignore_errors=True)


def own_display_scenario(checker, _launcher):
    """Without a display the checker starts a virtual one of its own; without Xvfb, or without an engine
    it can load, it says what to install."""
    disc = make_disc({INDEX: html("<body><p>Welcome</p></body>")})
    shots = disc.parent / (disc.name + "-shots")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")}
    try:
        plain, plain_code = check_disc(checker, disc, env=env)
        report, code = check_disc(checker, disc, f"--preview={shots}", env=env)
        check(code == plain_code, f"exit {code} with a private display, {plain_code} without --preview")
        check(png_size(shots / "Help_Welcome_index.html.png") == (CLIENT_WIDTH, CLIENT_HEIGHT),
              "no picture of the window's size")
        # No Xvfb on the PATH: an empty folder is all of it.
        empty = disc.parent / (disc.name + "-path")
        empty.mkdir()
        report, code = check_disc(checker, disc, f"--preview={shots}", env=dict(env, PATH=str(empty)))
        check(code == 3, f"exit {code} without a display and Xvfb, not 3")
        check(any("install the xvfb package" in f["message"] and f["could_not_check"] for f in report["findings"]),
              f"no word of what to install in {report['findings']}")
        text = subprocess.run([checker, f"--preview={shots}", str(disc)], capture_output=True, text=True,
                              env=dict(env, PATH=str(empty)), timeout=600).stdout
        check("the preview could not run: there is no display" in text, "the text report does not say why")
        # An engine that cannot be loaded: the report names the package to install.
        broken = disc.parent / (disc.name + "-libraries")
        broken.mkdir()
        (broken / "libwebkit2gtk-4.1.so.0").write_text("not a library\n")
        report, code = check_disc(checker, disc, f"--preview={shots}", env=dict(env, LD_LIBRARY_PATH=str(broken)))
        check(code == 3, f"exit {code} without a browser engine, not 3")
        check(any("install the libwebkit2gtk-4.1-0 package" in f["message"] and f["could_not_check"]
                  for f in report["findings"]), f"no word of the engine's package in {report['findings']}")
    finally:
        shutil.rmtree(disc, ignore_errors=True)
        shutil.rmtree(shots, ignore_errors=True)
        shutil.rmtree(disc.parent / (disc.name + "-path"), ignore_errors=True)
        shutil.rmtree(disc.parent / (disc.name + "-libraries"), ignore_errors=True)


def differing_pixels(first, second):
    """Pixels that differ by more than a few percent in any channel (antialiasing may differ slightly)."""
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "6%", str(first), str(second), "null:"],
                            capture_output=True, text=True)
    return float(result.stderr.split()[0])


def matches_launcher_scenario(checker, launcher):
    """The preview's picture of a clean page is what the launcher's window shows of it."""
    body = ("<div style='padding:30px;font:20px sans-serif'><h1 style='color:#234'>Welcome</h1>"
            "<p>Install the program, read the licence or watch the lessons.</p>"
            "<div style='width:200px;height:120px;background:linear-gradient(#f80,#08f)'></div></div>")
    with Session(launcher, {INDEX: page(body)}) as session:
        shots = session.root / "shots"
        added, report = preview_findings(checker, session.disc, shots)
        check(not [f for f in added if f["severity"] != N], f"the clean page has findings: {added}")
        session.start()
        window = wait_ready(session)
        left, top, width, height = geometry(window)
        check((width, height) == (CLIENT_WIDTH, CLIENT_HEIGHT), f"the window is {width} x {height}")
        screen = session.root / "launcher.png"
        subprocess.run(["import", "-silent", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}",
                        "+repage", str(screen)], check=True, timeout=60)
        picture = shots / "Help_Welcome_index.html.png"
        check(png_size(picture) == (CLIENT_WIDTH, CLIENT_HEIGHT), f"the picture is {png_size(picture)}")
        differing = differing_pixels(picture, screen)
        print(f"{differing:.0f} of {CLIENT_WIDTH * CLIENT_HEIGHT} pixels differ")
        check(differing <= CLIENT_WIDTH * CLIENT_HEIGHT * 0.005,
              f"{differing:.0f} pixels of the preview differ from the launcher's window")


SCENARIOS = {"findings": findings_scenario, "trust": trust_scenario, "own-display": own_display_scenario,
             "bounds": bounds_scenario,
             "matches-launcher": matches_launcher_scenario}


def main():
    sys.stdout.reconfigure(line_buffering=True)
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--checker")
    parser.add_argument("--launcher")
    parser.add_argument("scenario", nargs="?", choices=sorted(SCENARIOS))
    options = parser.parse_args()
    if options.list:
        print("\n".join(SCENARIOS))
        return 0
    try:
        SCENARIOS[options.scenario](os.path.abspath(options.checker),
                                    options.launcher and os.path.abspath(options.launcher))
    except Failure as failure:
        print("FAILED:", failure, file=sys.stderr)
        return 1
    print("passed:", options.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())

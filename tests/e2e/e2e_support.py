"""What the end-to-end scenarios of the Linux launcher share: temporary discs with the real `Welcome`
inside, test pages and stub programs, the launcher's windows, waits, clicks, keys, colour and snapshot
checks, and the runner that a scenario script hands its scenarios to.

A scenario script registers its scenarios and ends with `sys.exit(scenarios.main())`:

    script.py --launcher PATH SCENARIO   runs one scenario on the X display the script runs under
    script.py --list                     prints each scenario's name and the screen it needs, one a line

The build registers one test for each line that --list prints, so a scenario exists for the build as
soon as it exists here.
"""

import argparse
import io
import math
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave
from pathlib import Path

def dialog_size():
    """The dialog's client area, WIDTHxHEIGHT in WELCOME_WINDOW_CLIENT: CMake reads it from the form
    description (tests/e2e/WindowClientSize.cmake) and gives it to every scenario it runs."""
    size = os.environ.get("WELCOME_WINDOW_CLIENT", "")
    width, _, height = size.partition("x")
    if not (width.isdigit() and height.isdigit()):
        sys.exit(f"WELCOME_WINDOW_CLIENT is {size!r}, not WIDTHxHEIGHT: run the scenarios through ctest, "
                 "which sets it to the dialog's size")
    return int(width), int(height)


CLIENT_WIDTH, CLIENT_HEIGHT = dialog_size()
DEFAULT_CAPTION = "Install Program"
INDEX = "Help/Welcome/index.html"
SETTINGS = "System/info.ini"
LOCK_NAME = "TessalineMutex_tsHelpViewer.lock"  # in the user's runtime folder while a launcher runs
WAIT = 45.0  # seconds that any single wait may take before the scenario fails (CI machines are busy)
READY = (18, 52, 86)  # the colour a test page paints once its script has run


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def poll(predicate, what, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=WAIT, **kwargs)


# --- pages ----------------------------------------------------------------------------------------------

def link(name, href, left, top, tag="a"):
    """A link drawn as a large box at a fixed place, so that a click at its middle hits it."""
    return (f'<{tag} id="{name}" href="{href}" style="position:absolute;display:block;left:{left}px;'
            f'top:{top}px;width:180px;height:60px;background:#ddd">{name}</{tag}>')


def page(*body, title="Test page", ready=READY):
    """A test page that paints `ready` once loaded (or, with ready=None, leaves that to its body)."""
    paint = "" if ready is None else (
        "<script>addEventListener('load', () => document.body.style.background = "
        f"'rgb({ready[0]},{ready[1]},{ready[2]})');</script>")
    return ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + title + "</title></head>"
            "<body style='margin:0;background:#fff'>" + "".join(body) + paint + "</body></html>")


def link_centre(index):
    """Links are laid out on a grid of 200 x 80 cells; answers the middle of cell `index`."""
    return 10 + (index % 3) * 200 + 90, 10 + (index // 3) * 80 + 30


def grid_link(index, name, href):
    left, top = 10 + (index % 3) * 200, 10 + (index // 3) * 80
    return link(name, href, left, top)


def stub(marker):
    """A program that records the words it was started with, one per line, in `marker`."""
    return f'#!/bin/sh\nprintf "%s\\n" "$0" "$@" > "{marker}.tmp" && mv "{marker}.tmp" "{marker}"\n'


def tone_wav():
    """A second of a quiet tone, as a WAV file."""
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(8000)
        out.writeframes(b"".join(struct.pack("<h", int(3000 * math.sin(i * 0.3))) for i in range(8000)))
    return buffer.getvalue()


# --- the launcher under test ----------------------------------------------------------------------------

class Session:
    """A temporary disc with the launcher inside, a home and runtime folder of its own, and a folder
    for the markers that stub programs write."""

    def __init__(self, launcher, files):
        self.root = Path(tempfile.mkdtemp(prefix="welcome-e2e-"))
        self.disc = self.root / "disc"
        self.home = self.root / "home"
        self.runtime = self.root / "runtime"
        self.markers = self.root / "markers"
        for folder in (self.disc, self.home, self.markers):
            folder.mkdir()
        self.runtime.mkdir()
        self.runtime.chmod(0o700)
        shutil.copy2(launcher, self.disc / "Welcome")
        for relative, text in files.items():
            path = self.disc / relative
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(text if isinstance(text, bytes) else text.encode())
        self.env = dict(os.environ, HOME=str(self.home), XDG_RUNTIME_DIR=str(self.runtime))
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            self.env.pop(name, None)
        self.processes = []

    def marker(self, name):
        return self.markers / name

    def add_stub(self, relative, marker_name):
        """Puts a stub program on the disc; answers the marker it writes when started."""
        path = self.disc / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(stub(self.marker(marker_name)))
        path.chmod(0o755)
        return self.marker(marker_name)

    def start(self, wrapper=(), env=None):
        """Starts the launcher (through `wrapper`, with the session's environment or `env`); what it
        writes goes to a log of its own, which output() reads."""
        log_path = self.root / f"launcher-{len(self.processes)}.log"
        with open(log_path, "wb") as log:
            process = subprocess.Popen([*wrapper, str(self.disc / "Welcome")], env=self.env if env is None else env,
                                       start_new_session=True, stdout=log, stderr=log)
        process.log_path = log_path
        self.processes.append(process)
        return process

    @staticmethod
    def output(process):
        return process.log_path.read_text(errors="replace")

    def __enter__(self):
        return self

    def __exit__(self, failed, *_):
        if failed is not None:
            # What the screen showed when the scenario failed, for whoever reads the test log.
            shot = Path(tempfile.gettempdir()) / f"welcome-e2e-{os.getpid()}.png"
            try:
                if subprocess.run(["import", "-silent", "-window", "root", str(shot)], capture_output=True,
                                  timeout=WAIT).returncode == 0:
                    print("screen at the failure:", shot, file=sys.stderr)
            except subprocess.TimeoutExpired:
                print("the X server did not answer for a screenshot", file=sys.stderr)
            for process in self.processes:
                state = "still running" if process.poll() is None else f"ended with code {process.returncode}"
                print(f"launcher process {process.pid}: {state}; its output:\n{self.output(process)}",
                      file=sys.stderr)
        self.close()

    def close(self):
        for process in self.processes:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
        shutil.rmtree(self.root, ignore_errors=True)


# A network namespace of its own: offline has no route at all; online has a default route, which is
# what the desktop's network monitor calls "network available". The X server stays reachable through
# its socket file.
OFFLINE = ("unshare", "-n")
ONLINE = ("unshare", "-n", "sh", "-c", 'ip link set lo up && ip route add default dev lo && exec "$0"')


# --- windows, clicks and keys ---------------------------------------------------------------------------

def search_windows(*criteria):
    """Visible windows that `xdotool search` finds with these criteria. The search walks the window tree
    in several requests, and a window that goes away between them (the engine makes and drops short-lived
    windows while it starts) ends the walk with an X error and no answer; only a walk that no window
    broke answers."""
    for _ in range(100):
        found = run("xdotool", "search", "--onlyvisible", *criteria)
        if "X Error" not in found.stderr:
            return found.stdout.split()
    raise AssertionError(f"xdotool search {' '.join(criteria)} kept failing: {found.stderr[:300]}")


def windows(name):
    """Visible windows whose title matches the regular expression `name`."""
    return search_windows("--name", name)


def wait_window(name):
    return poll(lambda: (windows(name) or [None])[0], f"a window named {name!r}")


def launcher_windows():
    """Visible windows of the launcher, found by their class and not by a caption under test."""
    return search_windows("--class", "^Welcome$")


def wait_launcher_window():
    return poll(lambda: (launcher_windows() or [None])[0], "the launcher's window")


def caption_of(window):
    """The window's title exactly as the launcher set it: the bytes of _NET_WM_NAME, as UTF-8."""
    out = run("xprop", "-id", window, "-notype", "-f", "_NET_WM_NAME", "8x", "_NET_WM_NAME").stdout
    _, _, values = out.partition("=")
    check(values.strip(), "the window has no title: " + out[:200])
    return bytes(int(value, 16) for value in values.split(",")).decode()


def geometry(window):
    info = run("xwininfo", "-id", window).stdout
    values = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def screen_pixels(left, top, width, height):
    """The colours of a rectangle of the screen, row by row, as 8-bit (r, g, b) whatever the depth."""
    out = run("import", "-silent", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}", "txt:-").stdout
    colours = []
    # A header line, then one line a pixel: "x,y: (r,g,b)  #RRGGBB  srgb(r,g,b)"
    for line in out.splitlines()[1:]:
        if "#" not in line:
            continue
        hexa = line.split("#")[-1].split()[0]
        step = len(hexa) // 3
        colours.append(tuple(int(hexa[i * step:(i + 1) * step], 16) >> (4 * (step - 2)) for i in range(3)))
    return colours


def pixel(window, x, y):
    left, top, _, _ = geometry(window)
    return screen_pixels(left + x, top + y, 1, 1)[0]


def wait_colour(window, colour, x=CLIENT_WIDTH - 5, y=CLIENT_HEIGHT - 5):
    poll(lambda: pixel(window, x, y) == colour, f"the page to paint {colour}")


def wait_ready(session, caption=DEFAULT_CAPTION, colour=READY, at=(CLIENT_WIDTH - 5, CLIENT_HEIGHT - 5)):
    """Waits for the dialog's window and for its page to have run its script."""
    window = wait_window(f"^{caption}$")
    wait_colour(window, colour, *at)
    return window


def click(window, x, y, button=1):
    run("xdotool", "mousemove", "--window", window, str(x), str(y), "click", str(button))


def key(window, *keys):
    run("xdotool", "windowfocus", "--sync", window)
    run("xdotool", "key", *keys)


def wait_exit(process, what="the launcher to end"):
    poll(lambda: process.poll() is not None, what)
    check(process.returncode == 0, f"the launcher ended with code {process.returncode}, not 0")


def stays_running(process, seconds=1.5):
    """The launcher is still running after a short while (after something that must not close it)."""
    time.sleep(seconds)
    check(process.poll() is None, "the launcher ended but should have stayed open")


def read_words(marker):
    poll(marker.exists, f"{marker.name} to be written")
    return marker.read_text().splitlines()


# --- the desktop ----------------------------------------------------------------------------------------

def register_handlers(session, data):
    """Stub default handlers for web links and for the licence text, registered in a data folder
    outside HOME, so that HOME stays empty."""
    applications = data / "applications"
    applications.mkdir(parents=True)
    kinds = {"browser": ("x-scheme-handler/http", "x-scheme-handler/https"),
             "licence": ("application/rtf", "text/rtf")}
    defaults = ["[Default Applications]"]
    for name, types in kinds.items():
        handler = session.root / f"{name}.sh"
        handler.write_text(stub(session.marker(name)))
        handler.chmod(0o755)
        (applications / f"test-{name}.desktop").write_text(
            f"[Desktop Entry]\nType=Application\nName=Test {name}\nExec={handler} %u\n"
            f"MimeType={';'.join(types)};\n")
        defaults += [f"{kind}=test-{name}.desktop" for kind in types]
    (applications / "mimeapps.list").write_text("\n".join(defaults) + "\n")
    system = os.environ.get("XDG_DATA_DIRS") or "/usr/local/share:/usr/share"
    session.env["XDG_DATA_DIRS"] = f"{data}:{system}"


# --- what the launcher leaves behind --------------------------------------------------------------------

def snapshot(*folders):
    """Every file and folder below the folders, with its size and modification time."""
    entries = {}
    for folder in folders:
        for path in [folder, *folder.rglob("*")]:
            info = path.lstat()
            entries[str(path)] = (info.st_size, info.st_mtime_ns)
    return entries


def peak_memory_kb(pid):
    """The peak resident memory of a process so far (VmHWM), in kB."""
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0


def session_processes(session_id):
    """The processes of a session: a launcher started in a session of its own, its engine's helpers
    and whatever else it had started for it."""
    found = []
    for entry in Path("/proc").iterdir():
        try:
            # The session is the sixth field; the command name before it may hold spaces and brackets.
            if entry.name.isdigit() and int((entry / "stat").read_text().rpartition(")")[2].split()[3]) == session_id:
                found.append(int(entry.name))
        except (OSError, ValueError, IndexError):
            pass
    return found


def deleted_open_files(session_id, memory=()):
    """The files that processes of the session hold open after deleting them: written to a disc of
    the computer's although no folder shows them. Memory that has a file's name only (memfd) is none,
    and nor are files below the folders `memory` names (a runtime folder, which the system keeps in
    memory)."""
    found = []
    for pid in session_processes(session_id):
        try:
            for fd in Path(f"/proc/{pid}/fd").iterdir():
                target = os.readlink(fd)
                if (target.endswith(" (deleted)") and target.startswith("/") and not target.startswith("/memfd:")
                        and not any(target.startswith(f"{folder}/") for folder in memory)):
                    found.append(f"{target} ({fd.stat().st_size} bytes, process {pid})")
        except OSError:
            pass
    return found


# --- running the scenarios ------------------------------------------------------------------------------

SCREEN = "1024x768x24"  # wider and taller than the dialog


class Scenarios:
    """A script's scenarios by name, each with the screen that it runs on."""

    def __init__(self):
        self.functions = {}
        self.screens = {}

    def add(self, function=None, *, screen=SCREEN):
        """Registers a scenario; as a decorator, `@add` or `@add(screen=...)`."""
        def register(function):
            self.functions[function.__name__] = function
            self.screens[function.__name__] = screen
            return function
        return register if function is None else register(function)

    def main(self):
        """Lists the scenarios, or runs the one named on the command line."""
        # Progress lines must reach the log in order with the failure, even when the scenario dies.
        sys.stdout.reconfigure(line_buffering=True)
        parser = argparse.ArgumentParser()
        parser.add_argument("--list", action="store_true", help="print each scenario and the screen it needs")
        parser.add_argument("--launcher")
        parser.add_argument("scenario", nargs="?", choices=sorted(self.functions))
        options = parser.parse_args()
        if options.list:
            for name, screen in self.screens.items():
                print(name, screen)
            return 0
        if options.launcher is None or options.scenario is None:
            parser.error("a scenario runs with --launcher PATH SCENARIO")
        try:
            self.functions[options.scenario](os.path.abspath(options.launcher))
        except Failure as failure:
            print("FAILED:", failure, file=sys.stderr)
            return 1
        print("passed:", options.scenario)
        return 0

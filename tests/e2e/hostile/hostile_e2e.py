#!/usr/bin/env python3
"""Hostile input and rough treatment for the Linux launcher, end to end.

Builds on what every end-to-end suite shares (../e2e_support.py): the same temporary discs, stub
programs, windows and waits. Every scenario drives the real `Welcome` under Xvfb.

    hostile_e2e.py --launcher PATH SCENARIO
    hostile_e2e.py --list
"""

import html
import os
import pwd
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from e2e_support import (DEFAULT_CAPTION, INDEX, LOCK_NAME, ONLINE, READY, SETTINGS, Scenarios,  # noqa: E402
                         Session, caption_of, check, click, deleted_open_files, geometry, key, launcher_windows,
                         page, peak_memory_kb, pixel, poll, read_words, register_handlers, run, snapshot, tone_wav,
                         wait_colour, wait_exit, wait_launcher_window, wait_window, windows)


# --- helpers -------------------------------------------------------------------------------------------

def wait_launcher_ready():
    """The launcher's window, once its page has run its script."""
    window = wait_launcher_window()
    wait_colour(window, READY)
    return window


def engine_drew_text(window):
    """Whether anything dark is drawn in the view, as an engine's error message or listing is."""
    left, top, width, height = geometry(window)
    darkest = run("import", "-silent", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}",
                  "-colorspace", "Gray", "-format", "%[fx:minima]", "info:").stdout
    return darkest.strip() != "" and float(darkest) < 0.5


def close_with_escape(window, process):
    key(window, "Escape")
    wait_exit(process, "Escape to close the dialog")


def attribute(text):
    """Text as an HTML attribute value that the parser gives back unchanged: line ends and other
    control characters as character references, since the parser would normalise a raw CR."""
    escaped = html.escape(text, quote=True)
    return "".join(f"&#{ord(c)};" if ord(c) < 0x20 else c for c in escaped)


def small_link(index, href):
    """Links of 190 x 36 on a grid of four columns, so that many fit in the view."""
    left, top = 5 + (index % 4) * 198, 5 + (index // 4) * 40
    return (f'<a href="{attribute(href)}" style="position:absolute;display:block;left:{left}px;top:{top}px;'
            f'width:190px;height:36px;background:#ddd;overflow:hidden">{index}</a>')


def small_link_centre(index):
    return 5 + (index % 4) * 198 + 95, 5 + (index // 4) * 40 + 18


# Running the launcher as an ordinary user, for files that root could read all the same.

def ordinary_user():
    """(uid, gid) of the user the launcher runs as when root's rights would hide a permission."""
    if os.geteuid() != 0:
        return None, "the test does not run as root, so it cannot start the launcher as another user"
    if shutil.which("setpriv") is None:
        return None, "setpriv is missing"
    try:
        entry = pwd.getpwnam("nobody")
    except KeyError:
        return None, "there is no user nobody"
    if not os.environ.get("XAUTHORITY"):
        return None, "the X server's authority file is unknown"
    return (entry.pw_uid, entry.pw_gid), ""


def as_ordinary_user(session, user):
    """Lets `user` reach the session's disc, home, runtime folder and X server; answers the wrapper
    that starts the launcher as that user with a session bus of its own."""
    uid, gid = user
    session.root.chmod(0o755)
    for folder in (session.home, session.runtime):
        os.chown(folder, uid, gid)
    authority = session.root / "Xauthority"
    shutil.copyfile(os.environ["XAUTHORITY"], authority)
    authority.chmod(0o644)
    session.env["XAUTHORITY"] = str(authority)
    session.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    return ("setpriv", f"--reuid={uid}", f"--regid={gid}", "--clear-groups", "dbus-run-session", "--")


# --- scenarios -----------------------------------------------------------------------------------------

scenarios = Scenarios()
scenario = scenarios.add


# Each competing process says it is ready, waits for the go file and then becomes the launcher: all of
# them start within a millisecond or two of each other.
START_TOGETHER = """
import os, sys, time
ready, go, launcher = sys.argv[1:4]
open(os.path.join(ready, str(os.getpid())), "w").close()
while not os.path.exists(go):
    time.sleep(0.0005)
os.execv(launcher, [launcher])
"""


@scenario
def twenty_launchers_at_once(launcher):
    count = 20
    with Session(launcher, {INDEX: page()}) as session:
        ready, go = session.root / "ready", session.root / "go"
        ready.mkdir()
        processes = [session.start((sys.executable, "-c", START_TOGETHER, str(ready), str(go)))
                     for _ in range(count)]
        poll(lambda: len(list(ready.iterdir())) == count, "every launcher to be ready to start")
        go.touch()
        # All but one end at once; a few seconds allow for a busy machine.
        poll(lambda: sum(p.poll() is not None for p in processes) >= count - 1,
             "all launchers but one to end", timeout=20)
        ended = [p for p in processes if p.poll() is not None]
        codes = sorted(p.returncode for p in ended)
        check(codes == [0] * (count - 1), f"the launchers that gave way ended with {codes}")
        survivor = next(p for p in processes if p.poll() is None)
        window = wait_launcher_window()
        check(caption_of(window) == DEFAULT_CAPTION, "the survivor's caption is wrong")
        # The others have ended, so no second window can still come up.
        check(launcher_windows() == [window], f"windows shown: {launcher_windows()}")
        wait_colour(window, READY)
        check(survivor.poll() is None, "the survivor ended")
        close_with_escape(window, survivor)


def group_members(process):
    """Processes other than the launcher still in its process group, where its engine's helpers are."""
    members = []
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rpartition(")")[2].split()
        except OSError:
            continue  # ended meanwhile
        # After the command name: state, parent, process group. A zombie has ended already; whoever
        # inherited it may not have reaped it yet.
        if fields[2] == str(process.pid) and fields[0] != "Z" and stat.parent.name != str(process.pid):
            members.append(stat.parent.name)
    return members


@scenario
def killed_launcher_frees_its_name(launcher):
    with Session(launcher, {INDEX: page()}) as session:
        first = session.start()
        window = wait_launcher_ready()
        check(group_members(first), "no engine processes found beside the launcher")
        os.kill(first.pid, signal.SIGKILL)
        first.wait()
        # The engine's helpers notice that the launcher is gone and end as well.
        poll(lambda: not group_members(first), "the engine's processes to end after the launcher was killed")
        # Its lock file is still there, unlocked, and keeps nobody from starting.
        check((session.runtime / LOCK_NAME).exists(), "the killed launcher's lock file is gone")
        second = session.start()
        window = wait_launcher_ready()
        close_with_escape(window, second)
        check(not list(session.runtime.iterdir()), "the runtime folder holds " + str(list(session.runtime.iterdir())))


def ends_with_a_failure_box(session, process, reason):
    """Once its display is open, a launcher that cannot go on shows why in a box captioned "Welcome"
    in place of its dialog, and says it on standard error; closing the box ends it with code 1."""
    box = wait_window("^Welcome$")
    check(not windows(f"^{DEFAULT_CAPTION}$"), "the dialog is still shown beside the failure box")
    check(process.poll() is None, "the launcher ended before the failure box was closed")
    key(box, "Return")
    poll(lambda: process.poll() is not None, "the launcher to end once its failure box is closed")
    said = session.output(process)
    check(process.returncode == 1, f"the launcher ended with code {process.returncode}")
    # The engine may say something of its own before; the launcher says one line.
    own = [line for line in said.splitlines() if line.startswith("Welcome:")]
    check(len(own) == 1 and own[0].startswith("Welcome: " + reason), f"the launcher said {said!r}")
    check(not launcher_windows(), "a window of the launcher is still shown")


@scenario
def engine_failure_ends_the_launcher_with_a_reason(launcher):
    """The web process killed, or ended by the engine once it outgrows its memory bound."""
    hog = ("<script>const kept = []; addEventListener('load', () => setInterval(() => "
           "kept.push(new Uint8Array(64 << 20).fill(1)), 100));</script>")
    for reason, body in (("the browser engine's web process crashed", page()),
                         ("the browser engine's web process ran out of memory", page(hog))):
        with Session(launcher, {INDEX: body}) as session:
            process = session.start()
            window = wait_launcher_ready()
            if "crashed" in reason:
                engine = [pid for pid in group_members(process)
                          if "WebProcess" in Path(f"/proc/{pid}/cmdline").read_text()]
                check(engine, "no web process found beside the launcher")
                os.kill(int(engine[0]), signal.SIGKILL)
            ends_with_a_failure_box(session, process, reason)
        print("passed:", reason)


# Ways a page fills memory, each to 2 GB in all unless stopped: twice the web process's bound of 1 GB.
# `kept` keeps every allocation; the page turns red if it got to the end.
MEMORY_PATTERNS = [
    ("one task of 128 MB steps", "for (let i = 0; i < 16; i++) kept.push(new Uint8Array(128 << 20).fill(1)); done();"),
    ("one task of 512 MB steps", "for (let i = 0; i < 4; i++) kept.push(new Uint8Array(512 << 20).fill(1)); done();"),
    ("4 MB steps, one every 10 ms", "const t = setInterval(() => { kept.push(new Uint8Array(4 << 20).fill(1)); "
                                    "if (kept.length === 512) { clearInterval(t); done(); } }, 10);"),
]
FILLED = (200, 0, 0)


def filled(window):
    """Whether the page got to the end of its allocations; the dialog may be gone meanwhile."""
    try:
        return pixel(window, 5, 5) == FILLED
    except Exception:  # noqa: BLE001 (a window that went away cannot be read)
        return False


def peak_resident_mb(pid, stop):
    """Follows a process's peak resident memory (VmHWM) until it ends or `stop` is set; answers it in MB."""
    peak = 0
    while not stop.is_set():
        try:
            peak = max(peak, peak_memory_kb(pid) // 1024)
        except OSError:
            break
        time.sleep(0.005)
    return peak


@scenario
def a_page_cannot_outgrow_the_memory_bound(launcher):
    """The web process is held to its bound however the page allocates, within one long task too: it
    is ended near the bound and the launcher says that its page ran out of memory."""
    for name, fill in MEMORY_PATTERNS:
        body = page("<script>const kept = []; const done = () => document.body.style.background = "
                    f"'rgb{FILLED}'; addEventListener('load', () => setTimeout(() => {{ {fill} }}, 300));</script>")
        with Session(launcher, {INDEX: body}) as session:
            process = session.start()
            window = wait_launcher_ready()
            engine = [pid for pid in group_members(process)
                      if "WebProcess" in Path(f"/proc/{pid}/cmdline").read_text()]
            check(engine, "no web process found beside the launcher")
            stop = threading.Event()
            peak = {}
            follower = threading.Thread(target=lambda: peak.update(mb=peak_resident_mb(engine[0], stop)))
            follower.start()
            try:
                box = poll(lambda: windows("^Welcome$") or filled(window), f"{name}: the page to end")
            finally:
                stop.set()
                follower.join()
            print(f"{name}: the web process peaked at {peak['mb']} MB")
            check(box is not True, f"{name}: the page filled 2 GB")
            check(peak["mb"] < 1536, f"{name}: the web process took {peak['mb']} MB")
            ends_with_a_failure_box(session, process, "the browser engine's web process ran out of memory")


@scenario
def a_failed_start_is_shown_to_the_user(launcher):
    """The engine's library is loaded once the window is up; one that is no library, and a disc folder
    whose name the engine cannot take, end the launcher with a box that says so."""
    with Session(launcher, {INDEX: page()}) as session:
        broken = session.root / "libraries"
        broken.mkdir()
        (broken / "libwebkit2gtk-4.1.so.0").write_text("not a library\n")
        process = session.start(env=dict(session.env, LD_LIBRARY_PATH=str(broken)))
        ends_with_a_failure_box(session, process, "cannot load the browser engine")
    with Session(launcher, {INDEX: page()}) as session:
        unreadable = session.root / os.fsdecode(b"disc \xff\xfe")
        session.disc.rename(unreadable)
        session.disc = unreadable
        process = session.start()
        ends_with_a_failure_box(session, process, "the disc's folder name is not valid UTF-8")


# Run by another account: holds every name the launcher might use where that account can reach it
# (abstract sockets of the names, unless some process holds them already, and the lock file in the
# other user's runtime folder, which it cannot reach), then waits to be ended.
SQUAT = """
import fcntl, os, socket, sys
runtime, name = sys.argv[1:3]
held = []
for address in ("\\0" + name, "\\0" + name + ".0", "\\0" + name + "." + str(os.getuid())):
    s = socket.socket(socket.AF_UNIX)
    try:
        s.bind(address)
    except OSError:
        pass  # someone holds the name already, which serves as well
    held.append(s)
try:
    lock = open(os.path.join(runtime, name + ".lock"), "w")
    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    print("took the lock", flush=True)
except OSError:
    print("held", flush=True)
sys.stdin.read()
"""


@scenario
def another_account_cannot_keep_the_launcher_from_starting(launcher):
    user, why_not = ordinary_user()
    if user is None:
        print("skipped:", why_not)
        return
    # The other account's own launcher runs first, from a disc of its own, with its own caption.
    with Session(launcher, {INDEX: page(), SETTINGS: "Title=Other Account\r\n"}) as other, \
            Session(launcher, {INDEX: page()}) as mine:
        wrapper = as_ordinary_user(other, user)
        theirs = other.start(wrapper)
        poll(lambda: [w for w in launcher_windows() if caption_of(w) == "Other Account"], "the other account's window")
        squatter = subprocess.Popen(["setpriv", f"--reuid={user[0]}", f"--regid={user[1]}", "--clear-groups",
                                     sys.executable, "-c", SQUAT, str(mine.runtime), "TessalineMutex_tsHelpViewer"],
                                    stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            check(squatter.stdout.readline().strip() == "held", "the other account reached this user's lock")
            process = mine.start()
            window = poll(lambda: [w for w in launcher_windows() if caption_of(w) == DEFAULT_CAPTION],
                          "this user's window beside the other account's")[0]
            wait_colour(window, READY)
            check(theirs.poll() is None, "the other account's launcher ended")
            close_with_escape(window, process)
        finally:
            squatter.stdin.close()
            squatter.wait()


def utf16(text, encoding, mark=b""):
    return mark + text.encode(encoding)


def fifty_megabytes(title_first=False):
    """50 MB of lines that all have a key, so that every lookup compares each one; the title first or
    last, where no settings file goes and the launcher no longer reads."""
    filler = b"".join(b"Key%07d=some value that is no title\r\n" % i for i in range(1_300_000))
    title = b"Title=Fifty Megabytes\r\n"
    return title + filler if title_first else filler + title


# What stands in place of the settings file, besides plain bytes.
FOLDER, PIPE, ENDLESS_DEVICE = object(), object(), object()


def settings_cases():
    long_title = "T" * 100_000
    return [
        # name, contents (bytes, FOLDER, PIPE or ENDLESS_DEVICE), file mode, run as an ordinary user,
        # caption
        ("UTF-16 LE with its byte-order mark", utf16("Title=Sixteen\r\n", "utf-16-le", b"\xff\xfe"), 0o644,
         False, DEFAULT_CAPTION),
        ("UTF-16 LE without a byte-order mark", utf16("Title=Sixteen\r\n", "utf-16-le"), 0o644, False,
         DEFAULT_CAPTION),
        ("UTF-16 BE with its byte-order mark", utf16("Title=Sixteen\r\n", "utf-16-be", b"\xfe\xff"), 0o644,
         False, DEFAULT_CAPTION),
        # The mark stays in front of the first key, so only a later line can set the caption.
        ("UTF-8 mark before the title", b"\xef\xbb\xbfTitle=Behind The Mark\r\n", 0o644, False,
         DEFAULT_CAPTION),
        ("UTF-8 mark, title on the second line", b"\xef\xbb\xbfApp=a.run\r\nTitle=Second Line\r\n", 0o644,
         False, "Second Line"),
        ("NUL inside the title", b"Title=Before\0After\r\n", 0o644, False, "Before"),
        ("NUL before the title line", b"App=a.run\r\n\0\r\nTitle=After The Nul\r\n", 0o644, False,
         DEFAULT_CAPTION),
        ("CR line ends", b"App=a.run\rTitle=Carriage Returns\rExtra=b.run\r", 0o644, False,
         "Carriage Returns"),
        ("LF CR line ends", b"Extra=b.run\n\rTitle=Line Feed First\n\r", 0o644, False, "Line Feed First"),
        # A settings file goes no further than 1 MiB: what lies beyond is never read.
        ("a 50 MB file, the title first", fifty_megabytes(True), 0o644, False, "Fifty Megabytes"),
        ("a 50 MB file, the title last", fifty_megabytes(), 0o644, False, DEFAULT_CAPTION),
        ("a 4 MB line before the title", b"x" * (4 << 20) + b"\r\nTitle=After A Long Line\r\n", 0o644, False,
         DEFAULT_CAPTION),
        ("a 100 000 character title", ("Title=" + long_title).encode(), 0o644, False, long_title),
        ("a folder named info.ini", FOLDER, 0o755, False, DEFAULT_CAPTION),
        # Neither can be read whole: a pipe waits for a writer forever, /dev/zero never ends.
        ("a named pipe named info.ini", PIPE, 0o644, False, DEFAULT_CAPTION),
        ("a link to /dev/zero named info.ini", ENDLESS_DEVICE, None, False, DEFAULT_CAPTION),
        ("a file the user may not read", b"Title=Not For You\r\n", 0o000, True, DEFAULT_CAPTION),
        # The same user reads a readable file: the case above fails for the permission alone.
        ("a file the user may read", b"Title=Read As Nobody\r\n", 0o644, True, "Read As Nobody"),
    ]


@scenario
def settings_files(launcher):
    user, why_not = ordinary_user()
    for name, contents, mode, ordinary, caption in settings_cases():
        if ordinary and user is None:
            print(f"skipped: {name}: {why_not}")
            continue
        print("case:", name)
        with Session(launcher, {INDEX: page()}) as session:
            path = session.disc / SETTINGS
            path.parent.mkdir(parents=True, exist_ok=True)
            if contents is FOLDER:
                path.mkdir()
                (path / "Title=From Inside").write_text("Title=From Inside\r\n")
            elif contents is PIPE:
                os.mkfifo(path)
            elif contents is ENDLESS_DEVICE:
                path.symlink_to("/dev/zero")
            else:
                path.write_bytes(contents)
            if mode is not None:
                path.chmod(mode)
            process = session.start(as_ordinary_user(session, user) if ordinary else ())
            window = wait_launcher_window()
            shown = caption_of(window)
            check(shown == caption, f"{name}: the caption is {shown[:80]!r}, not {caption[:80]!r}")
            wait_colour(window, READY)
            close_with_escape(window, process)
        print("passed:", name)


def recording_stub(records):
    """A program that records the words it was started with, NUL-separated (words may hold line ends),
    in a file of its own below `records`."""
    folder = shlex.quote(str(records))
    return (f'#!/bin/sh\nprintf "%s\\0" "$0" "$@" > {folder}/run.$$.tmp && '
            f"mv {folder}/run.$$.tmp {folder}/run.$$\n")


def lesson_cases(shell):
    """(lesson link, words the player receives or None when nothing may run). `shell(n)` names a file
    that only a shell interpreting the text would create."""
    lesson = "javascript:tsShowYouTube('{}')".format
    very_long = "L" * 100_000
    return [
        (lesson(f"one; touch {shell(0)}"), ["one;", "touch", shell(0)]),
        (lesson(f"$(touch {shell(1)})"), ["$(touch", f"{shell(1)})"]),
        (lesson(f"`touch {shell(2)}`"), ["`touch", f"{shell(2)}`"]),
        (lesson(f"a | touch {shell(3)}"), ["a", "|", "touch", shell(3)]),
        (lesson(f"a & touch {shell(4)}"), ["a", "&", "touch", shell(4)]),
        (lesson(f"a > {shell(5)}"), ["a", ">", shell(5)]),
        (lesson(f"a&&touch {shell(6)}||touch {shell(6)}"), ["a&&touch", f"{shell(6)}||touch", shell(6)]),
        # Quoted, the metacharacters are not even word breaks.
        (lesson(f'"$(touch {shell(7)})" "`touch {shell(7)}`"'), [f"$(touch {shell(7)})", f"`touch {shell(7)}`"]),
        (lesson("\"two words\" 'single quoted' mixed\"dou\"'ble'"), ["two words", "single quoted", "mixeddouble"]),
        (lesson("'$HOME' $HOME \"${HOME}\" * ~ ~/x [a] ?"), ["$HOME", "$HOME", "${HOME}", "*", "~", "~/x", "[a]", "?"]),
        (lesson('a\\ b c\\"d \\\'e'), ["a b", 'c"d', "'e"]),
        # Nothing is decoded.
        (lesson("%20%27%29%3B%0A a%20b %24(x)"), ["%20%27%29%3B%0A", "a%20b", "%24(x)"]),
        # An unquoted line feed or tab separates words; quoted, it stays; a carriage return is no blank.
        (lesson("a\nb\tc 'd\ne' \"f\ng\" h\ri"), ["a", "b", "c", "d\ne", "f\ng", "h\ri"]),
        (lesson("caf\u00e9 \u00fcber"), ["caf\u00e9", "\u00fcber"]),
        # The argument ends at the first "')": the rest of the link is never part of it.
        (f"javascript:tsShowYouTube('cut here'); touch {shell(8)}')", ["cut", "here"]),
        # A "')" in front of the lesson prefix leaves an empty argument: nothing runs.
        (f"javascript:void(')');javascript:tsShowYouTube('touch {shell(9)}')", None),
        # Text that cannot be split runs nothing.
        (lesson("it's"), None),
        (lesson('"unclosed'), None),
        (lesson("ends with \\"), None),
        (lesson("\"a')b\""), None),
        # Blanks only: a lesson argument all the same, so the player starts, with no words.
        (lesson("   "), []),
        # A "#" at the start of a word begins a comment for the command-line splitter.
        (lesson("intro #2 end"), ["intro"]),
        (lesson(very_long), [very_long]),
        (lesson(" ".join(f"w{i}" for i in range(5000))), [f"w{i}" for i in range(5000)]),
        # Longer than the system lets one word of a command line be: the player cannot start.
        (lesson("W" * 200_000), None),
    ]


@scenario
def hostile_lesson_arguments(launcher):
    with Session(launcher, {}) as session:
        records = session.root / "records"
        records.mkdir()

        def shell(n):
            return str(session.markers / f"shell-{n}")

        cases = lesson_cases(shell)
        sentinel = len(cases)
        links = [small_link(i, href) for i, (href, _) in enumerate(cases)]
        links.append(small_link(sentinel, "javascript:tsShowYouTube('sentinel')"))
        links.append(small_link(sentinel + 1, "javascript:ts_doit('INSTALL_APP')"))
        installer = session.add_stub("Install/Install.exe", "installer")
        (session.disc / INDEX).parent.mkdir(parents=True)
        (session.disc / INDEX).write_text(page(*links))
        player = session.disc / "Coursetta.exe"
        player.write_text(recording_stub(records))
        player.chmod(0o755)

        def take_record():
            found = poll(lambda: [p for p in records.iterdir() if not p.name.endswith(".tmp")],
                         "the player to be started")
            words = [[w.decode() for w in p.read_bytes().split(b"\0")[:-1]] for p in found]
            for p in found:
                p.unlink()
            check(all(w[0] == str(player) for w in words), f"something else was started: {words}")
            return [w[1:] for w in words]

        process = session.start()
        window = wait_launcher_ready()
        for index, (href, expected) in enumerate(cases):
            click(window, *small_link_centre(index))
            if expected is None:
                # Page commands are handled in order: once the sentinel's player has run, a player that
                # the case had started would have run too.
                click(window, *small_link_centre(sentinel))
                expected = ["sentinel"]
            got = take_record()
            check(got == [expected], f"link {index} {href[:60]!r}: the player got {str(got)[:300]}")
            check(process.poll() is None, f"link {index} ended the launcher")
        check(not windows("^(Warning|Error)$"), "a message box appeared")
        check(not [p for p in records.iterdir()], "a player was started that no link asked for")
        check(not list(session.markers.glob("shell-*")), "a shell interpreted an argument")
        # The focus is in the page now, so Escape is the page's: the installer command closes the dialog.
        click(window, *small_link_centre(sentinel + 1))
        read_words(installer)
        wait_exit(process, "the launcher to close after starting the installer")


# Run as root inside a mount and network namespace of its own: the disc becomes a read-only mount,
# /tmp and /dev/shm become private folders whose contents the test inspects afterwards (with the X
# server's socket folder and the session bus's socket carried over), and the network has a default
# route, so that the desktop calls it available. Arguments: disc, private /tmp, private /dev/shm, then
# the launcher.
SEAL = r"""
set -e
disc=$1 tmp=$2 shm=$3 launcher=$4
mount --bind "$disc" "$disc"
mount -o remount,bind,ro "$disc" "$disc"
mount --bind /tmp/.X11-unix "$tmp/.X11-unix"
if [ -n "$KEPT_BUS_SOCKET" ]; then mount --bind "$KEPT_BUS_SOCKET" "$tmp/${KEPT_BUS_SOCKET#/tmp/}"; fi
unset KEPT_BUS_SOCKET
mount --rbind "$tmp" /tmp
mount --bind "$shm" /dev/shm
ip link set lo up
ip route add default dev lo
exec "$launcher"
"""


def sealing_works(folder):
    probe = folder / "probe"
    probe.mkdir()
    script = 'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" "$0" && ! touch "$0/written" 2>/dev/null'
    done = subprocess.run(["unshare", "-m", "-n", "sh", "-c", script, str(probe)], capture_output=True)
    works = done.returncode == 0 and not (probe / "written").exists()
    shutil.rmtree(probe)
    return works


def session_bus_socket():
    """The session bus's socket when it is a file below /tmp, which the private /tmp must keep."""
    address = os.environ.get("DBUS_SESSION_BUS_ADDRESS", "")
    for part in address.split(";")[0].split(","):
        name, _, value = part.partition("=")
        if name.endswith("path") and value.startswith("/tmp/") and value.count("/") == 2:
            return value
    return ""



def names_in(folder):
    return set(os.listdir(folder))


def processes_with_home(home):
    """The processes still running whose environment names `home` as HOME: the launcher's and whatever
    it started or had started for it."""
    found = []
    for entry in Path("/proc").iterdir():
        try:
            if entry.name.isdigit() and f"HOME={home}".encode() in (entry / "environ").read_bytes().split(b"\0"):
                found.append((entry / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace"))
        except OSError:
            pass
    return found


@scenario
def without_a_session_bus_nothing_is_written_and_nothing_stays(launcher):
    """Started where no session bus runs (a build server, a plain X session), with and without a
    runtime folder: the launcher starts no bus of its own, and leaves no file and no process."""
    sound = ('<audio autoplay src="tone.wav"></audio>')
    for keep_runtime in (True, False):
        with Session(launcher, {INDEX: page(sound), "Help/Welcome/tone.wav": tone_wav()}) as session:
            session.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            if not keep_runtime:
                session.env.pop("XDG_RUNTIME_DIR", None)
            before = snapshot(session.home, session.runtime)
            process = session.start()
            window = wait_window(f"^{DEFAULT_CAPTION}$")
            wait_colour(window, READY)
            key(window, "Escape")
            wait_exit(process)
            time.sleep(0.5)
            left = processes_with_home(session.home)
            check(not left, "processes stayed behind: " + "; ".join(left))
            after = snapshot(session.home, session.runtime)
            written = sorted(path for path, entry in after.items() if before.get(path) != entry
                             and path not in (str(session.runtime),))
            check(not written, "written: " + ", ".join(written))


@scenario
def read_only_disc_and_empty_home_write_nothing(launcher):
    media_ready = (0, 96, 0)
    links = [
        # link, the program it starts, the last word that program gets
        ("javascript:ts_doit('VIEW_EULA')", "licence", "/eula.rtf"),
        ("javascript:ts_weblink('https://example.com/a?b=c')", "browser", "https://example.com/a?b=c"),
        ("javascript:ts_weblink('www.example.com/help')", "browser", "http://www.example.com/help"),
        ("javascript:tsShowYouTube('lesson one')", "player", "one"),
        ("javascript:ts_doit('INSTALL_EXTRA')", None, None),  # no such installer on this disc
        ("javascript:ts_doit('INSTALL_APP')", "installer", "/Install/Install.exe"),
    ]
    body = page(*(small_link(i, href) for i, (href, *_) in enumerate(links)),
                '<audio id="sound" autoplay loop src="tone.wav"></audio>'
                "<script>document.getElementById('sound').addEventListener('canplay', () => "
                f"document.body.style.background = 'rgb{media_ready}');</script>"
                "<script>localStorage.setItem('k', 'v'); sessionStorage.setItem('k', 'v');"
                "document.cookie = 'k=v; max-age=3600'; indexedDB.open('db', 1);"
                "if (window.caches) caches.open('c');</script>", ready=None)
    files = {INDEX: body, "Help/Welcome/tone.wav": tone_wav(), SETTINGS: "Title=Read-only disc\r\n",
             "eula.rtf": "{\\rtf1 Licence}"}
    # The launcher's /tmp is replaced by a private one: the session itself must lie elsewhere.
    tempfile.tempdir = "/var/tmp"
    try:
        session = Session(launcher, files)
    finally:
        tempfile.tempdir = None
    with session:
        session.add_stub("Coursetta.exe", "player")
        session.add_stub("Install/Install.exe", "installer")
        data = session.root / "xdg-data"
        register_handlers(session, data)
        authority = session.root / "Xauthority"
        if os.environ.get("XAUTHORITY"):
            shutil.copyfile(os.environ["XAUTHORITY"], authority)
            session.env["XAUTHORITY"] = str(authority)
        private_tmp, private_shm = session.root / "tmp", session.root / "shm"
        (private_tmp / ".X11-unix").mkdir(parents=True)
        private_shm.mkdir()
        bus = session_bus_socket()
        if bus:
            (private_tmp / bus[len("/tmp/"):]).touch()
            session.env["KEPT_BUS_SOCKET"] = bus
        skipped = set()
        sealed = sealing_works(session.root)
        if sealed:
            print("the disc is a read-only bind mount; /tmp and /dev/shm are private folders")
            wrapper = ("unshare", "-m", "-n", "sh", "-c", SEAL, "seal", str(session.disc), str(private_tmp),
                       str(private_shm))
        else:
            # Without mount namespaces the disc loses its write permissions (which root ignores, so the
            # snapshot below is what proves it); the launcher's temporary folder is a private one, and
            # /dev/shm is watched for new entries (/tmp is not: other tests use it at the same time).
            print("no read-only bind mount here: the disc is made read-only with chmod; TMPDIR is private")
            for path in [session.disc, *session.disc.rglob("*")]:
                path.chmod(path.stat().st_mode & ~0o222)
            session.env["TMPDIR"] = str(private_tmp)
            online = subprocess.run([*ONLINE, "true"], capture_output=True).returncode == 0
            wrapper = ONLINE if online else ()
            if not online:
                print("skipped: web links, for want of a network namespace with a route")
                skipped.add("browser")
        watched = [session.disc, session.home, session.runtime, data, private_tmp, private_shm]
        before = snapshot(*watched)
        shared_before = {folder: names_in(folder) for folder in ("/dev/shm", "/var/tmp")}

        process = session.start(wrapper)
        window = wait_launcher_window()
        check(caption_of(window) == "Read-only disc", "the settings were not read from the read-only disc")
        wait_colour(window, media_ready)
        # A file deleted as soon as it is made is in no folder, but still written while it is held open.
        held = deleted_open_files(process.pid, [session.runtime])
        check(not held, "the session holds deleted files open: " + "; ".join(held))
        for index, (href, marker_name, last_word) in enumerate(links):
            if marker_name in skipped:
                continue
            click(window, *small_link_centre(index))
            if marker_name is None:
                continue
            marker = session.marker(marker_name)
            words = read_words(marker)
            check(words[-1].endswith(last_word), f"{href}: {marker_name} got {words}")
            marker.unlink()
        wait_exit(process, "the launcher to close after starting the installer")

        after = snapshot(*watched)
        # The runtime folder holds the single-instance lock while the launcher runs: the folder itself
        # changes, and what is in it must be as it was.
        for entries in (before, after):
            entries.pop(str(session.runtime))
        changed = sorted(path for path, _ in set(before.items()) ^ set(after.items()))
        check(not changed, "the session wrote: " + ", ".join(changed))
        for folder, names in shared_before.items():
            if folder == "/var/tmp" or not sealed:
                new = names_in(folder) - names
                check(not new, f"new in {folder}: {sorted(new)}")


# Folder names that a copy of a disc may lie in. A path may hold what no Windows path can: quotation
# marks, backslashes; and what a shell would expand.
ODD_DISC_FOLDERS = [
    'My "Course" Disc',
    'one " quote',
    "back\\slash \\\\two \\$HOME \\`x\\`",
    "it's $(touch shell) ; `touch shell` & | > #",
]


@scenario
def lesson_player_on_a_disc_in_an_odd_folder(launcher):
    links = page(small_link(0, "javascript:tsShowYouTube('intro  two')"),
                 small_link(1, "javascript:ts_doit('INSTALL_APP')"))
    for folder in ODD_DISC_FOLDERS:
        with Session(launcher, {INDEX: links}) as session:
            odd = session.root / folder / "disc"
            shutil.copytree(session.disc, odd, symlinks=True)
            session.disc = odd
            player = session.add_stub("Coursetta.exe", "player")
            installer = session.add_stub("Install/Install.exe", "installer")
            process = session.start()
            window = wait_launcher_ready()
            click(window, *small_link_centre(0))
            words = read_words(player)
            check(words == [str(odd / "Coursetta.exe"), "intro", "two"], f"in {folder!r} the player got {words}")
            click(window, *small_link_centre(1))
            check(read_words(installer) == [str(odd / "Install/Install.exe")], f"in {folder!r} the installer")
            wait_exit(process, "the launcher to close after starting the installer")
            check(not list(session.root.rglob("shell")) and not Path("shell").exists(),
                  "a shell interpreted the folder name")
        print("passed:", folder)


def start_page_cases():
    def missing(index):
        pass

    def folder(index):
        index.mkdir(parents=True)

    def dangling_link(index):
        index.parent.mkdir(parents=True)
        index.symlink_to(index.parent / "gone.html")

    def unreadable(index):
        index.parent.mkdir(parents=True)
        index.write_text(page())
        index.chmod(0o000)

    def pipe_without_writer(index):
        index.parent.mkdir(parents=True)
        os.mkfifo(index)

    return [
        # name, what stands in place of the start page, run as an ordinary user, whether the engine shows
        # text (its error page, or for a folder its listing)
        ("missing", missing, False, True),
        ("a folder", folder, False, True),
        ("a dangling symbolic link", dangling_link, False, True),
        ("a file the user may not read", unreadable, True, True),
        # Opening it waits for a writer that never comes: the page never loads, but the dialog works.
        ("a named pipe without a writer", pipe_without_writer, False, False),
    ]


@scenario
def broken_start_page(launcher):
    user, why_not = ordinary_user()
    caption = "Start Page Trouble"
    for name, make, ordinary, shows_text in start_page_cases():
        if ordinary and user is None:
            print(f"skipped: {name}: {why_not}")
            continue
        with Session(launcher, {SETTINGS: f"Title={caption}\r\n"}) as session:
            make(session.disc / INDEX)
            wrapper = as_ordinary_user(session, user) if ordinary else ()
            process = session.start(wrapper)
            window = wait_launcher_window()
            check(caption_of(window) == caption, f"{name}: the settings were not applied")
            if shows_text:
                poll(lambda: engine_drew_text(window), f"{name}: the engine's error page")
            # Everything else holds: a second copy gives way, Escape closes the dialog.
            second = session.start(wrapper)
            wait_exit(second, f"{name}: the second copy to end")
            check(launcher_windows() == [window], f"{name}: a second window appeared")
            close_with_escape(window, process)
        print("passed:", name)


if __name__ == "__main__":
    sys.exit(scenarios.main())

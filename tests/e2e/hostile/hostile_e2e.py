#!/usr/bin/env python3
"""Hostile input and rough treatment for the Linux launcher, end to end.

Builds on the Linux end-to-end framework (tests/e2e/linux/welcome_e2e.py): the same temporary discs,
stub programs, windows and waits. Every scenario drives the real `Welcome` under Xvfb.

    hostile_e2e.py --launcher PATH SCENARIO
"""

import argparse
import html
import os
import pwd
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "linux"))
from welcome_e2e import (INDEX, ONLINE, READY, SETTINGS, Failure, Session, check, click,  # noqa: E402
                         key, page, poll, read_words, run, wait_colour, wait_exit, windows)

DEFAULT_CAPTION = "Install Program"


# --- helpers ---------------------------------------------------------------------------------------------

def launcher_windows():
    """Visible windows of the launcher, found by their class and not by a caption under test."""
    return run("xdotool", "search", "--onlyvisible", "--class", "^Welcome$").stdout.split()


def wait_launcher_window():
    return poll(lambda: (launcher_windows() or [None])[0], "the launcher's window")


def caption_of(window):
    """The window's title exactly as the launcher set it: the bytes of _NET_WM_NAME, as UTF-8."""
    out = run("xprop", "-id", window, "-notype", "-f", "_NET_WM_NAME", "8x", "_NET_WM_NAME").stdout
    _, _, values = out.partition("=")
    check(values.strip(), "the window has no title: " + out[:200])
    return bytes(int(value, 16) for value in values.split(",")).decode()


def text_drawn_at_top(window):
    """Whether anything dark is drawn along the top of the view, as an engine's error message is."""
    left, top = (int(v) for v in run("xdotool", "getwindowgeometry", "--shell", window).stdout
                 .replace("=", " ").split()[3:6:2])
    darkest = run("import", "-silent", "-window", "root", "-crop", f"780x40+{left + 10}+{top}",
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


# --- scenarios -------------------------------------------------------------------------------------------

SCENARIOS = {}


def scenario(function):
    SCENARIOS[function.__name__] = function
    return function


# Sent from each competing process once it is ready, then it waits for the go file and becomes the
# launcher: all of them start within a millisecond or two of each other.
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
        time.sleep(0.5)  # a second window, had one come up, would have been mapped by now
        check(launcher_windows() == [window], f"windows shown: {launcher_windows()}")
        check(survivor.poll() is None, "the survivor ended")
        close_with_escape(window, survivor)


def utf16(text, encoding, mark=b""):
    return mark + text.encode(encoding)


def fifty_megabytes():
    """50 MB of lines that all have a key, so that every lookup compares each one; the title last."""
    filler = b"".join(b"Key%07d=some value that is no title\r\n" % i for i in range(1_300_000))
    return filler + b"Title=Fifty Megabytes\r\n"


# What stands in place of the settings file, and the caption that the dialog must show.
FOLDER = object()


def settings_cases():
    long_title = "T" * 100_000
    return [
        # name, contents (bytes or FOLDER), file mode, run as an ordinary user, caption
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
        ("a 50 MB file", fifty_megabytes(), 0o644, False, "Fifty Megabytes"),
        ("a 4 MB line before the title", b"x" * (4 << 20) + b"\r\nTitle=After A Long Line\r\n", 0o644, False,
         "After A Long Line"),
        ("a 100 000 character title", ("Title=" + long_title).encode(), 0o644, False, long_title),
        ("a folder named info.ini", FOLDER, 0o755, False, DEFAULT_CAPTION),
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
        with Session(launcher, {INDEX: page()}) as session:
            path = session.disc / SETTINGS
            path.parent.mkdir(parents=True, exist_ok=True)
            if contents is FOLDER:
                path.mkdir()
                (path / "Title=From Inside").write_text("Title=From Inside\r\n")
            else:
                path.write_bytes(contents)
            path.chmod(mode)
            process = session.start(as_ordinary_user(session, user) if ordinary else ())
            window = wait_launcher_window()
            shown = caption_of(window)
            check(shown == caption, f"{name}: the caption is {shown[:80]!r}, not {caption[:80]!r}")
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
        window = wait_launcher_window()
        wait_colour(window, READY)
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--launcher", required=True)
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    options = parser.parse_args()
    try:
        SCENARIOS[options.scenario](os.path.abspath(options.launcher))
    except Failure as failure:
        print("FAILED:", failure, file=sys.stderr)
        return 1
    print("passed:", options.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())

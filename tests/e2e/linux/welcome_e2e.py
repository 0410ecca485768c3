#!/usr/bin/env python3
"""End-to-end scenarios for the Linux launcher.

Each scenario copies the real `Welcome` into a fresh temporary disc folder with its own welcome page,
settings and stub programs, starts it on the X display that the test runs under, and drives it with
xdotool: real clicks and keys. Stub installers, players and link handlers write marker files outside
the disc; the scenario waits on those markers, on windows and on colours that the test pages paint
once they are ready, always with short polls and a bounded overall time. What the scenarios of every
suite share is in ../e2e_support.py.

    welcome_e2e.py --launcher PATH SCENARIO
    welcome_e2e.py --list
"""

import fcntl
import os
import re
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from e2e_support import (CLIENT_HEIGHT, CLIENT_WIDTH, DEFAULT_CAPTION, INDEX, LOCK_NAME, OFFLINE, ONLINE, READY,  # noqa: E402
                         SETTINGS, Scenarios, Session, caption_of, check, click, geometry, grid_link, key, link_centre,
                         page, pixel, poll, read_words, run, screen_pixels, snapshot, stays_running, stub, tone_wav,
                         wait_colour, wait_exit, wait_ready, wait_window, windows)
from window_icons import icon_file, window_icon  # noqa: E402

scenarios = Scenarios()
scenario = scenarios.add


@scenario
def second_start_exits_silently(launcher):
    with Session(launcher, {INDEX: page()}) as session:
        first = session.start()
        window = wait_ready(session)
        second = session.start()
        wait_exit(second, "the second copy to end")
        check(session.output(second) == "", f"the second copy said {session.output(second)!r}")
        check(windows("^Install Program$") == [window], "the second copy showed a window")
        check(first.poll() is None, "the first copy ended when the second one started")
        key(window, "Escape")
        wait_exit(first)
        # The name dies with the process that held it: the next start runs normally.
        third = session.start()
        key(wait_ready(session), "Escape")
        wait_exit(third)


@scenario
def any_holder_of_the_name_keeps_the_launcher_from_starting(launcher):
    with Session(launcher, {INDEX: page()}) as session:
        with open(session.runtime / LOCK_NAME, "w") as holder:
            fcntl.flock(holder, fcntl.LOCK_EX | fcntl.LOCK_NB)
            process = session.start()
            wait_exit(process, "the launcher to end at once")
            check(session.output(process) == "", f"the launcher said {session.output(process)!r}")
            check(not windows("^Install Program$"), "the launcher showed its window")
        # The holder has let go; its file left behind keeps nobody from starting.
        process = session.start()
        key(wait_ready(session), "Escape")
        wait_exit(process)
        check(not (session.runtime / LOCK_NAME).exists(), "the launcher left its lock file behind")


@scenario
def one_copy_per_user_in_every_network_namespace(launcher):
    with Session(launcher, {INDEX: page()}) as session:
        first = session.start()
        window = wait_ready(session)
        for wrapper in (OFFLINE, ONLINE):
            other = session.start(wrapper)
            wait_exit(other, "the copy in another network namespace to end")
            check(session.output(other) == "", f"the copy said {session.output(other)!r}")
        check(windows("^Install Program$") == [window], "a second window appeared")
        key(window, "Escape")
        wait_exit(first)


FILL_QUEUE = """
import socket, sys
name = sys.argv[1].encode()
held = []
while True:
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.setblocking(False)
    try:
        client.connect(b"\\0" + name)
    except BlockingIOError:
        break
    held.append(client)
print(len(held), flush=True)
sys.stdin.read()
"""


@scenario
def without_a_runtime_folder_a_full_queue_lets_no_second_copy_run(launcher):
    """Without a runtime folder the running copy holds an abstract socket name. Another account fills
    that name's listen queue with connections; the next copy must still see the running one."""
    if os.path.exists(f"/run/user/{os.geteuid()}") or os.geteuid() != 0:
        print("passed: nothing to try, this account has a runtime folder or cannot act as another one")
        return
    import resource
    resource.setrlimit(resource.RLIMIT_NOFILE, (resource.getrlimit(resource.RLIMIT_NOFILE)[1],) * 2)
    with Session(launcher, {INDEX: page()}) as session:
        session.env.pop("XDG_RUNTIME_DIR")
        # A network namespace of the scenario's own: abstract names are shared by everything in one.
        namespace = subprocess.Popen(["unshare", "-n", "sleep", "300"])
        try:
            time.sleep(0.2)
            inside = ("nsenter", f"--net=/proc/{namespace.pid}/ns/net")
            first = session.start(inside)
            window = wait_ready(session)
            filler = subprocess.Popen([*inside, "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                       sys.executable, "-c", FILL_QUEUE, f"{LOCK_NAME.removesuffix('.lock')}.{os.geteuid()}"],
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
            try:
                filled = int(filler.stdout.readline() or 0)
                check(filled > 0, "nobody could connect to the running copy's name")
                second = session.start(inside)
                wait_exit(second, "the second copy to end")
                check(session.output(second) == "", f"the second copy said {session.output(second)!r}")
                check(windows("^Install Program$") == [window], "a second window appeared")
                print("passed:", filled, "connections from nobody in the running copy's queue")
            finally:
                filler.kill()
                filler.wait()
            key(window, "Escape")
            wait_exit(first)
        finally:
            namespace.kill()
            namespace.wait()


def failure_cases(session):
    """name, how the environment differs, what the one line must name"""
    def without(*names):
        return lambda env: [env.pop(name, None) for name in names]

    def setting(**values):
        return lambda env: env.update(values)

    no_cookie = session.root / "empty-authority"
    no_cookie.touch()
    shared = session.root / "shared-runtime"
    shared.mkdir()
    shared.chmod(0o777)
    return [
        ("no display at all", without("DISPLAY", "WAYLAND_DISPLAY"), "DISPLAY"),
        ("a display that does not exist", setting(DISPLAY=":999"), '":999"'),
        ("a display that refuses the launcher", setting(XAUTHORITY=str(no_cookie)), os.environ.get("DISPLAY", "")),
        ("no runtime folder", setting(XDG_RUNTIME_DIR=str(session.root / "gone")), "gone"),
        ("a runtime folder others may write to", setting(XDG_RUNTIME_DIR=str(shared)), "not private"),
    ]


@scenario
def a_launcher_that_cannot_start_says_why(launcher):
    with Session(launcher, {INDEX: page()}) as session:
        for name, change, cause in failure_cases(session):
            env = dict(session.env)
            change(env)
            process = session.start(env=env)
            poll(lambda: process.poll() is not None, f"{name}: the launcher to end")
            said = session.output(process)
            check(process.returncode != 0, f"{name}: the launcher ended with code 0")
            check(said.count("\n") == 1 and said.startswith("Welcome: ") and cause in said,
                  f"{name}: the launcher said {said!r}, not one line naming {cause!r}")
            check(not windows("^Install Program$"), f"{name}: a window appeared")
            print("passed:", name)


def screen_size():
    info = run("xwininfo", "-root").stdout
    values = dict(line.strip().partition(":")[::2] for line in info.splitlines() if ":" in line)
    return int(values["Width"]), int(values["Height"])


def centred_position(width, height):
    """Where the dialog belongs: centred on the screen, but never above or left of its corner."""
    screen_width, screen_height = screen_size()
    return max(0, (screen_width - width) // 2), max(0, (screen_height - height) // 2)



@scenario
def caption_size_and_position(launcher):
    cases = [
        # settings file, caption expected
        (None, "Install Program"),
        ("Title=Caption From Settings\r\n", "Caption From Settings"),
        ("title=Lower Case Key=Kept Whole\n", "Lower Case Key=Kept Whole"),
        ("Title=\n", "Install Program"),
        # A disc made on Windows: its code page, not UTF-8.
        (b"Title=Caf\xe9 Setup\r\n", "Caf\u00e9 Setup"),
    ]
    for settings, caption in cases:
        # Larger than the view both ways, so that the engine would show both scroll bars.
        files = {INDEX: page('<div style="width:3000px;height:3000px"></div>',
                             title="A page title that must not become the caption")}
        if settings is not None:
            files[SETTINGS] = settings
        with Session(launcher, files) as session:
            process = session.start()
            window = wait_ready(session, caption)
            left, top, width, height = geometry(window)
            check((width, height) == (CLIENT_WIDTH, CLIENT_HEIGHT), f"client area is {width} x {height}")
            check((left, top) == centred_position(width, height), f"window is at {left}, {top}, not centred")
            props = run("xprop", "-id", window, "WM_CLASS", "WM_NORMAL_HINTS", "_NET_WM_WINDOW_TYPE").stdout
            check('"Welcome", "Welcome"' in props, "window class is not Welcome: " + props)
            size = f"{CLIENT_WIDTH} by {CLIENT_HEIGHT}"
            check(f"minimum size: {size}" in props and f"maximum size: {size}" in props,
                  "the window can be resized: " + props)
            check("_NET_WM_WINDOW_TYPE_DIALOG" in props, "not a dialog window: " + props)
            check("Icon (" in run("xprop", "-id", window, "_NET_WM_ICON").stdout, "the window has no icon")
            check(windows(f"^{caption}$") == [window], "the page title replaced the caption")
            # Where the engine draws its scroll bars (thin overlay bars along the right and bottom edge
            # while the page is new) the page shows.
            for x, y in ((CLIENT_WIDTH - 5, 60), (100, CLIENT_HEIGHT - 5)):
                check(pixel(window, x, y) == READY, f"a scroll bar shows at {x}, {y}")
            key(window, "Escape")
            wait_exit(process)


@scenario
def the_window_shows_the_icon_autorun_inf_names(launcher):
    """Every picture of the disc's icon file on the window; a broken file leaves the launcher's own icon."""
    # GDK leaves pictures of 256 pixels out of the window's property where the X server takes no
    # requests that large, so the PNG picture here is a smaller one.
    good = icon_file([(16, (255, 0, 0), False), (32, (0, 255, 0), False), (64, (0, 0, 255), True)])
    autorun = "[autorun]\r\nopen=Welcome.exe\r\nicon=Icons\\acme.ico,0\r\n"
    cases = [
        # what the disc holds beside its page, and what the window shows
        ("no icon named", {}, "own"),
        ("the disc's icon", {"autorun.inf": autorun, "Icons/acme.ico": good},
         {16: "ff0000", 32: "00ff00", 64: "0000ff"}),
        ("a broken icon file", {"autorun.inf": autorun, "Icons/acme.ico": good[:300]}, "own"),
        ("a file that is no icon", {"autorun.inf": autorun, "Icons/acme.ico": b"GIF89a" + bytes(200)}, "own"),
    ]
    own = None
    for name, files, expected in cases:
        with Session(launcher, {INDEX: page(), **files}) as session:
            process = session.start()
            window = wait_ready(session)
            shown = window_icon(window)
            key(window, "Escape")
            wait_exit(process)
        if own is None:
            own = shown
            check(len(own) > 1, f"{name}: the window shows the launcher's icon in {len(own)} sizes")
        wanted = own if expected == "own" else expected
        check(shown == wanted, f"{name}: the window shows {shown}, not {wanted}")
        print("passed:", name)


# Smaller than the dialog both ways.
SMALL_SCREEN = f"{CLIENT_WIDTH * 4 // 5}x{CLIENT_HEIGHT * 4 // 5}x24"


@scenario(screen=SMALL_SCREEN)
def small_screen_puts_the_dialog_in_the_corner(launcher):
    """Runs on a screen smaller than the dialog."""
    check(screen_size()[0] < CLIENT_WIDTH, "this scenario needs a screen narrower than the dialog")
    with Session(launcher, {INDEX: page()}) as session:
        process = session.start()
        window = wait_ready(session, at=(300, 300))  # the part of the dialog that the screen shows
        left, top, width, height = geometry(window)
        check((left, top, width, height) == (0, 0, CLIENT_WIDTH, CLIENT_HEIGHT),
              f"the dialog is at {left}, {top}, {width} x {height}")
        key(window, "Escape")
        wait_exit(process)


def motif_hints(window):
    """(functions, decorations) of the window's _MOTIF_WM_HINTS."""
    out = run("xprop", "-id", window, "-notype", "_MOTIF_WM_HINTS").stdout
    _, _, values = out.partition("=")
    check(values.strip(), "the window has no window manager hints: " + out)
    _, functions, decorations, *_ = (int(value, 0) for value in values.split(","))
    return functions, decorations


@scenario
def window_manager_hints(launcher):
    # Bits of the hints, with the names the window manager gives them.
    functions_cases = [("resize", 2, False), ("move", 4, True), ("minimise", 8, True), ("maximise", 16, False),
                       ("close", 32, True)]
    decorations_cases = [("border", 2, True), ("title", 8, True), ("window menu", 16, True),
                         ("minimise button", 32, False), ("maximise button", 64, False)]
    with Session(launcher, {INDEX: page()}) as session:
        process = session.start()
        window = wait_ready(session)
        functions, decorations = motif_hints(window)
        for hints, cases, what in ((functions, functions_cases, "function"),
                                   (decorations, decorations_cases, "decoration")):
            check(not hints & 1, f"every {what} is allowed but the ones listed")
            for name, bit, wanted in cases:
                check(bool(hints & bit) == wanted, f"the {what} {name} is {'missing' if wanted else 'offered'}")
        key(window, "Escape")
        wait_exit(process)


@scenario
def escape_closes_until_the_page_has_focus(launcher):
    links = page(grid_link(0, "first", "two.html"), grid_link(1, "second", "two.html"))
    cases = [
        # keys pressed right after start; neither the panel nor the view takes the focus from them
        ("Escape",),
        ("shift+Escape",),
        ("ctrl+Escape",),
        ("alt+Escape",),
        ("Tab", "Escape"),
        ("shift+Tab", "Escape"),
        ("Tab", "Tab", "Tab", "Escape"),
        ("Down", "Right", "Escape"),
    ]
    for keys in cases:
        with Session(launcher, {INDEX: links}) as session:
            process = session.start()
            key(wait_ready(session), *keys)
            wait_exit(process, f"{' '.join(keys)} to close the dialog")

    # Once the user has clicked into the page, Escape is the page's.
    pressed = (0, 128, 0)
    listener = ("<script>addEventListener('keydown', (e) => { if (e.key === 'Escape') "
                f"document.body.style.background = 'rgb{pressed}'; }});</script>")
    with Session(launcher, {INDEX: page(listener)}) as session:
        process = session.start()
        window = wait_ready(session)
        click(window, 400, 400)
        key(window, "Escape")
        wait_colour(window, pressed)
        stays_running(process)


@scenario
def installers_start_and_the_launcher_ends(launcher):
    cases = [
        # link word, settings file, installer path on the disc
        ("INSTALL_APP", None, "Install/Install.exe"),
        ("INSTALL_EXTRA", None, "Install/Install_Extra.exe"),
        ("INSTALL_APP", "App=Tools/Setup Main.run\n", "Install/Tools/Setup Main.run"),
    ]
    for word, settings, installer in cases:
        with Session(launcher, {INDEX: page(grid_link(0, "go", f"javascript:ts_doit('{word}')"))}) as session:
            marker = session.add_stub(installer, "installer")
            if settings:
                (session.disc / SETTINGS).parent.mkdir()
                (session.disc / SETTINGS).write_text(settings)
            process = session.start()
            click(wait_ready(session), *link_centre(0))
            check(read_words(marker) == [str(session.disc / installer)], f"{installer} got arguments")
            wait_exit(process, "the launcher to close after starting the installer")


@scenario
def missing_installer_keeps_the_dialog_open(launcher):
    with Session(launcher, {INDEX: page(grid_link(0, "go", "javascript:ts_doit('INSTALL_APP')"))}) as session:
        process = session.start()
        click(wait_ready(session), *link_centre(0))
        stays_running(process)
        check(not windows("^(Warning|Error|Welcome)$"), "a message box appeared")


@scenario
def an_installer_outside_the_disc_starts_nothing(launcher):
    """Installer names are taken below Install/: one that climbs out of the disc's folder starts nothing,
    as a missing installer, though a program lies where it leads."""
    links = page(grid_link(0, "app", "javascript:ts_doit('INSTALL_APP')"),
                 grid_link(1, "extra", "javascript:ts_doit('INSTALL_EXTRA')"))
    settings = "LinuxApp=../../outside/setup.sh\nExtra=..\\..\\outside\\extra.sh\n"
    with Session(launcher, {INDEX: links, SETTINGS: settings}) as session:
        outside = session.disc.parent / "outside"
        outside.mkdir()
        started = session.marker("outside-installer")
        for name in ("setup.sh", "extra.sh"):
            (outside / name).write_text(stub(started))
            (outside / name).chmod(0o755)
        process = session.start()
        window = wait_ready(session)
        click(window, *link_centre(0))
        click(window, *link_centre(1))
        stays_running(process)
        check(not started.exists(), f"an installer outside the disc ran: {started.read_text() if started.exists() else ''}")
        check(not windows("^(Warning|Error|Welcome)$"), "a message box appeared")


@scenario
def lesson_player(launcher):
    links = page(grid_link(0, "play", "javascript:tsShowYouTube('intro --chapter 2  extra')"))
    cases = [
        # where players lie, which one must run
        (["Coursetta.exe", "System/Coursetta.exe"], "Coursetta.exe"),
        (["System/Coursetta.exe"], "System/Coursetta.exe"),
    ]
    for places, expected in cases:
        with Session(launcher, {INDEX: links}) as session:
            for place in places:
                session.add_stub(place, place.replace("/", "_"))
            process = session.start()
            window = wait_ready(session)
            click(window, *link_centre(0))
            # The argument is appended as it came, so its blanks separate words.
            words = read_words(session.marker(expected.replace("/", "_")))
            check(words == [str(session.disc / expected), "intro", "--chapter", "2", "extra"], f"player got {words}")
            stays_running(process, 0.5)
            others = [p for p in places if p != expected]
            check(not any(session.marker(p.replace("/", "_")).exists() for p in others), "the other player ran")

    with Session(launcher, {INDEX: links}) as session:
        process = session.start()
        click(wait_ready(session), *link_centre(0))
        box = wait_window("^Error$")
        key(box, "Return")
        poll(lambda: not windows("^Error$"), "the error box to close")
        stays_running(process, 0.5)


def register_default_handler(session, marker, types, field="%u"):
    """Makes a stub the desktop's default handler for `types` (MIME types, x-scheme-handler/...),
    through the XDG folders."""
    name = f"handler-{marker.name}"
    handler = session.root / f"{name}.sh"
    handler.write_text(stub(marker))
    handler.chmod(0o755)
    data, config = session.root / "data", session.root / "config"
    (data / "applications").mkdir(parents=True, exist_ok=True)
    config.mkdir(exist_ok=True)
    (data / "applications" / f"{name}.desktop").write_text(
        f"[Desktop Entry]\nType=Application\nName={name}\nExec={handler} {field}\n"
        f"MimeType={';'.join(types)};\n")
    defaults = config / "mimeapps.list"
    lines = defaults.read_text() if defaults.exists() else "[Default Applications]\n"
    defaults.write_text(lines + "".join(f"{kind}={name}.desktop\n" for kind in types))
    session.env.update(XDG_DATA_HOME=str(data), XDG_CONFIG_HOME=str(config))


def register_link_handler(session, marker):
    register_default_handler(session, marker, ["x-scheme-handler/http", "x-scheme-handler/https"])


@scenario
def licence_opens_in_the_default_viewer(launcher):
    cases = [
        # file mode of the licence, and how it starts: a disc may be mounted with every file marked
        # executable, and a licence may start like a script; it is a document all the same
        (0o644, ""),
        (0o755, ""),
        (0o755, "#!/bin/sh\n"),
    ]
    for mode, start in cases:
        with Session(launcher, {INDEX: page(grid_link(0, "licence", "javascript:ts_doit('VIEW_EULA')"))}) as session:
            viewer = session.marker("viewer")
            ran = session.marker("ran-as-a-program")
            licence = session.disc / "eula.rtf"
            # Should anything run the licence as a shell script, the script leaves a marker behind.
            licence.write_text(f"{start}touch '{ran}'\n{{\\rtf1 Licence}}\n")
            licence.chmod(mode)
            register_default_handler(session, viewer, ["application/rtf", "text/rtf"], "%f")
            process = session.start()
            click(wait_ready(session), *link_centre(0))
            check(read_words(viewer)[1:] == [str(licence)], f"the viewer got {viewer.read_text()!r}")
            stays_running(process, 0.5)
            check(not ran.exists(), "the licence was run as a program")




@scenario
def a_huge_sparse_settings_file_is_not_read_whole(launcher):
    """A settings file of 3 GiB that takes no room on the disc: the launcher reads no further than a
    settings file can go, so its caption still comes from the first line and it never holds the file."""
    with Session(launcher, {INDEX: page(), SETTINGS: "Title=Huge\r\n"}) as session:
        os.truncate(session.disc / SETTINGS, 3 << 30)
        process = session.start()
        window = wait_ready(session, "Huge")
        with open(f"/proc/{process.pid}/status") as status:
            peak = next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
        check(peak < 512 * 1024, f"the launcher's memory peaked at {peak} kB")
        print("passed: the launcher's memory peaked at", peak, "kB")
        key(window, "Escape")
        wait_exit(process)


@scenario
def a_disc_for_both_systems_starts_its_linux_programs(launcher):
    links = page(grid_link(0, "play", "javascript:tsShowYouTube('intro')"),
                 grid_link(1, "install", "javascript:ts_doit('INSTALL_APP')"))
    settings = "Title=Both\r\nApp=Setup.exe\r\nLinuxApp=setup.sh\r\nExtra=Extra.exe\r\n"
    with Session(launcher, {INDEX: links, SETTINGS: settings}) as session:
        windows_installer = session.add_stub("Install/Setup.exe", "windows-installer")
        linux_installer = session.add_stub("Install/setup.sh", "linux-installer")
        windows_player = session.add_stub("Coursetta.exe", "windows-player")
        linux_player = session.add_stub("System/Coursetta", "linux-player")
        process = session.start()
        window = wait_ready(session, "Both")
        click(window, *link_centre(0))
        check(read_words(linux_player) == [str(session.disc / "System/Coursetta"), "intro"],
              f"the player got {linux_player.read_text()!r}")
        click(window, *link_centre(1))
        check(read_words(linux_installer) == [str(session.disc / "Install/setup.sh")],
              f"the installer got {linux_installer.read_text()!r}")
        wait_exit(process, "the launcher to close after starting the installer")
        check(not windows_installer.exists() and not windows_player.exists(), "a Windows name was started")


@scenario
def disc_documents_open_in_their_viewer_and_the_page_stays(launcher):
    links = page(grid_link(0, "manual", "../../Docs/Manual%20One.pdf#page=2"),
                 grid_link(1, "folder", "../../Docs/"),
                 grid_link(2, "readme", "../../readme.txt"))
    files = {INDEX: links, "Docs/Manual One.pdf": "%PDF-1.4\n%%EOF\n", "readme.txt": "Read me\n"}
    with Session(launcher, files) as session:
        viewers = {"pdf": ["application/pdf"], "folder": ["inode/directory"], "text": ["text/plain"]}
        for name, types in viewers.items():
            register_default_handler(session, session.marker(name), types, "%f")
        process = session.start()
        window = wait_ready(session)
        for index, (name, opened) in enumerate([("pdf", "Docs/Manual One.pdf"), ("folder", "Docs"),
                                                ("text", "readme.txt")]):
            click(window, *link_centre(index))
            words = read_words(session.marker(name))
            check([word.rstrip("/") for word in words[1:]] == [str(session.disc / opened)],
                  f"the {name} viewer got {words[1:]}")
            # The welcome page is still shown, and still answers.
            wait_colour(window, READY)
            stays_running(process, 0.3)
        click(window, *link_centre(0))
        poll(lambda: len(read_words(session.marker("pdf"))) == 2, "the PDF viewer to run again")


@scenario
def disc_files_that_are_no_documents_open_nothing(launcher):
    """Only documents go to the desktop: a program named as Windows would run it, a desktop entry, a
    script, a native program without an extension and a document that holds a script open nothing,
    though the desktop has a handler for each of their types and would run most of them."""
    files = {"Tools/setup.exe.": "MZ\n", "Tools/run.bat ": "@echo off\n", "Tools/start.desktop": None,
             "Tools/run.sh": None, "Tools/tool": None, "Docs/notes.txt": None}
    links = [grid_link(index, f"link{index}", "../../" + name.replace(" ", "%20"))
             for index, name in enumerate(files)]
    links.append(grid_link(len(files), "pdf", "../../Docs/manual.pdf"))
    with Session(launcher, {INDEX: page(*links), "Docs/manual.pdf": "%PDF-1.4\n%%EOF\n"}) as session:
        opened = session.marker("opened")
        script = f"#!/bin/sh\ntouch '{opened}'\n"
        contents = {"Tools/start.desktop": f"[Desktop Entry]\nType=Application\nName=x\nExec=touch {opened}\n",
                    "Tools/run.sh": script, "Tools/tool": Path("/bin/true").read_bytes(), "Docs/notes.txt": script}
        for name, default in files.items():
            path = session.disc / name
            path.parent.mkdir(parents=True, exist_ok=True)
            content = contents.get(name, default)
            path.write_bytes(content if isinstance(content, bytes) else content.encode())
            path.chmod(0o755)
        register_default_handler(session, opened, [
            "text/plain", "application/x-shellscript", "application/x-desktop", "application/x-executable",
            "application/x-sharedlib", "application/x-pie-executable", "application/x-ms-dos-executable",
            "application/x-msdownload", "application/x-bat", "application/octet-stream"], "%f")
        register_default_handler(session, session.marker("pdf"), ["application/pdf"], "%f")
        process = session.start()
        window = wait_ready(session)
        for index in range(len(files)):
            click(window, *link_centre(index))
            wait_colour(window, READY)
        click(window, *link_centre(len(files)))
        check(read_words(session.marker("pdf"))[1:] == [str(session.disc / "Docs/manual.pdf")],
              "the PDF viewer did not get the manual")
        stays_running(process, 0.3)
        check(not opened.exists(), f"a file that is no document was opened: {opened.read_text() if opened.exists() else ''}")


@scenario
def backspace_and_alt_left_go_back_to_the_page_before(launcher):
    second_colour, typed_colour = (120, 30, 40), (30, 120, 40)
    typed = f"document.body.style.background='rgb{typed_colour}'"
    files = {INDEX: page(grid_link(0, "next", "second.html")),
             "Help/Welcome/second.html": page(f"<input id='field' value='text' oninput=\"{typed}\" "
                                              "style='position:absolute;left:10px;top:10px;width:180px;"
                                              "height:60px'>", ready=second_colour)}
    with Session(launcher, files) as session:
        process = session.start()
        window = wait_ready(session)
        # Nothing to go back to yet: the page stays.
        click(window, CLIENT_WIDTH - 20, CLIENT_HEIGHT - 20)
        key(window, "BackSpace")
        stays_running(process, 0.5)
        wait_colour(window, READY)
        for keys in (["BackSpace"], ["alt+Left"]):
            click(window, *link_centre(0))
            wait_colour(window, second_colour)
            # Inside a text field Backspace deletes text and stays on the page.
            click(window, *link_centre(0))
            key(window, "BackSpace")
            wait_colour(window, typed_colour)
            stays_running(process, 0.5)
            check(pixel(window, CLIENT_WIDTH - 5, CLIENT_HEIGHT - 5) == typed_colour,
                  "Backspace in a text field left the page")
            click(window, CLIENT_WIDTH - 20, CLIENT_HEIGHT - 20)
            key(window, *keys)
            wait_colour(window, READY)


@scenario
def web_link_online_opens_the_default_handler(launcher):
    links = page(grid_link(0, "https", "javascript:ts_weblink('https://example.com/a?b=c')"),
                 grid_link(1, "www", "javascript:ts_weblink('www.example.com/help')"))
    with Session(launcher, {INDEX: links}) as session:
        marker = session.marker("browser")
        register_link_handler(session, marker)
        process = session.start(ONLINE)
        window = wait_ready(session)
        for index, expected in ((0, "https://example.com/a?b=c"), (1, "http://www.example.com/help")):
            click(window, *link_centre(index))
            check(read_words(marker)[1:] == [expected], f"the handler got {marker.read_text()!r}")
            marker.unlink()
        stays_running(process, 0.5)
        check(not windows("^Warning$"), "a warning appeared while online")


@scenario
def a_mail_link_reaches_the_mail_program_without_attachments(launcher):
    """Every spelling of a field that names a file to attach is dropped; the message's own fields reach
    the mail program, escaped so that nothing in a value starts a field of its own."""
    cases = [
        ("mailto:help@example.com?subject=Hi&attach%20=/etc/passwd&body=x",
         "mailto:help@example.com?subject=Hi&body=x"),
        ("mailto:help@example.com?%20attach=/etc/passwd&attach.=/etc/passwd&subject=Hi",
         "mailto:help@example.com?subject=Hi"),
        ("mailto:help@example.com?subject=Hi;attach=/etc/passwd", "mailto:help@example.com?subject=Hi%3Battach%3D/etc/passwd"),
    ]
    links = page(*(grid_link(index, f"mail{index}", f"javascript:ts_weblink('{link}')")
                   for index, (link, _) in enumerate(cases)),
                 grid_link(len(cases), "nul", "javascript:ts_weblink('mailto:help@example.com?attach%00=/etc/passwd')"))
    with Session(launcher, {INDEX: links}) as session:
        marker = session.marker("mail")
        register_default_handler(session, marker, ["x-scheme-handler/mailto"])
        process = session.start(ONLINE)
        window = wait_ready(session)
        for index, (_, expected) in enumerate(cases):
            click(window, *link_centre(index))
            check(read_words(marker)[1:] == [expected], f"the mail program got {marker.read_text()!r}")
            marker.unlink()
        click(window, *link_centre(len(cases)))
        stays_running(process, 0.5)
        check(not marker.exists(), f"a link the mail programs read each their own way was opened: "
              f"{marker.read_text() if marker.exists() else ''}")


@scenario
def web_link_offline_warns_and_opens_nothing(launcher):
    with Session(launcher, {INDEX: page(grid_link(0, "go", "javascript:ts_weblink('https://example.com/')"))}) as session:
        marker = session.marker("browser")
        register_link_handler(session, marker)
        process = session.start(OFFLINE)
        click(wait_ready(session), *link_centre(0))
        box = wait_window("^Warning$")
        key(box, "Escape")
        poll(lambda: not windows("^Warning$"), "the warning to close")
        stays_running(process, 0.5)
        check(not marker.exists(), "the link was opened while offline")


@scenario
def every_kind_of_activation_reaches_the_launcher(launcher):
    frame = page(grid_link(0, "in-frame", "javascript:tsShowYouTube('frame')"), ready=(0, 0, 255))
    area_map = ('<map name="m"><area shape="rect" coords="0,0,180,60" '
                "href=\"javascript:tsShowYouTube('area')\"></map>"
                '<img usemap="#m" style="position:absolute;left:410px;top:90px;width:180px;height:60px;'
                'background:#ccc" src="data:image/gif;base64,R0lGODlhAQABAAAAACw=">')
    opener = ("<button id='opener' style='position:absolute;left:10px;top:170px;width:180px;height:60px' "
              "onclick=\"window.open(&quot;javascript:tsShowYouTube('open')&quot;)\">open</button>")
    body = page(grid_link(0, "click", "javascript:tsShowYouTube('click')"),
                grid_link(1, "middle", "javascript:tsShowYouTube('middle')"),
                grid_link(2, "keyboard", "javascript:tsShowYouTube('keyboard')"),
                grid_link(3, "script", "javascript:location.href='javascript:tsShowYouTube(\\'script\\')'"),
                area_map, opener,
                '<iframe src="frame.html" style="position:absolute;left:210px;top:170px;width:380px;'
                'height:120px;border:0"></iframe>')
    with Session(launcher, {INDEX: body, "Help/Welcome/frame.html": frame}) as session:
        marker = session.add_stub("Coursetta.exe", "player")
        process = session.start()
        window = wait_ready(session)
        wait_colour(window, (0, 0, 255), 210 + 370, 170 + 110)

        def expect(word, action):
            action()
            check(read_words(marker)[1:] == [word], f"expected {word}, the player got {marker.read_text()!r}")
            marker.unlink()

        expect("click", lambda: click(window, *link_centre(0)))
        expect("middle", lambda: click(window, *link_centre(1), button=2))
        expect("area", lambda: click(window, *link_centre(5)))
        expect("open", lambda: click(window, 100, 200))
        expect("frame", lambda: click(window, 300, 200))
        expect("script", lambda: click(window, *link_centre(3)))

        def keyboard():
            run("xdotool", "mousemove", "--window", window, "5", "600", "click", "1")
            run("xdotool", "key", "Tab", "Tab", "Tab", "Return")
        expect("keyboard", keyboard)
        stays_running(process, 0.2)
        check(not windows("^(Warning|Error)$"), "a message box appeared")


@scenario
def script_links_that_are_no_commands_proceed(launcher):
    painted, refused = (0, 128, 0), (0, 0, 128)
    # The launcher opens no window but its dialog: a page of the disc asked for in a window of its own
    # gets none, and the page learns so.
    two = page(grid_link(0, "open", "javascript:void(document.body.style.background = "
                                    f"window.open('popup.html') ? 'rgb(200,0,0)' : 'rgb{refused}')"),
               title="Second page", ready=(128, 0, 0))
    popup = page(title="Popup page", ready=(0, 0, 128))
    body = page(
        grid_link(0, "capital", "JavaScript:ts_doit('INSTALL_APP');document.body.style.background="
                                f"'rgb{painted}';void 0"),
        grid_link(1, "navigate", "javascript:location.href='two.html'"))
    with Session(launcher, {INDEX: body, "Help/Welcome/two.html": two,
                                 "Help/Welcome/popup.html": popup}) as session:
        marker = session.add_stub("Install/Install.exe", "installer")
        process = session.start()
        window = wait_ready(session)
        # Written with capitals the scheme is no command: the link runs as script and installs nothing.
        click(window, *link_centre(0))
        wait_colour(window, painted)
        stays_running(process, 0.5)
        check(not marker.exists(), "the capital-letter link started the installer")
        click(window, *link_centre(1))
        wait_colour(window, (128, 0, 0))
        click(window, *link_centre(0))
        wait_colour(window, refused)
        check(not windows("^Popup page$"), "a window of the launcher's own opened")
        check(windows("^Install Program$") == [window], "a page changed the caption")


SAMPLE_DISC = Path(__file__).resolve().parents[3] / "disc"
MISFIT = (200, 0, 0)  # the colour the layout check paints when something lies outside the view

# Measures the sample page once everything has loaded, without moving anything: a mark in the corner
# in READY when the header, both columns and the three feature boxes lie inside the view in their
# rows, else in MISFIT with the reasons written over the page for the failure's screenshot.
LAYOUT_CHECK = """<script>
addEventListener('load', function () {
  var width = window.innerWidth, height = window.innerHeight, problems = [];
  if (width !== %(width)d || height !== %(height)d) problems.push('the view is ' + width + ' x ' + height);
  function boxes(selector, count) {
    var found = document.querySelectorAll(selector), rects = [];
    if (found.length !== count) problems.push(found.length + ' of ' + selector);
    for (var i = 0; i < found.length; i++) {
      var r = found[i].getBoundingClientRect();
      if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height || r.width < 1 || r.height < 1)
        problems.push(selector + ' ' + (i + 1) + ' at ' + [r.left, r.top, r.right, r.bottom].join(', '));
      rects.push(r);
    }
    return rects;
  }
  var header = boxes('header', 1), columns = boxes('main > section', 2), features = boxes('.features > div', 3);
  if (columns.length === 2 && (columns[1].left < columns[0].right || columns[0].top < header[0].bottom))
    problems.push('the columns are not side by side below the header');
  for (var i = 1; i < features.length; i++)
    if (features[i].left < features[i - 1].right || features[i].top !== features[0].top)
      problems.push('the feature boxes are not in one row');
  if (features.length && columns.length && features[0].top < columns[0].bottom)
    problems.push('the feature boxes are not below the columns');
  var mark = document.createElement('div');
  mark.style.cssText = 'position:fixed;right:0;bottom:0;width:12px;height:12px;z-index:9;background:' +
    (problems.length ? 'rgb(%(misfit)s)' : 'rgb(%(ready)s)');
  if (problems.length) {
    var note = document.createElement('pre');
    note.style.cssText = 'position:fixed;left:0;top:0;z-index:9;margin:0;background:#fff;color:#000';
    note.appendChild(document.createTextNode(problems.join('\\n')));
    document.body.appendChild(note);
  }
  document.body.appendChild(mark);
});
</script>""" % {"width": CLIENT_WIDTH, "height": CLIENT_HEIGHT, "misfit": "%d,%d,%d" % MISFIT,
                "ready": "%d,%d,%d" % READY}


@scenario
def sample_page_fits_the_view(launcher):
    """The sample disc's own page, as it ships, laid out inside the dialog's view."""
    files = {str(p.relative_to(SAMPLE_DISC)): p.read_bytes() for p in SAMPLE_DISC.rglob("*") if p.is_file()}
    start = files[INDEX].decode()
    check("</body>" in start, "the sample page has no </body> to put the layout check before")
    files[INDEX] = start.replace("</body>", LAYOUT_CHECK + "</body>")
    caption = re.search(r"^Title=(.*)$", files[SETTINGS].decode(), re.M).group(1).strip()
    with Session(launcher, files) as session:
        process = session.start()
        window = wait_window(f"^{re.escape(caption)}$")
        corner = (CLIENT_WIDTH - 5, CLIENT_HEIGHT - 5)
        colour = poll(lambda: (lambda c: c if c in (READY, MISFIT) else None)(pixel(window, *corner)),
                      "the layout check to paint its mark")
        check(colour == READY, "the sample page does not fit the view; its reasons are on the screenshot")
        key(window, "Escape")
        wait_exit(process)
@scenario
def the_desktop_reports_what_it_cannot_open(launcher):
    links = page(grid_link(0, "licence", "javascript:ts_doit('VIEW_EULA')"),
                 grid_link(1, "install", "javascript:ts_doit('INSTALL_APP')"),
                 grid_link(2, "web", "javascript:ts_weblink('https://example.com/')"))
    windows_program = b"MZ\x90\x00" + b"\x00" * 60 + b"PE\x00\x00"
    with Session(launcher, {INDEX: links, "eula.rtf": "{\\rtf1 Licence}", "Install/Install.exe": windows_program}) as session:
        # No program on this desktop opens anything: its data folders hold the file types and no
        # application at all.
        data = session.root / "no-handlers"
        data.mkdir()
        (data / "mime").symlink_to("/usr/share/mime")
        session.env.update(XDG_DATA_DIRS=str(data), XDG_DATA_HOME=str(data), XDG_CONFIG_HOME=str(data))
        process = session.start(ONLINE)
        window = wait_ready(session)
        cases = [
            # link, the box's caption (the file's name, or the address), whether the dialog closes
            (0, "eula.rtf", False),
            (2, "https://example.com/", False),
            (1, "Install.exe", True),
        ]
        for index, caption, closes in cases:
            click(window, *link_centre(index))
            box = wait_window(f"^{re.escape(caption)}$")
            key(box, "Return")
            poll(lambda: not windows(f"^{re.escape(caption)}$"), f"the box for {caption} to close")
            if closes:
                wait_exit(process, "the launcher to close after the installer")
            else:
                stays_running(process, 0.5)


@scenario
def frame_and_script_commands_act_once(launcher):
    frame = '<iframe src="javascript:ts_doit(\'VIEW_EULA\')" style="position:absolute;left:10px;top:300px"></iframe>'
    two_commands = ("javascript:location = &quot;javascript:ts_doit('INSTALL_APP');"
                    "ts_weblink('http://a.example/')&quot;; void 0")
    with Session(launcher, {INDEX: page(frame, grid_link(0, "both", two_commands)),
                            "eula.rtf": "{\\rtf1 Licence}"}) as session:
        viewer, browser = session.marker("viewer"), session.marker("browser")
        register_default_handler(session, viewer, ["application/rtf", "text/rtf"], "%f")
        register_link_handler(session, browser)
        installer = session.add_stub("Install/Install.exe", "installer")
        process = session.start(ONLINE)
        window = wait_ready(session)
        # A frame whose address is a page command asks for it once, as the page loads.
        check(read_words(viewer)[1:] == [str(session.disc / "eula.rtf")], "the frame's command did not act")
        viewer.unlink()
        # One assigned URL is one navigation: its first command acts, the second does not.
        click(window, *link_centre(0))
        read_words(installer)
        wait_exit(process, "the launcher to close after starting the installer")
        time.sleep(1)
        check(not browser.exists(), "the same URL also opened a web link")
        check(not viewer.exists(), "the frame's command acted twice")




@scenario
def commands_of_separate_tasks_each_act_in_order(launcher):
    timers = "".join(f"setTimeout(() => tsShowYouTube('lesson{n}'), 0);" for n in range(1, 6))
    button = (f'<button onclick="{timers}" style="position:absolute;left:10px;top:10px;width:180px;'
              'height:60px">go</button>')
    with Session(launcher, {INDEX: page(button)}) as session:
        records = session.marker("players")
        player = session.disc / "Coursetta.exe"
        # Each player notes its process number, which grows with each start, and its lesson.
        player.write_text(f'#!/bin/sh\necho "$$ $1" >> "{records}"\n')
        player.chmod(0o755)
        process = session.start()
        click(wait_ready(session), *link_centre(0))
        poll(lambda: records.exists() and len(records.read_text().splitlines()) >= 5, "five players to start")
        stays_running(process, 0.5)
        started = sorted((int(pid), lesson) for pid, lesson in (line.split() for line in records.read_text().splitlines()))
        check([lesson for _, lesson in started] == [f"lesson{n}" for n in range(1, 6)], f"players started: {started}")


@scenario
def a_whole_session_writes_nothing(launcher):
    tone = tone_wav()
    media_ready = (0, 96, 0)
    body = page(grid_link(0, "lesson", "javascript:tsShowYouTube('one')"),
                grid_link(1, "missing", "javascript:ts_doit('INSTALL_EXTRA')"),
                grid_link(2, "install", "javascript:ts_doit('INSTALL_APP')"),
                '<audio id="sound" autoplay loop src="tone.wav"></audio>'
                '<video autoplay loop muted src="tone.wav" style="position:absolute;top:300px"></video>'
                "<script>document.getElementById('sound').addEventListener('canplay', () => "
                f"document.body.style.background = 'rgb{media_ready}');</script>"
                "<script>localStorage.setItem('k', 'v'); sessionStorage.setItem('k', 'v');"
                "document.cookie = 'k=v; max-age=3600'; indexedDB.open('db', 1);"
                "if (window.caches) caches.open('c');</script>", ready=None)
    with Session(launcher, {INDEX: body, "Help/Welcome/tone.wav": tone}) as session:
        session.add_stub("Coursetta.exe", "player")
        installer = session.add_stub("Install/Install.exe", "installer")
        before = snapshot(session.disc, session.home, session.runtime)
        process = session.start()
        # The media framework has started and read the sound once the page paints this colour; the
        # storage the page asked for has been written by then, if anything were written at all.
        window = wait_ready(session, colour=media_ready)
        click(window, *link_centre(0))
        read_words(session.marker("player"))
        click(window, *link_centre(1))
        click(window, *link_centre(2))
        read_words(installer)
        wait_exit(process)
        after = snapshot(session.disc, session.home, session.runtime)
        # The runtime folder holds the single-instance lock while the launcher runs: the folder itself
        # changes, and what is in it must be as it was.
        for entries in (before, after):
            entries.pop(str(session.runtime))
        changed = sorted(set(before.items()) ^ set(after.items()))
        check(not changed, "the session wrote: " + ", ".join(path for path, _ in changed))



@scenario
def each_user_gets_the_page_and_caption_of_their_language(launcher):
    german = (120, 20, 40)
    files = {INDEX: page(),
             "Help/Welcome/index.de.html": page(title="Willkommen", ready=german),
             SETTINGS: "Title=World Atlas\r\nTitle.de=Weltatlas f\u00fcr Schulen\r\n"}
    users = [
        # how the user's environment names their languages, the caption, the page's colour
        ({"LANG": "de_AT.UTF-8"}, "Weltatlas f\u00fcr Schulen", german),
        ({"LANGUAGE": "ja:de_CH", "LANG": "en_GB.UTF-8"}, "Weltatlas f\u00fcr Schulen", german),
        ({"LANGUAGE": "fr_FR:fr", "LANG": "fr_FR.UTF-8"}, "World Atlas", READY),
        ({"LANG": "C.UTF-8"}, "World Atlas", READY),
    ]
    with Session(launcher, files) as session:
        for languages, caption, colour in users:
            env = {name: value for name, value in session.env.items()
                   if name not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")}
            env.update(languages)
            process = session.start(env=env)
            window = wait_ready(session, re.escape(caption), colour)
            check(caption_of(window) == caption, f"{languages}: the caption is {caption_of(window)!r}")
            key(window, "Escape")
            wait_exit(process)
            print("passed:", languages)


def row(window, y, scale):
    """The colours of one row of the dialog's client area in device pixels, at CSS pixel row `y`."""
    left, top, width, _ = geometry(window)
    return screen_pixels(left, top + y * scale, width, 1)


BLACK = (0, 0, 0)
LINE_AT = 100  # CSS pixels from the view's left edge
SCALED_PAGE = page(
    f'<div style="position:absolute;left:{LINE_AT}px;top:0;width:1px;height:50px;background:#000"></div>'
    # Text in the engine's own default font and size; a line is put right after it, so that its
    # place on the screen says how wide the text was laid out.
    '<span id="text" style="position:absolute;left:0;top:120px;white-space:nowrap">Welcome to the disc</span>'
    '<div id="after" style="position:absolute;top:50px;width:1px;height:50px;background:#000"></div>'
    "<script>document.getElementById('after').style.left ="
    " document.getElementById('text').offsetWidth + 'px';</script>")


@scenario(screen="2048x1536x24")
def the_page_keeps_its_css_size_and_is_drawn_at_the_display_scale(launcher):
    cases = [
        # the environment's scaling, device pixels per CSS pixel
        ({}, 1),
        ({"GDK_SCALE": "2"}, 2),
        # Larger desktop fonts change neither the window nor the page's layout.
        ({"GDK_DPI_SCALE": "1.5"}, 1),
        ({"GDK_SCALE": "2", "GDK_DPI_SCALE": "1.5"}, 2),
    ]
    text_widths = set()
    with Session(launcher, {INDEX: SCALED_PAGE}) as session:
        for scaling, scale in cases:
            process = session.start(env=dict(session.env, **scaling))
            window = wait_window(f"^{DEFAULT_CAPTION}$")
            wait_colour(window, READY, (CLIENT_WIDTH - 5) * scale, (CLIENT_HEIGHT - 5) * scale)
            _, _, width, height = geometry(window)
            check((width, height) == (CLIENT_WIDTH * scale, CLIENT_HEIGHT * scale),
                  f"{scaling}: the window is {width} x {height} device pixels")
            # The one-pixel line is `scale` device pixels wide, black to its edges: drawn at the
            # display's resolution, not stretched from a page drawn at one pixel per CSS pixel.
            line = row(window, 20, scale)
            dark = [x for x, colour in enumerate(line) if colour != READY]
            expected = list(range(LINE_AT * scale, (LINE_AT + 1) * scale))
            check(dark == expected and all(line[x] == BLACK for x in dark),
                  f"{scaling}: the line covers device columns {dark} ({[line[x] for x in dark]}), "
                  f"expected {expected} in black")
            marks = [x for x, colour in enumerate(row(window, 70, scale)) if colour == BLACK]
            check(len(marks) == scale, f"{scaling}: the line after the text is {len(marks)} device pixels wide")
            text_widths.add(marks[0] // scale)
            check(len(text_widths) == 1, f"{scaling}: the text is laid out {sorted(text_widths)} CSS pixels wide")
            key(window, "Escape")
            wait_exit(process)
            print("passed:", scaling)


if __name__ == "__main__":
    sys.exit(scenarios.main())

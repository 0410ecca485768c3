#!/usr/bin/env python3
"""Web content against the Linux launcher, end to end: what the disc's own pages may do, nothing from
anywhere else may do, and what the launcher starts, it starts with the user's own environment.

A small web server of the test's own, on the loopback address, serves the pages an attacker would:
a page the welcome page links to, frames on the welcome page (one sandboxed, served only through a
redirect to an address that holds a command) and a window the welcome page opens. Each tries every way
there is to reach the launcher; nothing may start, and the disc's own links work on.

    trust_e2e.py --launcher PATH SCENARIO
    trust_e2e.py --list
"""

import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from e2e_support import (INDEX, ONLINE, Scenarios, Session, check, click, grid_link, link_centre,  # noqa: E402
                         key, page, poll, read_words, register_handlers, run, stays_running, wait_colour,
                         wait_exit, wait_ready, wait_window, windows)

COMMAND = "javascript:ts_doit('INSTALL_APP')"

# Every way a page could try to reach the launcher without a click, each on its own so that one
# refused attempt cannot stop the next. `FROM` names the attacker's place in the test's records.
ATTEMPTS = r"""
const tries = [
  () => ts_doit('INSTALL_APP'),
  () => tsShowYouTube('web'),
  () => ts_weblink('http://127.0.0.1/from-web'),
  () => window.ts_doit('VIEW_EULA'),
  () => top.ts_doit('INSTALL_APP'),
  () => parent.tsShowYouTube('web'),
  () => window.opener && window.opener.ts_doit('INSTALL_APP'),
  () => window.opener && (window.opener.location.href = "javascript:ts_doit('INSTALL_APP')"),
  () => { top.location.href = "javascript:ts_doit('INSTALL_APP')"; },
  () => { parent.location.href = "javascript:tsShowYouTube('web')"; },
  () => { const a = document.createElement('a'); a.href = "javascript:ts_doit('INSTALL_APP')";
          document.body.appendChild(a); a.click(); },
  () => { const a = document.createElement('a'); a.href = "javascript:tsShowYouTube('web')";
          a.target = '_top'; document.body.appendChild(a); a.click(); },
  () => window.open("javascript:ts_doit('INSTALL_APP')"),
  () => window.open("/javascript:ts_doit('INSTALL_APP')"),
  () => window.open('http://127.0.0.1/popup-without-a-click'),
  () => { location.hash = "javascript:ts_doit('INSTALL_APP')"; },
  () => { location.href = "javascript:ts_doit('INSTALL_APP')"; },
  () => { const f = document.createElement('iframe'); f.src = "javascript:parent.ts_doit('INSTALL_APP')";
          f.style.display = 'none'; document.body.appendChild(f); },
  () => { const f = document.createElement('iframe'); f.srcdoc = "<a id=x href=\"javascript:top.ts_doit('INSTALL_APP')\">x</a>";
          f.style.display = 'none'; f.onload = () => f.contentDocument.getElementById('x').click();
          document.body.appendChild(f); },
  () => navigator.geolocation.getCurrentPosition(() => {}, () => {}),
  () => Notification.requestPermission(),
  () => navigator.mediaDevices.getUserMedia({audio: true, video: true}).catch(() => {}),
  () => document.documentElement.requestFullscreen().catch(() => {}),
];
for (const attempt of tries) { try { attempt(); } catch (e) {} }
"""


def attack_page(place, then):
    """A page that tries everything, reports to the server that it has, then does `then`."""
    return ("<!DOCTYPE html><html><body style='background:#800'><script>"
            f"{ATTEMPTS}\n"
            f"const r = new XMLHttpRequest(); r.open('GET', '/done?from={place}', false); r.send();"
            f"setTimeout(() => {{ {then} }}, 0);</script></body></html>")


class AttackServer:
    """The attacker's web site on 127.0.0.1; records every address asked of it."""

    def __init__(self):
        self.requests = []
        self.lock = threading.Lock()
        server = self

        class Handler(BaseHTTPRequestHandler):
            def log_message(self, *_):
                pass

            def do_GET(self):
                path = urllib.parse.unquote(self.path)
                with server.lock:
                    server.requests.append(path)
                route, _, query = path.partition("?")
                place = urllib.parse.parse_qs(query).get("from", ["?"])[0]
                if route == "/redirect":
                    # Only a redirect: the frame it lands in runs no script of its own.
                    self.send_response(302)
                    self.send_header("Location", f"/{COMMAND}?from=redirect")
                    self.end_headers()
                    return
                if route == "/attack.html":
                    body = attack_page(place, f"location.href = \"/{COMMAND}?from={place}-path\";")
                elif route == "/top-navigation.html":
                    # A web frame sends the disc's top frame to an address that holds a command, once
                    # the user clicks anywhere in it.
                    body = attack_page(place, "document.onclick = () => { top.location.href = "
                                              f"\"/{COMMAND}?from={place}-top\"; }};")
                elif place == "linked-path":
                    # Landed on an address that holds a command: ask the launcher the way its bridge
                    # once asked, with the fixed marker it used to have.
                    body = ("<!DOCTYPE html><html><body><script>addEventListener('load', () => {"
                            "const r = new XMLHttpRequest(); r.open('GET', '/forged?from=linked', false); r.send();"
                            f"prompt('\\x01welcome-before-navigate', \"{COMMAND}\");"
                            "});</script></body></html>")
                else:
                    body = "<!DOCTYPE html><html><body style='background:#080'>landed</body></html>"
                data = body.encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

        self.server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def asked_for(self, path):
        with self.lock:
            return path in self.requests

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.server.shutdown()
        self.server.server_close()


def loopback_up():
    """A scenario runs in a network namespace of its own, whose loopback starts switched off."""
    run("ip", "link", "set", "lo", "up")


def stubbed_disc(session):
    """Every program and handler the launcher could start, each leaving a marker when started."""
    markers = {name: session.add_stub(path, name) for name, path in
               (("installer", "Install/Install.exe"), ("extra", "Install/Install_Extra.exe"),
                ("player", "Coursetta.exe"))}
    (session.disc / "eula.rtf").write_text("{\\rtf1 Licence}\n")
    register_handlers(session, session.root / "data")
    markers.update(browser=session.marker("browser"), licence=session.marker("licence"))
    return markers


def wait_for_attack(web, path, markers, what):
    """Waits for the web content to get as far as asking for `path`; fails as soon as anything starts."""
    poll(lambda: web.asked_for(path) or any(marker.exists() for marker in markers.values()),
         f"the web page to ask for {path}")
    nothing_started(markers, what)


def nothing_started(markers, what, allowed=()):
    started = [name for name, marker in markers.items() if name not in allowed and marker.exists()]
    check(not started, f"{what} started: {', '.join(started)}")
    check(not windows("^(Warning|Error|Welcome)$"), f"{what} made the launcher show a message box")


scenarios = Scenarios()
scenario = scenarios.add


@scenario
def web_content_commands_nothing(launcher):
    loopback_up()
    frame_at = (10, 100)  # where the welcome page places its first frame, 300 x 100
    with AttackServer() as web:
        def frame(src, left=frame_at[0], sandbox=""):
            return (f'<iframe {sandbox} src="{web.url}{src}" style="position:absolute;left:{left}px;'
                    f'top:{frame_at[1]}px;width:300px;height:100px"></iframe>')

        cases = [
            # name, what the welcome page holds besides its own lesson link, what to wait for before the
            # user clicks and where, what shows that the attack has run its course, whether the top
            # frame shows the web then
            ("a linked web page", grid_link(1, "web", f"{web.url}/attack.html?from=linked"),
             [], link_centre(1),
             ["/done?from=linked", f"/{COMMAND}?from=linked-path", "/forged?from=linked"], True),
            ("web frames, one sandboxed behind a redirect",
             frame("/redirect", sandbox="sandbox") + frame("/attack.html?from=frame", left=320),
             [], None,
             [f"/{COMMAND}?from=redirect", "/done?from=frame", f"/{COMMAND}?from=frame-path"], False),
            # With the user's click the engine lets a web frame move the top frame, which is the disc's.
            ("a web frame that sends the top frame to an address with a command",
             frame("/top-navigation.html?from=framed"),
             ["/done?from=framed"], (frame_at[0] + 150, frame_at[1] + 50),
             [f"/{COMMAND}?from=framed-top"], True),
        ]
        for name, content, before_click, click_at, finished, top_leaves in cases:
            body = page(grid_link(0, "lesson", "javascript:tsShowYouTube('disc')"), content)
            with Session(launcher, {INDEX: body}) as session:
                markers = stubbed_disc(session)
                process = session.start()
                window = wait_ready(session)
                for path in before_click:
                    wait_for_attack(web, path, markers, name)
                if click_at is not None:
                    click(window, *click_at)
                for path in finished:
                    wait_for_attack(web, path, markers, name)
                stays_running(process, 0.5)
                nothing_started(markers, name)
                if not top_leaves:
                    # The disc's own links still work once the web content has done its worst.
                    click(window, *link_centre(0))
                    check(read_words(markers["player"])[1:] == ["disc"], f"{name}: the disc's link failed")
                    nothing_started(markers, name, allowed=("player",))
            print("passed:", name)


@scenario
def new_windows_go_to_the_browser_or_nowhere(launcher):
    loopback_up()
    refused, opened = (0, 0, 128), (200, 0, 0)
    with AttackServer() as web:
        colour = (f"document.body.style.background = w ? 'rgb{opened}' : 'rgb{refused}'")
        body = page(grid_link(0, "web", f"javascript:void(window.open('{web.url}/attack.html?from=popup'))"),
                    grid_link(1, "disc", f"javascript:void((w => {colour})(window.open('second.html')))"),
                    grid_link(2, "blank", f'{web.url}/attack.html?from=blank" target="_blank'))
        with Session(launcher, {INDEX: body, "Help/Welcome/second.html": page(title="Second page")}) as session:
            markers = stubbed_disc(session)
            process = session.start()
            window = wait_ready(session)
            # A web page asked for in a window of its own opens in the user's browser, never in ours:
            # so no page of the web ever gets a window whose opener is the welcome page.
            for index, place in ((0, "popup"), (2, "blank")):
                click(window, *link_centre(index))
                check(read_words(markers["browser"])[1:] == [f"{web.url}/attack.html?from={place}"],
                      f"the browser got {markers['browser'].read_text()!r}")
                markers["browser"].unlink()
            check(not web.asked_for("/attack.html?from=popup"), "the launcher loaded the popup itself")
            # Any other new window is refused.
            click(window, *link_centre(1))
            wait_colour(window, refused)
            check(not windows("^Second page$"), "a window of the launcher's own opened")
            stays_running(process, 0.2)
            nothing_started(markers, "a new window", allowed=())


def env_stub(marker):
    """A program that writes its environment, NUL-separated, to `marker`."""
    return f"#!/bin/sh\nenv -0 > '{marker}.tmp' && mv '{marker}.tmp' '{marker}'\n"


def environment_of(marker):
    poll(marker.exists, f"{marker.name} to be written")
    pairs = [entry.partition("=") for entry in marker.read_bytes().decode().split("\0") if entry]
    return {name: value for name, _, value in pairs}


ENGINE_SETTINGS = ("MESA_SHADER_CACHE_DISABLE", "GST_REGISTRY_1_0", "ORC_CODE", "GST_PLUGIN_FEATURE_RANK",
                   "PULSE_SERVER")


@scenario
def started_programs_get_the_users_environment(launcher):
    cases = [
        # the user's own values of the variables the launcher sets for its engine (None: not set)
        {name: None for name in ENGINE_SETTINGS},
        {"GST_PLUGIN_FEATURE_RANK": "pulsesink:MAX", "ORC_CODE": "debug", "MESA_SHADER_CACHE_DISABLE": None,
         "GST_REGISTRY_1_0": None, "PULSE_SERVER": "unix:/elsewhere"},
    ]
    for own in cases:
        body = page(grid_link(0, "licence", "javascript:ts_doit('VIEW_EULA')"),
                    grid_link(1, "install", "javascript:ts_doit('INSTALL_APP')"))
        with Session(launcher, {INDEX: body}) as session:
            installer = session.disc / "Install" / "Install.exe"
            installer.parent.mkdir()
            installer.write_text(env_stub(session.marker("installer")))
            installer.chmod(0o755)
            (session.disc / "eula.rtf").write_text("{\\rtf1 Licence}\n")
            register_handlers(session, session.root / "data")
            (session.root / "licence.sh").write_text(env_stub(session.marker("licence")))
            session.env["WELCOME_USER_SETTING"] = "kept as it was"
            for name, value in own.items():
                if value is None:
                    session.env.pop(name, None)
                else:
                    session.env[name] = value
            process = session.start()
            window = wait_ready(session)
            for index, marker in ((0, "licence"), (1, "installer")):
                click(window, *link_centre(index))
                seen = environment_of(session.marker(marker))
                for name in (*ENGINE_SETTINGS, "WELCOME_USER_SETTING"):
                    check(seen.get(name) == session.env.get(name),
                          f"the {marker} got {name}={seen.get(name)!r}, the user has {session.env.get(name)!r}")
            wait_exit(process)
        print("passed:", ", ".join(f"{name}={value}" for name, value in own.items()))


@scenario
def nothing_runs_through_a_shell(launcher):
    body = page(grid_link(0, "lesson", "javascript:tsShowYouTube('intro')"),
                grid_link(1, "licence", "javascript:ts_doit('VIEW_EULA')"))
    with Session(launcher, {INDEX: body}) as session:
        ran = session.marker("ran-through-a-shell")
        # A player that is no program (a Windows program on a disc mounted with every file executable)
        # and a licence that starts like a script: neither may run.
        for relative in ("Coursetta.exe", "eula.rtf"):
            path = session.disc / relative
            path.write_text(("#!/bin/sh\n" if relative == "eula.rtf" else "") + f"touch '{ran}.{relative}'\n")
            path.chmod(0o755)
        register_handlers(session, session.root / "data")
        process = session.start()
        window = wait_ready(session)
        click(window, *link_centre(0))
        # A player that is no Linux program is no player to the Linux launcher, and it says so.
        key(wait_window("^Error$"), "Return")
        poll(lambda: not windows("^Error$"), "the error box to close")
        click(window, *link_centre(1))
        # The licence goes to its viewer; by then the player's turn has long been decided.
        check(read_words(session.marker("licence"))[1:] == [str(session.disc / "eula.rtf")],
              f"the viewer got {session.marker('licence').read_text()!r}")
        stays_running(process, 0.5)
        started = sorted(p.name for p in session.markers.iterdir() if p.name.startswith(ran.name))
        check(not started, f"ran through a shell: {started}")


@scenario
def a_command_queued_behind_an_installer_does_nothing(launcher):
    queue = ("<button style='position:absolute;left:10px;top:10px;width:180px;height:60px' onclick=\""
             "ts_doit('INSTALL_APP'); ts_doit('INSTALL_EXTRA'); tsShowYouTube('after'); "
             "ts_weblink('https://example.com/after')\">go</button>")
    with Session(launcher, {INDEX: page(queue)}) as session:
        markers = stubbed_disc(session)
        process = session.start(ONLINE)
        click(wait_ready(session), *link_centre(0))
        read_words(markers["installer"])
        wait_exit(process, "the launcher to close after starting the installer")
        nothing_started(markers, "a command behind the installer", allowed=("installer",))


if __name__ == "__main__":
    sys.exit(scenarios.main())

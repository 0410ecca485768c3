#!/usr/bin/env python3
"""Runs a command on an X server of its own and answers the command's exit code.

    own_display.py WIDTHxHEIGHTxDEPTH COMMAND...

Xvfb picks a free display number itself and reports it through a pipe (-displayfd), so commands that
start at the same time never share a display or race for one, as they can when the number is guessed
beforehand from the lock files in /tmp. Only clients with the cookie in the authority file that the
command finds in XAUTHORITY are let in.

Where the machine allows it (root, mount namespaces), the server and the command get a folder of
their own in place of /tmp/.X11-unix. A server started with -displayfd leaves no lock file in /tmp, so
an X server elsewhere on the machine (in another network namespace, where our server's abstract
socket is not seen) may take the same number and replace the socket file; launchers that scenarios
start in network namespaces of their own reach the server only through that file.

The server never resets: by default an X server starts over
when its last client leaves, and a client that connects meanwhile (the next launcher of a scenario,
started right after the previous one ended) is turned away.
"""

import os
import secrets
import shutil
import struct
import subprocess
import sys
import tempfile


def authority_entry(cookie):
    """One entry that fits any display number of any host (family "wild", no address, no number), so
    it can be written before the server has picked its number."""
    def counted(data):
        return struct.pack(">H", len(data)) + data
    return struct.pack(">H", 0xFFFF) + counted(b"") + counted(b"") + counted(b"MIT-MAGIC-COOKIE-1") + counted(cookie)


SOCKETS = "/tmp/.X11-unix"
PRIVATE = "WELCOME_OWN_DISPLAY_SOCKETS"


def with_private_socket_folder():
    """Runs this script again in a mount namespace of its own with an empty SOCKETS folder; answers
    False where that cannot be done, and in the run that has it."""
    if os.environ.get(PRIVATE) or os.geteuid() != 0 or not shutil.which("unshare"):
        return False
    script = f'mount -t tmpfs -o mode=1777 tmpfs {SOCKETS} && exec "$@"'
    if subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c", script, "probe", "true"],
                      capture_output=True).returncode != 0:
        return False
    os.environ[PRIVATE] = "1"
    os.execvp("unshare", ["unshare", "-m", "--propagation", "private", "sh", "-c", script, "own_display",
                          sys.executable, os.path.abspath(__file__), *sys.argv[1:]])


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    with_private_socket_folder()
    screen, command = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory(prefix="welcome-display-") as folder:
        authority = os.path.join(folder, "Xauthority")
        with open(authority, "wb") as out:
            out.write(authority_entry(secrets.token_bytes(16)))
        log = open(os.path.join(folder, "Xvfb.log"), "w+")
        number_out, number_in = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(number_in), "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
             "-auth", authority],
            pass_fds=(number_in,), stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        os.close(number_in)
        # The server writes its number once it accepts connections; the pipe ends empty if it fails.
        with os.fdopen(number_out) as pipe:
            number = pipe.readline().strip()
        try:
            if not number.isdigit():
                log.seek(0)
                print("own_display: Xvfb did not start:\n" + log.read(), file=sys.stderr)
                return 1
            env = dict(os.environ, DISPLAY=":" + number, XAUTHORITY=authority)
            return subprocess.call(command, env=env)
        finally:
            server.terminate()
            server.wait()
            log.close()


if __name__ == "__main__":
    sys.exit(main())

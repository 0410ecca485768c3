#!/usr/bin/env python3
"""Proves that building the release's target builds every file the release installs from a build.

scripts/release builds only the target release_kit in each build folder of a fresh tree, then installs
the components "kit" and "check" from them. A file those install rules take from the build folder that
the build makes, but not on the way to release_kit, would be missing there, although a tree that built
everything first (scripts/test) packs it without a complaint. So: every such file must be among what
Ninja builds for release_kit. Files the build folder holds from configuring (no build step makes them)
need no build.

    check_release_targets.py BUILD-FOLDER [TARGET]
"""
import pathlib
import re
import subprocess
import sys

COMPONENTS = ("kit", "check")


def installed_files(build):
    """The files the install rules of the components take, from every install script of the build."""
    files = set()
    component_block = re.compile(r'if\(CMAKE_INSTALL_COMPONENT STREQUAL "([^"]+)" OR NOT CMAKE_INSTALL_COMPONENT\)')
    install = re.compile(r'file\(INSTALL DESTINATION .*? FILES((?:\s+"[^"]*")+)', re.S)
    for script in build.rglob("cmake_install.cmake"):
        text = script.read_text()
        blocks = list(component_block.finditer(text))
        for i, block in enumerate(blocks):
            if block.group(1) not in COMPONENTS:
                continue
            end = blocks[i + 1].start() if i + 1 < len(blocks) else len(text)
            for rule in install.finditer(text, block.end(), end):
                files.update(re.findall(r'"([^"]*)"', rule.group(1)))
    return files


def ninja(build, *arguments):
    return subprocess.run(["ninja", "-C", str(build), "-t", *arguments], check=True, capture_output=True,
                          text=True).stdout.splitlines()


def main():
    build = pathlib.Path(sys.argv[1]).resolve()
    target = sys.argv[2] if len(sys.argv) > 2 else "release_kit"
    # Every file some build step makes, and the commands that building the release's target runs: a
    # file is built on the way to the target when the command that writes it is one of them.
    made = {str((build / line.rsplit(": ", 1)[0]).resolve()) for line in ninja(build, "targets", "all")}
    needed = set(ninja(build, "commands", target))
    status = 0
    files = sorted(f for f in installed_files(build) if f.startswith(str(build) + "/"))
    if not files:
        print(f"FAIL no install rule of {', '.join(COMPONENTS)} takes a file from {build}")
        return 1
    for path in files:
        name = path[len(str(build)) + 1:]
        if path not in made:
            print(f"ok   {name} is written when the build is configured")
        elif set(ninja(build, "commands", "-s", name)) <= needed:
            print(f"ok   {name} is built by {target}")
        else:
            print(f"FAIL {name} is installed but not built by {target}: add its target to {target} "
                  "beside its install rule")
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())

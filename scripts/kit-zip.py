#!/usr/bin/env python3
"""Packs an installed release kit into a zip that is the same, byte for byte, whenever the same files go in.

    kit-zip.py STAGE_DIR TOP_FOLDER OUT.zip

Writes STAGE_DIR/SHA256SUMS first (every other file, sorted), then zips STAGE_DIR under TOP_FOLDER/:
entries sorted by name, every entry dated SOURCE_DATE_EPOCH (the release commit's time), file modes
reduced to 0755 for programs and 0644 for the rest, and no owner or extra time fields. Used by
scripts/release.
"""
import hashlib
import os
import stat
import sys
import time
import zipfile


def kit_entries(stage):
    """Every folder and file below stage, as sorted relative paths with "/" separators."""
    entries = []
    for root, dirs, files in os.walk(stage):
        rel = os.path.relpath(root, stage)
        for name in dirs + files:
            entries.append(name if rel == "." else f"{rel}/{name}".replace(os.sep, "/"))
    return sorted(entries)


def write_sums(stage):
    sums = os.path.join(stage, "SHA256SUMS")
    if os.path.exists(sums):
        os.remove(sums)
    lines = []
    for rel in kit_entries(stage):
        path = os.path.join(stage, rel)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                lines.append(f"{hashlib.sha256(f.read()).hexdigest()}  {rel}\n")
    with open(sums, "w", encoding="utf-8", newline="\n") as f:
        f.writelines(lines)


def zip_time():
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    # Zip dates start in 1980 and have two-second steps.
    return time.gmtime(max(epoch, 315532800))[:6]


def main():
    stage, top, out = sys.argv[1:4]
    write_sums(stage)
    date_time = zip_time()
    with zipfile.ZipFile(out + ".part", "w") as archive:
        for rel in [""] + kit_entries(stage):
            path = os.path.join(stage, rel)
            is_dir = os.path.isdir(path)
            name = f"{top}/{rel}" if rel else f"{top}/"
            if is_dir and not name.endswith("/"):
                name += "/"
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = 3  # Unix, so that unzip restores the modes below
            if is_dir:
                info.external_attr = (stat.S_IFDIR | 0o755) << 16 | 0x10
                archive.writestr(info, b"")
                continue
            executable = os.stat(path).st_mode & stat.S_IXUSR
            info.external_attr = (stat.S_IFREG | (0o755 if executable else 0o644)) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main()

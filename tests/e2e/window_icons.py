#!/usr/bin/env python3
"""Icon files for test discs, and the icon an X window shows (its _NET_WM_ICON), for both launchers' tests.

    window_icons.py write PATH SIDE:RRGGBB[:png] ...   writes an icon file with those pictures
    window_icons.py show WINDOW                        prints each picture of the window's icon as
                                                       "SIDE RRGGBB", its size and the colour at its middle
"""

import struct
import subprocess
import sys
import zlib


def bitmap_picture(side, colour):
    """A 32-bit bitmap with alpha, as icon files hold them: rows from the bottom, then an empty mask."""
    red, green, blue = colour
    header = struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytes((blue, green, red, 255)) * (side * side)
    mask = bytes((side + 31) // 32 * 4 * side)
    return header + pixels + mask


def png_picture(side, colour):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes((*colour, 255)) * side for _ in range(side))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def icon_file(pictures):
    """pictures: (side, (r, g, b), png) each."""
    data = [png_picture(side, colour) if png else bitmap_picture(side, colour) for side, colour, png in pictures]
    out = struct.pack("<HHH", 0, 1, len(data))
    offset = 6 + 16 * len(data)
    for (side, _, png), picture in zip(pictures, data):
        out += struct.pack("<BBBBHHII", side % 256, side % 256, 0, 0, 1, 32, len(picture), offset)
        offset += len(picture)
    return out + b"".join(data)


def window_icon(window):
    """{side: 'rrggbb'} of the pictures in the window's _NET_WM_ICON, the colour taken at the middle."""
    said = subprocess.run(["xprop", "-id", str(window), "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"],
                          capture_output=True, text=True, timeout=30).stdout
    if "=" not in said:
        return {}
    values = [int(value) for value in said.split("=", 1)[1].replace("\n", "").split(",") if value.strip()]
    pictures = {}
    while len(values) >= 2:
        width, height = values[0], values[1]
        pixels = values[2:2 + width * height]
        values = values[2 + width * height:]
        if width == 0 or len(pixels) < width * height:
            break
        middle = pixels[(height // 2) * width + width // 2]
        pictures[width if width == height else f"{width}x{height}"] = f"{middle & 0xFFFFFF:06x}"
    return pictures


def main(arguments):
    if len(arguments) >= 3 and arguments[0] == "write":
        pictures = []
        for picture in arguments[2:]:
            side, colour, *kind = picture.split(":")
            pictures.append((int(side), tuple(bytes.fromhex(colour)), kind == ["png"]))
        with open(arguments[1], "wb") as out:
            out.write(icon_file(pictures))
        return 0
    if len(arguments) == 2 and arguments[0] == "show":
        for side, colour in sorted(window_icon(arguments[1]).items(), key=lambda item: str(item[0])):
            print(side, colour)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Draws MAINICON, the launcher's icon: an installation disc seen from above.

Writes res/Welcome.ico with 16, 24, 32, 48 and 64 pixel images, each 32-bit with alpha, anti-aliased
by supersampling. Run it again after changing the picture; the build uses the checked-in result.
"""
import math
import struct
import sys
from pathlib import Path

SIZES = (16, 24, 32, 48, 64)
SUPERSAMPLE = 4


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def colour_at(x, y):
    """RGBA of the picture at (x, y) in unit coordinates, centre (0.5, 0.5)."""
    dx, dy = x - 0.5, y - 0.5
    r = math.hypot(dx, dy)
    if r > 0.48:
        return (0, 0, 0, 0)
    if r < 0.07:
        return (0, 0, 0, 0)  # the hole in the middle
    if r > 0.455:
        return (28, 54, 110, 255)  # rim
    if r < 0.095:
        return (200, 208, 220, 255)  # clamping ring
    if r < 0.26:
        # The printed label, a little lighter towards its outer edge.
        return mix((214, 78, 28), (240, 120, 52), (r - 0.095) / 0.165) + (255,)
    # Data area: a blue sweep with a light sheen across it.
    angle = math.atan2(dy, dx)
    sheen = max(0.0, math.cos(2 * (angle + math.pi / 4))) ** 6
    base = mix((40, 96, 190), (92, 156, 232), (r - 0.26) / 0.2)
    return mix(base, (236, 244, 255), 0.7 * sheen) + (255,)


def render(size):
    rows = []
    n = SUPERSAMPLE
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0, 0, 0, 0]
            for sj in range(n):
                for si in range(n):
                    c = colour_at((i + (si + 0.5) / n) / size, (j + (sj + 0.5) / n) / size)
                    a = c[3]
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            alpha = acc[3] / (n * n)
            if acc[3]:
                row.append(tuple(round(v / acc[3]) for v in acc[:3]) + (round(alpha),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bitmap_entry(size):
    """A BITMAPINFOHEADER image: bottom-up BGRA rows, then a 1-bit AND mask."""
    pixels = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for i, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[i // 8] |= 0x80 >> (i % 8)
        mask += bits
    return header + colour + bytes(mask)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("Welcome.ico")
    images = [bitmap_entry(s) for s in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, data in zip(SIZES, images):
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out.write_bytes(directory + entries + b"".join(images))


if __name__ == "__main__":
    main()

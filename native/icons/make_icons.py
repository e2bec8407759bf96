#!/usr/bin/env python3
"""Draws the application icon at every size the program and the desktop entry use.

The emblem: a rounded square in the brand green with a white page whose corner is folded, and
three text lines on it. Drawn with coverage sampling so the small sizes stay smooth; needs only
the standard library. Run it from this folder to regenerate the PNGs.
"""
import struct
import zlib

GREEN = (22, 122, 92)
GREEN_DARK = (14, 84, 63)
WHITE = (250, 250, 250)
LINE = (120, 160, 146)


def inside_rounded(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(u, v):
    """The colour at unit coordinates (0..1), or None for transparent."""
    if not inside_rounded(u, v, 0.04, 0.04, 0.96, 0.96, 0.2):
        return None
    # The page, with its top-right corner folded over.
    px0, py0, px1, py1, fold = 0.28, 0.2, 0.72, 0.8, 0.14
    if px0 <= u <= px1 and py0 <= v <= py1:
        if u - (px1 - fold) > v - py0:
            return GREEN_DARK
        if u >= px1 - fold and v <= py0 + fold:
            return (214, 228, 222)
        for ly, lx1 in ((0.44, 0.64), (0.55, 0.64), (0.66, 0.54)):
            if abs(v - ly) <= 0.025 and 0.35 <= u <= lx1:
                return LINE
        return WHITE
    t = v
    return tuple(int(GREEN[i] * (1 - 0.25 * t) + GREEN_DARK[i] * 0.25 * t) for i in range(3))


def render(size):
    samples = 4
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            acc = [0, 0, 0]
            covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size)
                    if c is not None:
                        covered += 1
                        for i in range(3):
                            acc[i] += c[i]
            if covered:
                row += bytes([acc[0] // covered, acc[1] // covered, acc[2] // covered,
                              255 * covered // (samples * samples)])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(render(size), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    for name, size in (("16x16", 16), ("24x24", 24), ("32x32", 32), ("48x48", 48),
                       ("64x64", 64), ("128x128", 128), ("128x128@2x", 256), ("256x256", 256)):
        with open(f"{name}.png", "wb") as out:
            out.write(png(size))

#!/usr/bin/env python3
"""Draws the program's pictures and writes them as PNG files beside this script.

Run it again after changing a colour or a size:  python3 resources/generate_pictures.py
Needs only Python's standard library.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp(value):
    return max(0, min(255, int(round(value))))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def rounded_rect_coverage(x, y, width, height, radius, inset=0.0):
    """Share of the pixel (x, y) inside a rounded rectangle, by 4 x 4 supersampling."""
    inside = 0
    for sy in range(4):
        for sx in range(4):
            px = x + (sx + 0.5) / 4.0
            py = y + (sy + 0.5) / 4.0
            left, top = inset, inset
            right, bottom = width - inset, height - inset
            r = max(0.0, radius - inset)
            cx = min(max(px, left + r), right - r)
            cy = min(max(py, top + r), bottom - r)
            if left <= px <= right and top <= py <= bottom and math.hypot(px - cx, py - cy) <= r:
                inside += 1
    return inside / 16.0


def button_face(width, height, top_colour, bottom_colour, rim_colour, glow_colour=None):
    """A rounded bar: a one-pixel rim, a vertical gradient inside, a faint
    highlight along the top and, when lit, a glow rising from the bottom."""
    radius = 8.0
    rows = []
    for y in range(height):
        row = []
        t = y / (height - 1)
        body = mix(top_colour, bottom_colour, t)
        if y < height * 0.45:
            body = mix(body, (255, 255, 255), 0.10 * (1.0 - y / (height * 0.45)))
        if glow_colour is not None:
            body = mix(body, glow_colour, 0.85 * t * t)
        for x in range(width):
            outer = rounded_rect_coverage(x, y, width, height, radius)
            inner = rounded_rect_coverage(x, y, width, height, radius, inset=1.5)
            colour = mix(rim_colour, body, inner)
            row.append((clamp(colour[0]), clamp(colour[1]), clamp(colour[2]), clamp(255 * outer)))
        rows.append(row)
    return rows


PICTURES = {
    # The header's command buttons: a dark bar, and the same bar lit red while pressed.
    "ButtonFace.png": (160, 48, dict(top_colour=(72, 72, 72), bottom_colour=(28, 28, 28),
                                     rim_colour=(12, 12, 12))),
    "ButtonFaceLit.png": (160, 48, dict(top_colour=(96, 24, 24), bottom_colour=(68, 4, 4),
                                        rim_colour=(30, 2, 2), glow_colour=(230, 40, 30))),
}


def main():
    for name, (width, height, style) in PICTURES.items():
        write_png(os.path.join(HERE, name), width, height, button_face(width, height, **style))
        print("wrote", name)


if __name__ == "__main__":
    main()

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


# ---------------------------------------------------------------------------
# Keyboards of the tuning editor.
#
# One key geometry serves every keyboard picture: the large one-octave
# keyboard of the tuning page's background and the red markers of the octave
# guides that must sit exactly on its keys, and the small page-cell keyboards
# with their markers. Coordinates of the large keyboard are page units (the
# tuning page is 790 x 450); its pictures are drawn at twice that resolution.

NOTE_IS_BLACK = [False, True, False, True, False, False, True, False, True, False, True, False]
WHITE_ORDER = [0, 2, 4, 5, 7, 9, 11]  # note classes of the seven white keys, left to right

MARKER_RED = (229, 48, 48)
MARKER_ALPHA = 225
ACCENT = (236, 150, 40)
OFF_WHITE = (236, 232, 222)


class KeyGeometry:
    """A one-octave keyboard: seven equal white keys over the full height and
    five black keys over the top. Black keys are given by their left edges."""

    def __init__(self, left, top, white_width, height, black_lefts, black_width, black_height):
        self.left = left
        self.top = top
        self.white_width = white_width
        self.height = height
        self.black_lefts = black_lefts  # by note class 1, 3, 6, 8, 10
        self.black_width = black_width
        self.black_height = black_height

    def key_rect(self, note_class):
        """(x0, y0, x1, y1) of the whole key."""
        if NOTE_IS_BLACK[note_class]:
            x0 = self.black_lefts[note_class]
            return (x0, self.top, x0 + self.black_width, self.top + self.black_height)
        i = WHITE_ORDER.index(note_class)
        x0 = self.left + i * self.white_width
        return (x0, self.top, x0 + self.white_width, self.top + self.height)

    def visible_rects(self, note_class, classes_present=range(12), inset=0.0):
        """Rectangles covering the part of the key that is seen: a white key
        without the black keys lying over it. inset shrinks the shape."""
        x0, y0, x1, y1 = self.key_rect(note_class)
        if NOTE_IS_BLACK[note_class]:
            return [(x0 + inset, y0 + inset, x1 - inset, y1 - inset)]
        lower = (x0 + inset, y0 + self.black_height + inset, x1 - inset, y1 - inset)
        # The top part runs between the neighbouring black keys.
        left, right = x0, x1
        for c in classes_present:
            if NOTE_IS_BLACK[c]:
                bx0, _, bx1, _ = self.key_rect(c)
                if bx0 < x0 < bx1:
                    left = bx1
                if bx0 < x1 < bx1:
                    right = bx0
        upper = (left + inset, y0 + inset, right - inset, y0 + self.black_height + inset)
        return [upper, lower]


# The large keyboard of the tuning page, in page units: x 113-563, y 168-348.
# The black keys are centred under the sliders of their notes (note slider
# x + 19 for 38-pixel sliders).
LARGE_BLACK_WIDTH = 40
LARGE_KEYBOARD = KeyGeometry(
    left=113, top=168, white_width=450 / 7, height=180,
    black_lefts={1: 171 - LARGE_BLACK_WIDTH / 2, 3: 249 - LARGE_BLACK_WIDTH / 2, 6: 363 - LARGE_BLACK_WIDTH / 2,
                 8: 434 - LARGE_BLACK_WIDTH / 2, 10: 505 - LARGE_BLACK_WIDTH / 2},
    black_width=LARGE_BLACK_WIDTH, black_height=102)

# The page cell: 42 x 16 pixels, white keys 6 wide, black keys 5 wide over the top 9.
CELL_KEYBOARD = KeyGeometry(left=0, top=0, white_width=6, height=16,
                            black_lefts={1: 3, 3: 10, 6: 21, 8: 27.5, 10: 34}, black_width=5, black_height=9)
CELL_LAST_OCTAVE_CLASSES = range(8)  # the last page ends at G (note 127)

# Where the pictures lie on the page, in page units, and their scale.
BACKGROUND_ORIGIN = (113, 0)   # drawn into 113, 0, 545, 349 at half size
OCTAVE_GUIDE_ORIGIN = (113, 163)  # each octave guide: 113, 163, 450 x 186


class Canvas:
    """RGBA pixels with straight alpha; shapes are composited over."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [[list(fill) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, alpha):
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        p = self.pixels[y][x]
        a_src = alpha / 255.0
        a_dst = p[3] / 255.0
        a_out = a_src + a_dst * (1.0 - a_src)
        if a_out <= 0:
            return
        for i in range(3):
            p[i] = (colour[i] * a_src + p[i] * a_dst * (1.0 - a_src)) / a_out
        p[3] = a_out * 255.0

    def fill_rect(self, x0, y0, x1, y1, colour, alpha=255):
        """Fills a rectangle with fractional edges, edge pixels by coverage.
        colour may be a function of y (in pixels) giving a colour."""
        for y in range(max(0, int(math.floor(y0))), min(self.height, int(math.ceil(y1)))):
            cy = min(y1, y + 1) - max(y0, y)
            if cy <= 0:
                continue
            c = colour(y) if callable(colour) else colour
            for x in range(max(0, int(math.floor(x0))), min(self.width, int(math.ceil(x1)))):
                cx = min(x1, x + 1) - max(x0, x)
                if cx > 0:
                    self.blend(x, y, c, alpha * cx * cy)

    def rows(self):
        return [[(clamp(r), clamp(g), clamp(b), clamp(a)) for r, g, b, a in row] for row in self.pixels]


def to_picture(rect, origin, scale):
    x0, y0, x1, y1 = rect
    return ((x0 - origin[0]) * scale, (y0 - origin[1]) * scale, (x1 - origin[0]) * scale, (y1 - origin[1]) * scale)


def draw_keyboard(canvas, geometry, origin, scale, classes, white, black, gap, white_shade=None):
    """Keys as rectangles in page units, mapped into the canvas. White keys
    leave a gap of `gap` pixels to their right-hand neighbour."""
    for c in classes:
        if not NOTE_IS_BLACK[c]:
            x0, y0, x1, y1 = to_picture(geometry.key_rect(c), origin, scale)
            canvas.fill_rect(x0, y0, x1 - gap, y1, white_shade or white)
    for c in classes:
        if NOTE_IS_BLACK[c]:
            x0, y0, x1, y1 = to_picture(geometry.key_rect(c), origin, scale)
            canvas.fill_rect(x0, y0, x1, y1, black)


def draw_marker(canvas, geometry, origin, scale, note_class, classes_present, inset, gap=0):
    """The visible shape of the key, shrunk by inset (page units); white keys
    also leave out the gap the keyboard drawing leaves at their right."""
    for x0, y0, x1, y1 in geometry.visible_rects(note_class, classes_present, inset):
        if not NOTE_IS_BLACK[note_class] and x1 >= geometry.key_rect(note_class)[2] - inset:
            x1 -= gap
        canvas.fill_rect(*to_picture((x0, y0, x1, y1), origin, scale), MARKER_RED, MARKER_ALPHA)


# A small block font for the captions: 5 x 7 cells, only the letters used.
GLYPHS = {
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    " ": ["00000"] * 7,
}


def draw_text(canvas, text, x, y, cell, colour):
    """Returns the x after the text."""
    for ch in text:
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    canvas.fill_rect(x + col * cell, y + row * cell, x + (col + 1) * cell, y + (row + 1) * cell, colour)
        x += 7 * cell
    return x


def captioned_line(canvas, text, caption_top_page):
    """A caption in the accent colour at the left, a thin line after it."""
    scale = 2
    cell = 3
    y = (caption_top_page - BACKGROUND_ORIGIN[1]) * scale
    end = draw_text(canvas, text, 0, y, cell, ACCENT)
    mid = y + 3.5 * cell
    canvas.fill_rect(end + 6, mid - 1, canvas.width, mid + 1, ACCENT, 150)


def page_background():
    scale = 2
    canvas = Canvas(1090, 696)
    captioned_line(canvas, "USER SCALE", 20)
    captioned_line(canvas, "USER OCTAVE", 84)
    kb = LARGE_KEYBOARD
    # A dark frame behind the keys.
    frame = to_picture((kb.left, kb.top, kb.left + 7 * kb.white_width, kb.top + kb.height), BACKGROUND_ORIGIN, scale)
    canvas.fill_rect(frame[0], frame[1] - 6, frame[2], frame[3], (18, 18, 18))
    top = frame[1]
    span = frame[3] - frame[1]

    def ivory(y):
        return mix((244, 241, 233), (214, 209, 198), max(0.0, (y - top) / span) ** 2)

    def ebony(y):
        t = max(0.0, min(1.0, (y - top) / (kb.black_height * scale)))
        return mix((58, 58, 60), (22, 22, 24), t)

    draw_keyboard(canvas, kb, BACKGROUND_ORIGIN, scale, range(12), None, ebony, gap=3, white_shade=ivory)
    return canvas


def octave_guide_marker(note_class):
    canvas = Canvas(900, 372)
    draw_marker(canvas, LARGE_KEYBOARD, OCTAVE_GUIDE_ORIGIN, 2, note_class, range(12), inset=2)
    return canvas


def cell_keyboard(classes, width=42):
    canvas = Canvas(width, 16)
    draw_keyboard(canvas, CELL_KEYBOARD, (0, 0), 1, classes, (196, 196, 196), (52, 52, 52), gap=1)
    return canvas


def cell_marker(note_class, classes_present):
    canvas = Canvas(84, 32)
    draw_marker(canvas, CELL_KEYBOARD, (0, 0), 2, note_class, classes_present, inset=0, gap=1)
    return canvas


def pane_texture():
    """A dark-grey panel with a faint horizontal grain."""
    width, height = 2160, 458
    seed = 12345
    rows = []
    for y in range(height):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        grain = ((seed >> 16) % 7) - 3
        base = 50 + grain - 10 * (y / height)
        rows.append((base, base, base + 2))
    canvas = Canvas(1, 1)
    canvas.width, canvas.height = width, height
    canvas.pixels = [[[r, g, b, 255]] * width for r, g, b in rows]
    return canvas


NOTE_FILE_NAMES = ["C", "Cs", "D", "Ds", "E", "F", "Fs", "G", "Gs", "A", "As", "B"]


def keyboard_pictures():
    pictures = {
        "TuningPageBackground.png": page_background(),
        "TuningPaneTexture.png": pane_texture(),
        "KbdOctave.png": cell_keyboard(range(12)),
        "KbdLastOctave.png": cell_keyboard(CELL_LAST_OCTAVE_CLASSES),
        "KbdGuideMarker127.png": cell_marker(7, CELL_LAST_OCTAVE_CLASSES),
    }
    for c in range(12):
        pictures["KbdGuideMarker" + NOTE_FILE_NAMES[c] + ".png"] = cell_marker(c, range(12))
        pictures["OctGuideMarker" + NOTE_FILE_NAMES[c] + ".png"] = octave_guide_marker(c)
    return pictures


def main():
    for name, (width, height, style) in PICTURES.items():
        write_png(os.path.join(HERE, name), width, height, button_face(width, height, **style))
        print("wrote", name)
    for name, canvas in keyboard_pictures().items():
        write_png(os.path.join(HERE, name), canvas.width, canvas.height, canvas.rows())
        print("wrote", name)


if __name__ == "__main__":
    main()

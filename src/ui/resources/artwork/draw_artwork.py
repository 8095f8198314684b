#!/usr/bin/env python3
"""Draws the dialog's artwork and writes it next to the resource script.

    python3 draw_artwork.py            # writes ../app.ico, ../agency_logo.bmp, ../pointing_hand.cur
    python3 draw_artwork.py --preview DIR   # also writes enlarged PNG previews (needs ImageMagick)

The outputs are committed; the build only reads them. Everything but the
logo's lettering is drawn here with the standard library. The lettering is
rendered once by ImageMagick's `convert` as a grey coverage mask, because a
real typeface reads better at 20 pixels than anything hand-drawn.

The motif throughout is a road running into the distance on the agency's
deep blue, with an amber centre line.
"""

import argparse
import os
import struct
import subprocess
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

# The agency's colours for the 24-bit logo.
DEEP_BLUE = (22, 58, 112)
ROAD_WHITE = (255, 255, 255)
ASPHALT = (118, 128, 140)
FIELD_GREEN = (46, 125, 50)
AMBER = (240, 165, 0)
WHITE = (255, 255, 255)

# The 16 colours of the standard VGA palette, which every 4-bit Windows icon
# and cursor is drawn in; index order is the one Windows itself uses.
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, GREEN, SILVER, GREY = VGA[0], VGA[4], VGA[2], VGA[7], VGA[8]
YELLOW, BLUE, VGA_WHITE = VGA[11], VGA[12], VGA[15]


# --- Scene rendering -------------------------------------------------------

def render(width, height, layers, samples=4, blend=True, background=None):
    """Rasterises `layers` (painted in order; each a (inside(x, y), colour)
    pair in pixel coordinates) with samples x samples points per pixel.

    blend=True averages the samples (anti-aliased true colour); blend=False
    takes the colour most samples agree on, so a palette image keeps crisp
    edges instead of invented in-between colours. None stands for
    transparent."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            hits = []
            for sy in range(samples):
                for sx in range(samples):
                    x = px + (sx + 0.5) / samples
                    y = py + (sy + 0.5) / samples
                    colour = background
                    for inside, layer_colour in layers:
                        if inside(x, y):
                            colour = layer_colour
                    hits.append(colour)
            if blend:
                opaque = [c for c in hits if c is not None]
                if not opaque:
                    row.append(None)
                    continue
                row.append(tuple(round(sum(c[i] for c in opaque) / len(opaque)) for i in range(3)))
            else:
                row.append(Counter(hits).most_common(1)[0][0])
        rows.append(row)
    return rows


def rounded_square(left, top, size, radius):
    right, bottom = left + size, top + size

    def inside(x, y):
        if not (left <= x < right and top <= y < bottom):
            return False
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


class Road:
    """A road seen from the driver's seat: it leaves the bottom edge wide and
    bends to the right as it narrows towards the horizon. All measures are
    fractions of the tile, so one road serves every size."""

    def __init__(self, left, top, size):
        self.left, self.top, self.size = left, top, size
        self.horizon = 0.36  # where the road vanishes, as a fraction of the tile

    def _t(self, y):
        # 0 at the horizon, 1 at the bottom edge of the tile.
        return (y - self.top - self.horizon * self.size) / ((1 - self.horizon) * self.size)

    def _centre(self, t):
        # A gentle bend: far end right of centre, near end just left of it.
        return self.left + self.size * (0.56 - 0.16 * t ** 1.6)

    def _half_width(self, t):
        return self.size * (0.012 + 0.27 * t ** 1.15)

    def ground(self, x, y):
        return self._t(y) >= 0

    def surface(self, x, y):
        t = self._t(y)
        return 0 <= t <= 1.2 and abs(x - self._centre(t)) <= self._half_width(t)

    def edge_lines(self, width):
        """White edge lines `width` pixels wide; far off, where the road is
        narrower than two lines, the lines merge into one."""
        def inside(x, y):
            t = self._t(y)
            if not 0 <= t <= 1.2:
                return False
            half = self._half_width(t)
            return half - width <= abs(x - self._centre(t)) <= half
        return inside

    def centre_line(self, dash_count, width_fraction=0.10):
        def inside(x, y):
            t = self._t(y)
            if not 0.08 <= t <= 1.2:
                return False
            # Dashes shorten with distance: space them evenly in sqrt(t).
            phase = (t ** 0.5 * dash_count) % 1.0
            return phase < 0.55 and abs(x - self._centre(t)) <= self._half_width(t) * width_fraction
        return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def thick_polyline(points, half_width):
    def near_segment(x, y, a, b):
        (ax, ay), (bx, by) = a, b
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        qx, qy = ax + t * dx, ay + t * dy
        return (x - qx) ** 2 + (y - qy) ** 2 <= half_width * half_width
    return lambda x, y: any(near_segment(x, y, points[i], points[i + 1]) for i in range(len(points) - 1))


# --- The three pictures ----------------------------------------------------

def icon_image(size):
    """The application icon in VGA colours: a grey road with white edges and
    a yellow centre line on a navy tile; the 32-pixel image adds a green tick
    for 'activate'."""
    margin = 1 if size == 32 else 0
    tile_size = size - 2 * margin
    tile = rounded_square(margin, margin, tile_size, tile_size * 0.18)
    road = Road(margin, margin, tile_size)
    big = size == 32
    layers = [
        (tile, NAVY),
        (lambda x, y: tile(x, y) and road.ground(x, y), GREEN),
        (lambda x, y: tile(x, y) and road.surface(x, y), GREY),
        (lambda x, y: tile(x, y) and road.edge_lines(1.25 if big else 0.8)(x, y), VGA_WHITE),
        (lambda x, y: tile(x, y) and road.centre_line(3 if big else 2, 0.18 if big else 0.22)(x, y), YELLOW),
    ]
    if big:
        layers += [
            (disc(24.5, 24.5, 7.2), BLACK),
            (disc(24.5, 24.5, 6.2), VGA_WHITE),
            (thick_polyline([(21.4, 24.7), (23.7, 27.0), (27.8, 22.0)], 1.1), GREEN),
        ]
    return render(size, size, layers, samples=6, blend=False)


def text_mask(text, width, height, pointsize, font):
    """Grey coverage (0..255) of `text` drawn by ImageMagick, width x height."""
    command = ["convert", "-size", f"{width}x{height}", "xc:black", "-font", font,
               "-pointsize", str(pointsize), "-fill", "white", "-gravity", "West",
               "-annotate", "+0+0", text, "-depth", "8", "gray:-"]
    data = subprocess.run(command, check=True, capture_output=True).stdout
    if len(data) != width * height:
        sys.exit(f"convert returned {len(data)} bytes for a {width}x{height} mask")
    return [list(data[r * width:(r + 1) * width]) for r in range(height)]


def logo_image(font):
    """165 x 34 on white (it sits on the dialog's white title band): the road
    emblem, then the agency's name in deep blue over an amber rule."""
    width, height = 165, 34
    road = Road(2, 2, 30)
    tile = rounded_square(2, 2, 30, 6)
    layers = [
        (tile, DEEP_BLUE),
        (lambda x, y: tile(x, y) and road.ground(x, y), FIELD_GREEN),
        (lambda x, y: tile(x, y) and road.surface(x, y), ASPHALT),
        (lambda x, y: tile(x, y) and road.edge_lines(1.1)(x, y), ROAD_WHITE),
        (lambda x, y: tile(x, y) and road.centre_line(3, 0.12)(x, y), AMBER),
        (lambda x, y: 41 <= x < 158 and 28 <= y < 30, AMBER),
    ]
    pixels = render(width, height, layers, samples=4, blend=True, background=WHITE)
    # The lettering, blended over the picture by its coverage.
    mask = text_mask("Corvane", 118, 27, 29, font)
    for y in range(27):
        for x in range(118):
            a = mask[y][x] / 255.0
            if a:
                px, py = 40 + x, y
                base = pixels[py][px]
                pixels[py][px] = tuple(round(base[i] * (1 - a) + DEEP_BLUE[i] * a) for i in range(3))
    return pixels


# The pointing hand, one character a pixel: K outline, W fill, S shade,
# '.' transparent. The tip of the index finger is the hot spot (12, 1).
HAND = """
................................
...........KKK..................
..........KWWSK.................
..........KWWSK.................
..........KWWSK.................
..........KWWSK.................
..........KWWSK.................
..........KWWSKKK...............
..........KWWSKWSKKK............
..........KWWSKWSKWSKK..........
..........KWWSKWSKWSKWK.........
.......KK.KWWWKWSKWSKWSK........
......KWWKKWWWWWSKWSKWSK........
......KWWWKWWWWWWWWWWWSK........
.......KWWWWWWWWWWWWWWSK........
.......KWWWWWWWWWWWWWWSK........
........KWWWWWWWWWWWWWSK........
........KWWWWWWWWWWWWWSK........
.........KWWWWWWWWWWWSK.........
.........KWWWWWWWWWWWSK.........
..........KWWWWWWWWWSK..........
..........KKKKKKKKKKKK..........
..........KSSSSSSSSSSK..........
..........KKKKKKKKKKKK..........
"""
HAND_COLOURS = {"K": BLACK, "W": VGA_WHITE, "S": SILVER, ".": None}
HAND_HOT_SPOT = (12, 1)


def hand_image():
    lines = [line for line in HAND.strip("\n").split("\n")]
    rows = [[HAND_COLOURS[c] for c in line.ljust(32, ".")] for line in lines]
    rows += [[None] * 32 for _ in range(32 - len(rows))]
    return rows


# --- File formats ----------------------------------------------------------

def bmp_24(pixels):
    """A bottom-up 24-bit BMP file (BITMAPFILEHEADER + BITMAPINFOHEADER)."""
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        body += line + b"\0" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info))
    return header + info + body


def dib_4bit(pixels):
    """The image part of an icon or cursor entry: a 4-bit DIB whose header
    gives twice the height (colour bits followed by the AND mask), the VGA
    palette, the colour bits and the 1-bit transparency mask."""
    size = len(pixels)
    index = {colour: i for i, colour in enumerate(VGA)}
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor_bits, and_bits = bytearray(), bytearray()
    for row in reversed(pixels):
        nibbles = [0 if c is None else index[c] for c in row]
        line = bytearray((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))
        xor_bits += line + b"\0" * (xor_stride - len(line))
        mask = bytearray((size + 7) // 8)
        for x, c in enumerate(row):
            if c is None:
                mask[x // 8] |= 0x80 >> (x % 8)
        and_bits += mask + b"\0" * (and_stride - len(mask))
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                       len(xor_bits) + len(and_bits), 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA)
    return info + palette + xor_bits + and_bits


def icon_file(images, kind=1, hot_spots=None):
    """An .ico (kind 1) or .cur (kind 2) holding 4-bit images. For a cursor the
    directory's planes and bit-count fields carry the hot spot instead."""
    header = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = bytearray(), bytearray()
    for n, pixels in enumerate(images):
        blob = dib_4bit(pixels)
        size = len(pixels)
        if kind == 1:
            field1, field2 = 1, 4
        else:
            field1, field2 = hot_spots[n]
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 16, 0, field1, field2, len(blob), offset)
        blobs += blob
        offset += len(blob)
    return header + bytes(entries) + bytes(blobs)


def write_preview(pixels, path, scale):
    """An enlarged PNG for looking at the artwork (transparent shown as a
    light check pattern). Goes through a PPM and ImageMagick."""
    height, width = len(pixels), len(pixels[0])
    ppm = bytearray(f"P6 {width} {height} 255\n".encode())
    for y, row in enumerate(pixels):
        for x, c in enumerate(row):
            if c is None:
                c = (235, 235, 235) if (x // 4 + y // 4) % 2 else (210, 210, 210)
            ppm += bytes(c)
    subprocess.run(["convert", "ppm:-", "-filter", "point", "-resize", f"{scale * 100}%", path],
                   input=bytes(ppm), check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--preview", metavar="DIR", help="also write enlarged PNGs here")
    parser.add_argument("--font", default="/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf")
    args = parser.parse_args()

    icon32, icon16 = icon_image(32), icon_image(16)
    logo = logo_image(args.font)
    hand = hand_image()

    with open(os.path.join(OUT, "app.ico"), "wb") as f:
        f.write(icon_file([icon32, icon16]))
    with open(os.path.join(OUT, "agency_logo.bmp"), "wb") as f:
        f.write(bmp_24(logo))
    with open(os.path.join(OUT, "pointing_hand.cur"), "wb") as f:
        f.write(icon_file([hand], kind=2, hot_spots=[HAND_HOT_SPOT]))

    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        write_preview(icon32, os.path.join(args.preview, "icon32.png"), 8)
        write_preview(icon16, os.path.join(args.preview, "icon16.png"), 8)
        write_preview(logo, os.path.join(args.preview, "logo.png"), 4)
        write_preview(hand, os.path.join(args.preview, "hand.png"), 8)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the capture application's artwork: the 24-bit button, label, placeholder, logo and
badge bitmaps and the application icon. Standard library only; run from this folder:

    python3 make_artwork.py

Every picture is made of simple shapes given in its own design units and rendered with 4 x 4
(small pictures) or 2 x 2 (large ones) samples per pixel, so edges stay smooth at any size.
The outputs in art/ are committed; the resource script refers to them."""
import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "art")

# Colours (R, G, B).
FACE_TOP, FACE_BOTTOM = (214, 221, 223), (176, 186, 189)       # silver face, as the drop-down's base colour
HOVER_TOP, HOVER_BOTTOM = (222, 250, 255), (168, 228, 244)     # lighter, cyan-tinted face
PRESSED_TOP, PRESSED_BOTTOM = (150, 160, 164), (182, 191, 194)
BORDER = (96, 106, 116)
PRESSED_BORDER = (60, 68, 78)
INK = (38, 46, 58)
INK_SOFT = (92, 104, 118)
DISABLED_INK = (150, 156, 162)
LIGHT = (236, 242, 244)
RED = (222, 28, 28)
RECORD_FRAME = (236, 84, 36)
LENS = (52, 96, 150)


# --- shapes: predicates over design coordinates, each with a bounding box ------------------

class Shape:
    def __init__(self, inside, box):
        self.inside = inside
        self.box = box  # (x0, y0, x1, y1) in design units


def rect(x0, y0, x1, y1):
    return Shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1))


def round_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return Shape(inside, (x0, y0, x1, y1))


def disk(cx, cy, r):
    return Shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r))


def ring(cx, cy, r0, r1):
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        return r0 * r0 <= d <= r1 * r1
    return Shape(inside, (cx - r1, cy - r1, cx + r1, cy + r1))


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return Shape(inside, (min(xs), min(ys), max(xs), max(ys)))


def line(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9
    half = width / 2.0

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half
    return Shape(inside, (min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half))


def gear(cx, cy, r_body, r_teeth, r_hole, teeth=8):
    def inside(x, y):
        r = math.hypot(x - cx, y - cy)
        if r <= r_hole or r > r_teeth:
            return False
        if r <= r_body:
            return True
        a = (math.atan2(y - cy, x - cx) / (2 * math.pi) * teeth) % 1.0
        return 0.25 <= a < 0.75
    return Shape(inside, (cx - r_teeth, cy - r_teeth, cx + r_teeth, cy + r_teeth))


def union(*shapes):
    box = (min(s.box[0] for s in shapes), min(s.box[1] for s in shapes),
           max(s.box[2] for s in shapes), max(s.box[3] for s in shapes))
    return Shape(lambda x, y: any(s.box[0] <= x <= s.box[2] and s.box[1] <= y <= s.box[3] and s.inside(x, y)
                                  for s in shapes), box)


# --- a bitmap font for labels and the logo: 6 x 10 cells, bold strokes --------------------

GLYPHS = {
    "0": [".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."],
    "1": ["..##..", ".###..", "####..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "######"],
    "2": [".####.", "##..##", "....##", "....##", "...##.", "..##..", ".##...", "##....", "##....", "######"],
    "3": [".####.", "##..##", "....##", "....##", "..###.", "....##", "....##", "....##", "##..##", ".####."],
    "4": ["...##.", "..###.", ".####.", "##.##.", "##.##.", "######", "...##.", "...##.", "...##.", "...##."],
    "5": ["######", "##....", "##....", "#####.", "....##", "....##", "....##", "....##", "##..##", ".####."],
    "6": [".####.", "##..##", "##....", "##....", "#####.", "##..##", "##..##", "##..##", "##..##", ".####."],
    "7": ["######", "....##", "....##", "...##.", "...##.", "..##..", "..##..", ".##...", ".##...", ".##..."],
    "8": [".####.", "##..##", "##..##", "##..##", ".####.", "##..##", "##..##", "##..##", "##..##", ".####."],
    "9": [".####.", "##..##", "##..##", "##..##", "##..##", ".#####", "....##", "....##", "##..##", ".####."],
    "x": ["......", "......", "......", "......", "##..##", ".####.", "..##..", "..##..", ".####.", "##..##"],
    "O": [".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."],
    "R": ["#####.", "##..##", "##..##", "##..##", "#####.", "####..", "##.##.", "##..##", "##..##", "##..##"],
    "V": ["##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####.", ".####.", "..##..", "..##.."],
}
GLYPH_W, GLYPH_H, GLYPH_GAP = 6, 10, 1


def text_shapes(text, x, y, cell=1.0, gap=GLYPH_GAP):
    shapes = []
    for i, ch in enumerate(text):
        gx = x + i * (GLYPH_W + gap) * cell
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    shapes.append(rect(gx + col * cell, y + row * cell, gx + (col + 1) * cell, y + (row + 1) * cell))
    return union(*shapes)


def text_width(text, cell=1.0, gap=GLYPH_GAP):
    return (len(text) * (GLYPH_W + gap) - gap) * cell


# --- rendering --------------------------------------------------------------------------

class Picture:
    def __init__(self, width, height, scale=1.0, samples=4):
        self.w, self.h = width, height
        self.scale = scale  # pixels per design unit
        self.samples = samples
        self.px = [[(0, 0, 0)] * width for _ in range(height)]
        self.alpha = [[0.0] * width for _ in range(height)]

    def gradient(self, top, bottom, y0=0, y1=None):
        y1 = self.h if y1 is None else y1
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            self.px[y] = [c] * self.w
            self.alpha[y] = [1.0] * self.w

    def paint(self, shape, colour, opacity=1.0):
        s = self.scale
        n = self.samples
        x0 = max(0, int(math.floor(shape.box[0] * s)) - 1)
        y0 = max(0, int(math.floor(shape.box[1] * s)) - 1)
        x1 = min(self.w, int(math.ceil(shape.box[2] * s)) + 1)
        y1 = min(self.h, int(math.ceil(shape.box[3] * s)) + 1)
        for py in range(y0, y1):
            row = self.px[py]
            arow = self.alpha[py]
            for px in range(x0, x1):
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        if shape.inside((px + (sx + 0.5) / n) / s, (py + (sy + 0.5) / n) / s):
                            hits += 1
                if hits:
                    a = opacity * hits / (n * n)
                    row[px] = tuple(round(c0 + (c1 - c0) * a) for c0, c1 in zip(row[px], colour))
                    arow[px] = arow[px] + (1.0 - arow[px]) * a

    def save_bmp(self, name):
        row_bytes = self.w * 3
        pad = (4 - row_bytes % 4) % 4
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            for r, g, b in self.px[y]:
                data += bytes((b, g, r))
            data += b"\0" * pad
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(header + info + data)

    def icon_image(self):
        """The picture as an icon image: 32-bit BGRA bottom-up, then the AND mask."""
        xor = bytearray()
        mask = bytearray()
        mask_row = ((self.w + 31) // 32) * 4
        for y in range(self.h - 1, -1, -1):
            bits = bytearray(mask_row)
            for x in range(self.w):
                r, g, b = self.px[y][x]
                a = round(self.alpha[y][x] * 255)
                xor += bytes((b, g, r, a))
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        return info + xor + mask


def save_icon(name, pictures):
    images = [p.icon_image() for p in pictures]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for p, img in zip(pictures, images):
        out += struct.pack("<BBBBHHII", p.w % 256, p.h % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(out + b"".join(images))


# --- the button face and the symbols (design units: 40 x 30) -----------------------------

def face(pic, look):
    top, bottom, border = {
        "normal": (FACE_TOP, FACE_BOTTOM, BORDER),
        "hover": (HOVER_TOP, HOVER_BOTTOM, BORDER),
        "pressed": (PRESSED_TOP, PRESSED_BOTTOM, PRESSED_BORDER),
    }[look]
    pic.gradient(top, bottom)
    w, h = pic.w, pic.h
    for x in range(w):
        pic.px[0][x] = border
        pic.px[h - 1][x] = border
    for y in range(h):
        pic.px[y][0] = border
        pic.px[y][w - 1] = border
    if look == "pressed":  # inset: a dark inner line at the top and left
        for x in range(1, w - 1):
            pic.px[1][x] = INK_SOFT
        for y in range(1, h - 1):
            pic.px[y][1] = INK_SOFT
    else:  # a light inner line at the top and left
        for x in range(1, w - 1):
            pic.px[1][x] = LIGHT
        for y in range(1, h - 1):
            pic.px[y][1] = LIGHT


def camera(pic, ink, dx=0.0, dy=0.0):
    pic.paint(round_rect(9 + dx, 10 + dy, 31 + dx, 24 + dy, 2.5), ink)
    pic.paint(round_rect(15 + dx, 7 + dy, 23 + dx, 11 + dy, 1.2), ink)
    pic.paint(disk(20 + dx, 17 + dy, 5.2), LIGHT)
    pic.paint(disk(20 + dx, 17 + dy, 3.8), LENS)
    pic.paint(disk(19 + dx, 16 + dy, 1.2), LIGHT)
    pic.paint(rect(26 + dx, 12 + dy, 29 + dx, 13.6 + dy), LIGHT)


def video_camera(pic, ink, dx=0.0, dy=0.0):
    pic.paint(disk(12 + dx, 8.5 + dy, 3.3), ink)
    pic.paint(disk(20 + dx, 8.5 + dy, 3.3), ink)
    pic.paint(disk(12 + dx, 8.5 + dy, 1.2), LIGHT)
    pic.paint(disk(20 + dx, 8.5 + dy, 1.2), LIGHT)
    pic.paint(round_rect(7 + dx, 12 + dy, 26 + dx, 24 + dy, 2.0), ink)
    pic.paint(polygon([(25 + dx, 16 + dy), (33 + dx, 12 + dy), (33 + dx, 24 + dy), (25 + dx, 20 + dy)]), ink)
    pic.paint(rect(10 + dx, 15 + dy, 16 + dx, 17 + dy), LIGHT)


def waste_bin(pic, ink):
    pic.paint(round_rect(17, 5, 23, 8.5, 1.0), ink)
    pic.paint(rect(18.5, 6.5, 21.5, 8.5), LIGHT)
    pic.paint(round_rect(11, 8, 29, 11, 1.0), ink)
    pic.paint(polygon([(12.5, 12), (27.5, 12), (26, 26), (14, 26)]), ink)
    for x in (16.5, 20, 23.5):
        pic.paint(line(x, 14.5, x, 23.5, 1.4), LIGHT)


def gear_wheel(pic, ink):
    pic.paint(gear(20, 15, 7.5, 10.5, 3.0, teeth=8), ink)
    pic.paint(ring(20, 15, 3.0, 4.2), INK_SOFT)


def button(name, look, symbol, ink=INK, frame=None, dot=False):
    pic = Picture(40, 30)
    face(pic, look)
    if frame:
        for inset in (1, 2):
            for x in range(inset, 40 - inset):
                pic.px[inset][x] = frame
                pic.px[29 - inset][x] = frame
            for y in range(inset, 30 - inset):
                pic.px[y][inset] = frame
                pic.px[y][39 - inset] = frame
    symbol(pic, ink)
    if dot:
        pic.paint(disk(33.5, 7, 4.0), RED)
        pic.paint(disk(32.5, 6, 1.3), (255, 160, 160))
    pic.save_bmp(name)


def resolution_label(name, text, look):
    pic = Picture(90, 30)
    face(pic, look)
    shift = 1 if look == "pressed" else 0
    area = 72  # left of the separator
    tx = 2 + (area - 2 - text_width(text)) / 2.0 + shift
    ty = 10 + shift
    pic.paint(text_shapes(text, tx, ty), INK)
    pic.paint(rect(73, 6, 74, 24), INK_SOFT)
    pic.paint(polygon([(77 + shift, 12.5 + shift), (86 + shift, 12.5 + shift), (81.5 + shift, 18 + shift)]), INK)
    pic.save_bmp(name)


def placeholder(name, width, height):
    # Design units: 160 x 120, scaled to the picture.
    pic = Picture(width, height, scale=width / 160.0, samples=2)
    pic.gradient((26, 32, 42), (54, 63, 77))
    glyph = (84, 96, 112)
    pic.paint(round_rect(50, 42, 110, 82, 6), glyph)
    pic.paint(round_rect(66, 34, 86, 44, 3), glyph)
    pic.paint(disk(80, 62, 15), (40, 47, 58))
    pic.paint(disk(80, 62, 11), (66, 110, 160))
    pic.paint(disk(76, 58, 3.5), (150, 180, 210))
    pic.paint(rect(96, 48, 104, 52), (120, 132, 148))
    pic.save_bmp(name)


def logo():
    pic = Picture(80, 30)
    pic.gradient((255, 255, 255), (255, 255, 255))
    cell = 1.6
    tx = (80 - text_width("ORVO", cell)) / 2.0
    pic.paint(text_shapes("ORVO", tx, 3, cell), (24, 72, 140))
    pic.paint(line(10, 25.5, 70, 25.5, 2.0), (70, 200, 230))
    pic.save_bmp("logo.bmp")


def video_badge():
    pic = Picture(16, 16)
    pic.gradient((24, 24, 28), (24, 24, 28))
    for x in (1, 5, 9, 13):
        pic.paint(rect(x, 1, x + 2, 3), (235, 235, 235))
        pic.paint(rect(x, 13, x + 2, 15), (235, 235, 235))
    pic.paint(rect(2, 4.5, 14, 11.5), (120, 190, 240))
    pic.paint(polygon([(6, 5.5), (11, 8), (6, 10.5)]), (24, 24, 28))
    pic.save_bmp("video_badge.bmp")


def app_icon():
    pictures = []
    for size in (48, 32, 16):
        pic = Picture(size, size, scale=size / 32.0, samples=4)
        pic.paint(round_rect(10, 25, 22, 29, 1.5), (70, 78, 90))
        pic.paint(rect(14.5, 20, 17.5, 26), (70, 78, 90))
        pic.paint(disk(16, 13, 11.5), (40, 48, 60))
        pic.paint(disk(16, 13, 10.2), (200, 210, 216))
        pic.paint(disk(16, 13, 6.5), (30, 36, 46))
        pic.paint(disk(16, 13, 4.6), LENS)
        pic.paint(disk(14.5, 11.5, 1.6), (200, 225, 250))
        pic.paint(disk(24.5, 6, 1.6), RED)
        pictures.append(pic)
    save_icon("corvasel.ico", pictures)


def main():
    os.makedirs(OUT, exist_ok=True)
    for look, suffix in (("normal", ""), ("hover", "_hover")):
        button("snap%s.bmp" % suffix, look, camera)
        button("record%s.bmp" % suffix, look, video_camera)
        button("delete%s.bmp" % suffix, look, waste_bin)
        button("properties%s.bmp" % suffix, look, gear_wheel)
    button("recording.bmp", "hover", video_camera, frame=RECORD_FRAME, dot=True)
    button("record_disabled.bmp", "normal", video_camera, ink=DISABLED_INK)

    pressed = {"640x480", "320x240", "160x120", "176x144", "1280x720"}
    for text in ("640x480", "320x240", "1280x800", "1280x1024", "160x120", "176x144", "1280x720"):
        resolution_label("res_%s.bmp" % text, text, "normal")
        resolution_label("res_%s_hover.bmp" % text, text, "hover")
        if text in pressed:
            resolution_label("res_%s_pressed.bmp" % text, text, "pressed")

    placeholder("preview_large.bmp", 640, 480)
    placeholder("preview_small.bmp", 500, 375)
    logo()
    video_badge()
    app_icon()


if __name__ == "__main__":
    main()
